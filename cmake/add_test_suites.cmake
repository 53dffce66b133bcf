# Run by ctest as it starts, once per test program (see TestSuites.cmake),
# with `program`, `label`, `environment` and `listing` set: adds one test per
# test suite of the program. The program's list of tests is kept in `listing`
# until the program is built again.
if(NOT EXISTS "${program}")
  # Fails, naming the program that is missing.
  add_test("${label}/NOT_BUILT" "${program}")
  return()
endif()
if(NOT EXISTS "${listing}" OR "${program}" IS_NEWER_THAN "${listing}")
  execute_process(COMMAND "${program}" --gtest_list_tests TIMEOUT 60
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${output}")
  endif()
  file(WRITE "${listing}" "${output}")
endif()

# A suite's line is its name and a dot, its tests' lines follow, indented;
# typed and parameterised ones end in a comment of their parameter, which may
# hold anything.
file(READ "${listing}" output)
string(REGEX REPLACE " +#[^\n]*" "" output "${output}")
string(REPLACE ";" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_of_${suite} 0)
  elseif(line MATCHES "^  " AND suite)
    math(EXPR tests_of_${suite} "${tests_of_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  set(test "${label}/${suite}")
  add_test("${test}" "${program}" "--gtest_filter=${suite}.*")
  # Suites of many tests start first, so that no long one is left to run alone
  # at the end. A suite is skipped when every test of it skipped: nothing
  # passed, and the list of skipped tests closes the output.
  set_tests_properties("${test}" PROPERTIES LABELS "${label}" ENVIRONMENT "${environment}"
    COST ${tests_of_${suite}}
    SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\][^\n]*\n(\\[  SKIPPED \\][^\n]*\n)*$")
  if(suite MATCHES "^DISABLED_")
    set_tests_properties("${test}" PROPERTIES DISABLED TRUE)
  endif()
endforeach()
