# The POS page's database, item search and XML parser tabs (further member
# files of the page).
if(TARGET wendrel)
  list(APPEND CORVANE_POS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pos_database_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pos_item_search_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pos_xml_tab.cpp)
  list(APPEND CORVANE_POS_DEPS dvr_platform_db dvr_platform_shell)
endif()

# Their tests drive the page as the page's own tests do (after the page's
# test program is made).
function(corvane_pos_tabs_tests)
  if(TARGET corvane_pos_page_test)
    target_sources(corvane_pos_page_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dlg_pos_tabs_test.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL corvane_pos_tabs_tests)

# The test stand-in of the transaction definition tool Marrisk: the peer
# window program under that name beside the page's tests.
function(corvane_pos_tabs_marrisk)
  corvane_program_beside(corvane_pos_page_test PosWindowPeer Marrisk)
endfunction()
cmake_language(DEFER CALL corvane_pos_tabs_marrisk)

# The database tab against the real MariaDB of the CTest fixture "mariadb".
function(corvane_pos_tabs_db_tests)
  if(NOT TARGET corvane_pos_page_test OR NOT TARGET dvr_platform_db)
    return()
  endif()
  corvane_pos_mariadb_test(corvane_pos_page_db_test
    ${CMAKE_CURRENT_SOURCE_DIR}/dlg_pos_tabs_mariadb_test.cpp $<TARGET_OBJECTS:corvane_pos>)
  set_target_properties(corvane_pos_page_db_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(corvane_pos_page_db_test PRIVATE -fPIC)
  dvr_copy_skins(corvane_pos_page_db_test)
  corvane_pos_copy_tree_images(corvane_pos_page_db_test)
  dvr_test_suites(corvane_pos_page_db_test LABEL corvane PROPERTIES FIXTURES_REQUIRED mariadb)
endfunction()
cmake_language(DEFER CALL corvane_pos_tabs_db_tests)
