# One CTest test per GoogleTest suite, named program.Suite: a test program is
# started once for each of its suites rather than once for each of its tests.
# Starting a program (with its window toolkit, its virtual display and, in the
# sanitizer build, the leak check at exit) costs more than most single tests,
# so this takes the bulk of the CPU out of a test run while every test still
# runs.
#
# The suites are listed when CTest starts (as gtest_discover_tests' PRE_TEST
# mode does) and listed again only when the program is rebuilt.
include_guard(GLOBAL)

set(TELLMAR_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TellmarTestSuitesList.cmake)
set(TELLMAR_TEST_TIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TellmarTestTime.cmake)

# tellmar_add_test_suites(target LABEL label [COST seconds] [TIMEOUT seconds] [EACH_TEST]
#                         [ENVIRONMENT var=value...])
# COST: about how long one suite runs, until CTest has timed it (see tellmar_test).
# TIMEOUT: how long one test may run before CTest ends it, stretched when CTest
# starts by TELLMAR_TEST_TIME_SCALE (TellmarTestTime.cmake); a failure
# detector, far above what the test takes on a busy machine.
# EACH_TEST: one CTest test per GoogleTest test, named Suite.Test, for
# programs whose every test is long (the scenarios).
function(tellmar_add_test_suites target)
  cmake_parse_arguments(ARG "EACH_TEST" "LABEL;COST;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)
  endif()
  set(prefix ${target}.)
  if(ARG_EACH_TEST)
    set(prefix "")
  endif()
  get_target_property(executor ${target} CROSSCOMPILING_EMULATOR)
  if(NOT executor)
    set(executor "")
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(tests_file ${base}_suites.cmake)
  file(GENERATE OUTPUT ${base}_suites_include.cmake CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
include([==[${TELLMAR_TEST_TIME_SCRIPT}]==])
tellmar_test_time_limit(tellmar_test_timeout ${ARG_TIMEOUT})
if(EXISTS \"\${program}\")
  if(NOT EXISTS [==[${tests_file}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${program}\" OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${TELLMAR_TEST_SUITES_SCRIPT}]==])
    include([==[${TELLMAR_TEST_SUITES_SCRIPT}]==])
    tellmar_list_test_suites(
      PROGRAM \"\${program}\"
      PREFIX [==[${prefix}]==]
      EACH_TEST [==[${ARG_EACH_TEST}]==]
      EXECUTOR [==[${executor}]==]
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      LABEL [==[${ARG_LABEL}]==]
      COST [==[${ARG_COST}]==]
      ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]
      OUTPUT [==[${tests_file}]==])
  endif()
  include([==[${tests_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
