# Run by CTest: the one setting that stretches every time limit of the tests
# on a slow machine, TELLMAR_TEST_TIME_SCALE (a whole number, default 1), as
# the tests' own waits read it (tests/support/TestTime.h).
include_guard(GLOBAL)

# tellmar_test_time_limit(out seconds): `seconds` stretched by the setting.
function(tellmar_test_time_limit out seconds)
  set(scale "$ENV{TELLMAR_TEST_TIME_SCALE}")
  if(scale STREQUAL "")
    set(scale 1)
  elseif(NOT scale MATCHES "^[1-9][0-9]?[0-9]?$" AND NOT scale STREQUAL "1000")
    get_property(warned GLOBAL PROPERTY TELLMAR_TEST_TIME_SCALE_WARNED)
    if(NOT warned)
      message(WARNING "TELLMAR_TEST_TIME_SCALE=${scale} is not a whole number from 1 to 1000; taken as 1")
      set_property(GLOBAL PROPERTY TELLMAR_TEST_TIME_SCALE_WARNED TRUE)
    endif()
    set(scale 1)
  endif()
  math(EXPR limit "${seconds} * ${scale}")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()
