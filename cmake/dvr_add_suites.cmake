# Run by ctest before it runs tests (see dvr_test_suites in DvrBuild.cmake):
# lists the test binary's GoogleTest cases and writes one ctest test per
# test suite, which runs that suite's cases in one process. Written again
# only when the binary is newer than the list.
#
# Variables: EXECUTABLE, WORKING_DIR, SUITES_FILE, LABEL, EXTRA_PROPERTIES
# (ctest properties every suite gets), DISCOVERY_TIMEOUT.

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

# The list: a suite line "Suite." (a typed suite adds "  # TypeParam = ..."),
# then its cases indented by two spaces (a value-parameterized case adds
# "  # GetParam() = ..."). Names never hold spaces, brackets or semicolons,
# so the cut at the first "  #" and CMake lists are safe.
string(REPLACE ";" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(enabled_${suite} 0)
    set(disabled_${suite} 0)
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    if(suite MATCHES "(^|/)DISABLED_" OR CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR disabled_${suite} "${disabled_${suite}} + 1")
    else()
      math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
    endif()
  endif()
endforeach()

# Named after the binary and the suite: suites of the same name live in
# several binaries, and a stage can pick a binary's tests by the name.
get_filename_component(binary "${EXECUTABLE}" NAME)
set(script "")
foreach(suite IN LISTS suites)
  set(cases ${enabled_${suite}})
  # A hang is still caught: five minutes for a suite of one case, as before,
  # and a minute more for each further case (a page's cases under a
  # sanitizer take seconds each, many on a loaded machine).
  if(cases GREATER 0)
    math(EXPR timeout "300 + 60 * (${cases} - 1)")
  else()
    set(timeout 300)
  endif()
  # A minute before ctest would kill a hung run, the run shows its threads'
  # stacks (DVR_TEST_STACKS_AFTER, read by the test main).
  math(EXPR stacks_after "${timeout} - 60")
  # COST: before ctest has timed a run, the suites of many cases start
  # first, so a long one does not begin when the others are done.
  set(properties WORKING_DIRECTORY "${WORKING_DIR}" LABELS "${LABEL}" TIMEOUT ${timeout} COST ${cases}
      ENVIRONMENT_MODIFICATION "DVR_TEST_STACKS_AFTER=set:${stacks_after}" ${EXTRA_PROPERTIES})
  if(cases EQUAL 0)
    # Every case of the suite is disabled: shown as such, as ctest shows a
    # disabled test.
    list(APPEND properties DISABLED TRUE)
  elseif(cases EQUAL 1)
    # A suite of one case that skips itself shows as skipped. In a suite of
    # more, one skipped case must not hide another one's failure, so there
    # a skip shows only in the output.
    list(APPEND properties SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
  set(quoted)
  foreach(p IN LISTS properties)
    string(APPEND quoted " [==[${p}]==]")
  endforeach()
  string(APPEND script
    "add_test([==[${binary}.${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${binary}.${suite}]==] PROPERTIES${quoted})\n")
endforeach()
file(WRITE "${SUITES_FILE}" "${script}")
