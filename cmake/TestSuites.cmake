# Two modes, both run by CMake in script mode.
#
# LIST (after a test program links): writes "<suite> <cases>" lines for the program's GoogleTest
# suites. Reading that file later costs nothing, so ctest starts without running any program.
#
# ADD (from ctest's include file): one ctest test per suite, named <program>:<suite>. A process
# per suite rather than per case: starting a test program costs about as much as a whole
# suite of unit cases, and that start-up was most of the unit tests' run time.
if(MODE STREQUAL "LIST")
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_QUIET TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${result}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(out "")
  set(suite "")
  set(cases 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")
      if(suite)
        string(APPEND out "${suite} ${cases}\n")
      endif()
      set(suite "${CMAKE_MATCH_1}")
      set(cases 0)
    elseif(line MATCHES "^  [^ ]")
      math(EXPR cases "${cases} + 1")
    endif()
  endforeach()
  if(suite)
    string(APPEND out "${suite} ${cases}\n")
  endif()
  # Rewritten only when the suites change, so an unchanged list keeps its time stamp.
  file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${out}" @ONLY)
endif()
