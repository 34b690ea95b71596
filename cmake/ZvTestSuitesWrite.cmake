# Run by CTest (cmake -P): lists the tests of ZV_EXE and writes ZV_OUT, the CTest file that adds one
# test per suite (each test apart for the suites in ZV_EACH, every test apart for "*"). ZV_PROPERTIES
# holds name|value pairs (RESOURCE_LOCK may come more than once).
# A suite's time limit grows with its number of tests.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND "${ZV_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${ZV_WORKDIR}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ZV_EXE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
endif()

string(REPLACE "|" ";" each "${ZV_EACH}")
string(REPLACE "|" ";" properties "${ZV_PROPERTIES}")

# The listing: "Suite." lines, then the suite's tests indented by two spaces; a parameter or type
# follows a '#'. Lines of anything else the program prints are neither.
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.[ \t]*$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)[ \t]*$")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Appends to text: one CTest test running the tests that filter names, with its own properties
# (name|value pairs after the program's).
set(text "")
function(zv_write_test name filter own)
  string(APPEND text
    "add_test([==[${name}]==] [==[${ZV_EXE}]==] [==[--gtest_filter=${filter}]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ZV_WORKDIR}]==]")
  string(REPLACE "|" ";" pairs "${own}")
  list(APPEND pairs ${properties})
  # A later pair of a key replaces an earlier one, except RESOURCE_LOCK: each names one more lock
  set(locks "")
  while(pairs)
    list(POP_FRONT pairs key value)
    if(key STREQUAL "RESOURCE_LOCK")
      list(APPEND locks "${value}")
    else()
      string(APPEND text " ${key} [==[${value}]==]")
    endif()
  endwhile()
  if(locks)
    string(APPEND text " RESOURCE_LOCK [==[${locks}]==]")
  endif()
  string(APPEND text ")\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# A suite that the program's one-process run runs again is looked at for leaks there: the leak
# check at a sanitized process's end (the heap's scan, the symbols of each suppressed leak's stack)
# took a quarter of such a suite's CPU. Suites run apart keep it, and so does every road's
# program (a road is a suite of its own).
set(one_process_run ON)
if("*" IN_LIST each OR ZV_ONE_PROCESS STREQUAL "OFF")
  set(one_process_run OFF)
endif()
foreach(suite IN LISTS suites)
  list(LENGTH tests_${suite} count)
  if(count EQUAL 0)
    continue()
  endif()
  if(suite IN_LIST each OR "*" IN_LIST each)
    foreach(test IN LISTS tests_${suite})
      zv_write_test("${suite}.${test}" "${suite}.${test}" "TIMEOUT|120|SKIP_REGULAR_EXPRESSION|\\[  SKIPPED \\]")
    endforeach()
  else()
    math(EXPR timeout "30 * ${count} + 90")
    if(timeout LESS 120)
      set(timeout 120)
    endif()
    set(own "TIMEOUT|${timeout}|COST|${count}")
    if(one_process_run)
      string(APPEND own "|ENVIRONMENT_MODIFICATION|ASAN_OPTIONS=string_append::detect_leaks=0")
    endif()
    zv_write_test("${suite}" "${suite}.*" "${own}")
  endif()
endforeach()
# The whole program once more in one process, its tests shuffled by a fixed seed, as one runs a
# program by hand: a test that leaves state behind fails the tests after it. The suites in EACH
# act on the process itself and stay apart; with "*" (every test a process) there is no such run.
if(NOT "*" IN_LIST each AND NOT ZV_ONE_PROCESS STREQUAL "OFF")
  set(total 0)
  set(apart "")
  foreach(suite IN LISTS suites)
    list(LENGTH tests_${suite} count)
    if(suite IN_LIST each)
      list(APPEND apart "${suite}.*")
    else()
      math(EXPR total "${total} + ${count}")
    endif()
  endforeach()
  if(total GREATER 0)
    get_filename_component(program "${ZV_EXE}" NAME)
    set(filter "*")
    if(apart)
      list(JOIN apart ":" excluded)
      set(filter "*-${excluded}")
    endif()
    # Ten seconds a test and two minutes; with a time-out given for the program's tests (a road's
    # five minutes), that time-out more: one slow test on busy cores must not end the whole run
    math(EXPR timeout "10 * ${total} + 120")
    set(name "${program}_oneprocess")
    string(APPEND text
      "add_test([==[${name}]==] [==[${ZV_EXE}]==] [==[--gtest_filter=${filter}]==] --gtest_shuffle --gtest_random_seed=${ZV_ONE_PROCESS_SEED})\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ZV_WORKDIR}]==] LABELS oneprocess")
    set(pairs ${properties})
    set(locks "")
    while(pairs)
      list(POP_FRONT pairs key value)
      if(key STREQUAL "RESOURCE_LOCK")
        list(APPEND locks "${value}")
      elseif(key STREQUAL "TIMEOUT")
        math(EXPR timeout "${timeout} + ${value}")
      elseif(key STREQUAL "LABELS")
        string(APPEND text " LABELS [==[oneprocess;${value}]==]")
      else()
        string(APPEND text " ${key} [==[${value}]==]")
      endif()
    endwhile()
    if(locks)
      string(APPEND text " RESOURCE_LOCK [==[${locks}]==]")
    endif()
    string(APPEND text " TIMEOUT ${timeout} COST ${total})\n")
  endif()
endif()
file(WRITE "${ZV_OUT}" "${text}")
