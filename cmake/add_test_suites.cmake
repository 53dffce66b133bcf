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

# A suite's line is its name and a dot (typed suites add a "# TypeParam"
# comment); its tests follow, indented.
file(STRINGS "${listing}" suite_lines REGEX "^[^ #]+\\.( +#.*)?$")
foreach(line IN LISTS suite_lines)
  string(REGEX REPLACE "\\.( +#.*)?$" "" suite "${line}")
  set(test "${label}/${suite}")
  add_test("${test}" "${program}" "--gtest_filter=${suite}.*")
  # Skipped when every test of the suite skipped: nothing passed, and the
  # closing list of skipped tests is the last of the output.
  set_tests_properties("${test}" PROPERTIES LABELS "${label}" ENVIRONMENT "${environment}"
    SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\][^\n]*\n(\\[  SKIPPED \\][^\n]*\n)*$")
  if(suite MATCHES "^DISABLED_")
    set_tests_properties("${test}" PROPERTIES DISABLED TRUE)
  endif()
endforeach()
