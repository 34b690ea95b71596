# Registers a GoogleTest program with CTest, one CTest test per test suite of the program.
#
# A sanitized test process spends most of its time starting and ending (relocating the instrumented
# libraries, the engine's start, the leak check), so the tests of one suite share a process. Suites
# whose tests act on the process itself (its release list, its one main window) are named in EACH:
# each of their tests runs in a process of its own ("*": every suite of the program).
#
# Besides, CTest runs the whole program once in one process (<target>_oneprocess, label
# oneprocess), its tests shuffled by a fixed seed and the EACH suites left out, so that a test
# leaving state behind (singletons, settings, ports, files) fails there. APART leaves that run out,
# for a program whose tests cannot share a process (its reason beside it).
#
# zv_add_gtest_suites(<target> [APART] [EACH <suite>...] [PROPERTIES <name> <value>...])
# The tests are listed when CTest runs (the program may need the built libraries to start), and again
# whenever the program or the writer is newer than the list.
set(ZV_TEST_SUITES_WRITER ${CMAKE_CURRENT_LIST_DIR}/ZvTestSuitesWrite.cmake)
# The shuffle seed of the one-process runs
set(ZV_ONE_PROCESS_SEED 1 CACHE STRING "Seed of the tests' order in each program's one-process run")

function(zv_add_gtest_suites target)
  cmake_parse_arguments(ARG "APART" "" "EACH;PROPERTIES" ${ARGN})
  set(one_process ON)
  if(ARG_APART)
    set(one_process OFF)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(list_file "${base}_tests.cmake")
  # The property pairs and suite names travel to the writer as one argument, '|' between items;
  # a property value is therefore one item (one environment entry, one label)
  string(REPLACE ";" "|" properties "${ARG_PROPERTIES}")
  string(REPLACE ";" "|" each "${ARG_EACH}")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${list_file}\" OR\n"
    "     NOT \"${list_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${list_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT \"${list_file}\" IS_NEWER_THAN \"${ZV_TEST_SUITES_WRITER}\")\n"
    "    execute_process(COMMAND \"${CMAKE_COMMAND}\"\n"
    "      \"-DZV_EXE=$<TARGET_FILE:${target}>\"\n"
    "      \"-DZV_WORKDIR=${CMAKE_CURRENT_BINARY_DIR}\"\n"
    "      \"-DZV_OUT=${list_file}\"\n"
    "      \"-DZV_EACH=${each}\"\n"
    "      \"-DZV_PROPERTIES=${properties}\"\n"
    "      \"-DZV_ONE_PROCESS=${one_process}\"\n"
    "      \"-DZV_ONE_PROCESS_SEED=${ZV_ONE_PROCESS_SEED}\"\n"
    "      -P \"${ZV_TEST_SUITES_WRITER}\"\n"
    "      RESULT_VARIABLE zv_result)\n"
    "    if(NOT zv_result EQUAL 0)\n"
    "      add_test(${target}_NOT_LISTED ${target}_NOT_LISTED)\n"
    "      return()\n"
    "    endif()\n"
    "  endif()\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
