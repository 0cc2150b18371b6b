# The database wrappers over the platform's ADO objects (only where the
# platform could build them: unixODBC installed).
if(TARGET dvr_platform_db AND TARGET wendrel)
  list(APPEND CORVANE_POS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dump_com_error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_recordset.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/ado_wrappers_test.cpp)
  list(APPEND CORVANE_POS_DEPS dvr_platform_db dvr_platform_mfc wendrel)
endif()

# A test binary against a real MariaDB, from the sources after `target`:
# the server's details come from the folder the fixture "mariadb" writes
# them to (its tests are registered with that fixture required).
function(corvane_pos_mariadb_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE corvane_pos dvr_test_main GTest::gtest)
  target_compile_definitions(${target} PRIVATE DVR_MARIADB_SERVERS="${PROJECT_BINARY_DIR}/test-servers")
endfunction()

# Against a real MariaDB: a test binary of its own, whose tests need the
# server that the fixture "mariadb" starts and stops.
function(corvane_pos_mariadb_tests)
  if(NOT TARGET dvr_platform_db OR NOT DVR_BUILD_TESTS)
    return()
  endif()
  set(info ${PROJECT_BINARY_DIR}/test-servers)
  corvane_pos_mariadb_test(corvane_pos_db_test ${CMAKE_CURRENT_SOURCE_DIR}/ado_mariadb_test.cpp)
  dvr_test_suites(corvane_pos_db_test LABEL corvane PROPERTIES FIXTURES_REQUIRED mariadb)
  add_test(NAME pos_db_server_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-db-server start ${info})
  add_test(NAME pos_db_server_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-db-server stop ${info})
  set_tests_properties(pos_db_server_start PROPERTIES FIXTURES_SETUP mariadb LABELS corvane TIMEOUT 120)
  set_tests_properties(pos_db_server_stop PROPERTIES FIXTURES_CLEANUP mariadb LABELS corvane TIMEOUT 60)
endfunction()
cmake_language(DEFER CALL corvane_pos_mariadb_tests)
