# Compiler launcher, linker and flags shared by every target.
find_program(ZV_CCACHE ccache)
if(ZV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZV_CCACHE})
endif()

find_program(ZV_LLD ld.lld)
if(ZV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# __FILE__ (every GoogleTest assertion holds it) names a source by its path inside the tree: the
# unity batches include sources by absolute path, so each clone's test objects differed and never
# hit the shared compiler cache of another clone
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_BINARY_DIR}/=)
# Libraries must resolve every symbol at link time
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,--no-undefined>)

# Sanitized builds: ZV_SANITIZE=address,undefined (the test command) or thread (scripts/tsan.sh)
set(ZV_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread; empty for none")
if(ZV_SANITIZE)
  add_compile_options(-fsanitize=${ZV_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZV_SANITIZE})
  if(ZV_SANITIZE MATCHES "undefined")
    # A report ends the test that caused it
    add_compile_options(-fno-sanitize-recover=undefined)
    # Not the checks of every pointer's use (null, alignment) and of every polymorphic call's
    # dynamic type (vptr): they took 28 % of a library unit's compile and run at each access. A null
    # dereference still ends the process with the address sanitizer's report of its stack.
    add_compile_options(-fno-sanitize=null,alignment,vptr)
  endif()
endif()

# zv_unoptimised_test_code(<target>): code that only checks the product (tests, their fixtures, the
# benchmarks' and fuzz replays' own code in the test build) builds unoptimised in sanitized builds
# and checked by the address sanitizer alone: it builds in about a third of the time, and the
# libraries under test keep their optimisation and every sanitizer (the undefined-behaviour checks
# of the tests' own lines took 40 % of a test unit's compile time).
function(zv_unoptimised_test_code target)
  if(ZV_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
    if(ZV_SANITIZE MATCHES "undefined")
      target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
    endif()
  endif()
endfunction()
