# The item search element popup and the user-table dialog of the POS
# page's database tabs.
if(TARGET wendrel)
  list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_item_search.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_item_search_test.cpp)
  list(APPEND CORVANE_POS_DEPS wendrel pyrrin corvane_system corvane_network corvane_core)
endif()
# The user-table dialog runs its statements through the ADO wrappers.
if(TARGET wendrel AND TARGET dvr_platform_db)
  list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_user_table.cpp ${CMAKE_CURRENT_LIST_DIR}/element_grid.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_user_table_test.cpp
       ${CMAKE_CURRENT_LIST_DIR}/element_grid_test.cpp
       ${PROJECT_SOURCE_DIR}/setup/controls/grid/grid_test_support.cpp)
  list(APPEND CORVANE_POS_DEPS dvr_grid dvr_platform_db)
endif()

# The user-table dialog against a real MariaDB server (the CTest fixture
# "mariadb" of the database wrappers starts and stops it), as MySQL and as
# the server SQL Server strings reach with DVR_DB_SQLOLEDB=mariadb.
function(corvane_pos_user_table_db_tests)
  if(NOT TARGET dvr_platform_db OR NOT TARGET wendrel OR NOT DVR_BUILD_TESTS)
    return()
  endif()
  corvane_pos_mariadb_test(corvane_pos_user_table_db_test
    ${CMAKE_CURRENT_SOURCE_DIR}/dlg_user_table_mariadb_test.cpp)
  include(${PROJECT_SOURCE_DIR}/skin/SkinCopy.cmake)
  dvr_copy_skins(corvane_pos_user_table_db_test)
  dvr_test_suites(corvane_pos_user_table_db_test LABEL corvane PROPERTIES FIXTURES_REQUIRED mariadb)
endfunction()
cmake_language(DEFER CALL corvane_pos_user_table_db_tests)
