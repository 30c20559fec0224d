# Read by ctest through a directory's TEST_INCLUDE_FILES (see _mirelune_discover_suites): registers
# one test per GoogleTest suite of `executable` that `filter` selects, the whole suite run in one
# process. Suites whose tests are all disabled are left out, as ctest would not run them either.
# Set by the including file: executable, filter, label, timeout, directory.
# ctest reads this without the project's policies.
cmake_policy(VERSION 3.25)
if(NOT EXISTS "${executable}")
  # The run fails on it, naming the executable that was not built.
  add_test("${executable}_NOT_BUILT" "${executable}")
  return()
endif()
execute_process(COMMAND "${executable}" --gtest_list_tests "--gtest_filter=${filter}"
  WORKING_DIRECTORY "${directory}" OUTPUT_VARIABLE listing ERROR_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${executable} did not list its tests (${listed}):\n${listing}")
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, a typed suite's followed by a comment on its type.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_"
      AND NOT suite MATCHES "(^|/)DISABLED_" AND NOT suite IN_LIST suites)
    list(APPEND suites "${suite}")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  add_test("${suite}" "${executable}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES LABELS "${label}" TIMEOUT "${timeout}" WORKING_DIRECTORY "${directory}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "MIRELUNE_TEST_TIMEOUT=set:${timeout}")
endforeach()
