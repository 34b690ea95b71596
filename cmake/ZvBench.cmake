# Benchmark programs in the test build: each one is built there too and run once on its smallest
# case as a CTest test (a smoke run: it must build, start, run and end cleanly; no figure is
# judged). scripts/bench.sh runs them optimised and writes its table into docs/performance.md.
#
# zv_bench_smoke(<program> [DISPLAY] [ARGS <argument>...])
# ARGS: the program's arguments of its smallest case (Google Benchmark's filter, a count). The
# program sees ZV_BENCH_SMOKE=1 (bench/support/benchsmoke.h) and, with DISPLAY, an Xvfb server
# of its own.
if(ZV_BUILD_TESTS)
  # Before the subsystems, whose folders add benchmarks of their own
  enable_testing()
endif()
set(ZV_BENCH_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../bench/support/benchrun.sh)

function(zv_bench_smoke program)
  cmake_parse_arguments(ARG "DISPLAY" "" "ARGS" ${ARGN})
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  # The test programs' sanitizer options (tests/CMakeLists.txt); the benchmark's own code builds
  # unoptimised there, as the tests' code does (it only has to run once), and a benchmark on the Qt
  # libraries starts from the tests' precompiled header (zvtestpch, built with those same options)
  if(ZV_SANITIZE)
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:zvsanitizeroptions>)
    zv_unoptimised_test_code(${program})
    get_target_property(libraries ${program} LINK_LIBRARIES)
    if(libraries MATCHES "ZorvaneCore|Qt5::|Parts")
      zv_reuse_test_headers(${program})
    endif()
  endif()
  set(display "")
  if(ARG_DISPLAY)
    set(display --display)
  endif()
  add_test(NAME ${program}_smoke COMMAND ${ZV_BENCH_RUNNER} ${display} $<TARGET_FILE:${program}> ${ARG_ARGS})
  # A benchmark that stops with an error fails the run too (Google Benchmark still exits 0), as
  # does a sanitizer report made at exit
  set_tests_properties(${program}_smoke PROPERTIES LABELS bench TIMEOUT 300
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED;ERROR: AddressSanitizer;ERROR: LeakSanitizer;runtime error:"
    ENVIRONMENT "ZV_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;EGL_PLATFORM=surfaceless")
endfunction()
