# Run by CTest (see TellmarTestSuites.cmake): lists a GoogleTest program's
# suites and writes one test per suite, named PREFIX followed by the suite,
# into OUTPUT (with EACH_TEST, one test per GoogleTest test, named PREFIX
# followed by Suite.Test). The tests' TIMEOUT is the variable
# tellmar_test_timeout of the file that includes OUTPUT, computed when CTest
# starts.

# --gtest_list_tests prints each suite at the start of a line, ending in a
# dot (a typed or value-parameterised one followed by a comment), and its
# tests indented under it.
function(tellmar_list_test_suites)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "PROGRAM;PREFIX;EACH_TEST;EXECUTOR;WORKING_DIRECTORY;LABEL;COST;ENVIRONMENT;OUTPUT" "")
  # A busy machine starts a large test program slowly.
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TellmarTestTime.cmake)
  tellmar_test_time_limit(listing_limit 120)
  execute_process(
    COMMAND ${ARG_EXECUTOR} ${ARG_PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    TIMEOUT ${listing_limit}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not list the tests of ${ARG_PROGRAM} (${result}):\n${listing}${errors}")
  endif()

  set(executor "")
  if(ARG_EXECUTOR)
    set(executor "[==[${ARG_EXECUTOR}]==]")
  endif()
  set(script "")
  # Brackets and semicolons (only ever in the comments that show parameters)
  # would upset CMake's lists; suite names have none.
  string(REGEX REPLACE "[][;]" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    set(test "")
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite ${CMAKE_MATCH_1})
      # A disabled suite stays disabled, as it does when the program is run by hand.
      if(suite MATCHES "(^|/)DISABLED_")
        set(suite "")
      elseif(NOT ARG_EACH_TEST)
        set(test "${suite}")
        set(filter "${suite}.*")
      endif()
    elseif(ARG_EACH_TEST AND suite AND line MATCHES "^  ([^ #][^ ]*)( +#.*)?$")
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^DISABLED_")
        set(test "${suite}.${name}")
        set(filter "${test}")
      endif()
    endif()
    if(NOT test STREQUAL "")
      set(test "${ARG_PREFIX}${test}")
      string(APPEND script
        "add_test([==[${test}]==] ${executor} [==[${ARG_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]"
        " LABELS [==[${ARG_LABEL}]==] COST ${ARG_COST} TIMEOUT \${tellmar_test_timeout}"
        " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
    endif()
  endforeach()
  file(WRITE ${ARG_OUTPUT} "${script}")
endfunction()
