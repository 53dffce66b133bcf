# bookar_add_test_suites(TARGET LABEL label [ENVIRONMENT VAR=value...])
#
# Registers the googletest program TARGET with ctest as one test per test
# suite: `ctest -R label/Suite` runs `TARGET --gtest_filter=Suite.*`. The
# tests of a suite share one process, which saves the start and exit of a
# process per test (slow under the sanitizers); each suite still gets a process
# of its own. The suites are listed when ctest starts, from the program as
# built, so the build runs no test program and a new suite needs no new
# configure.
set(bookar_test_suites_script ${CMAKE_CURRENT_LIST_DIR}/add_test_suites.cmake)

function(bookar_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "ENVIRONMENT")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(label [==[${arg_LABEL}]==])
set(environment [==[${arg_ENVIRONMENT}]==])
set(listing [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt]==])
include([==[${bookar_test_suites_script}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
