# The POS page's database, item search and XML parser tabs (further member
# files of the page).
if(TARGET wendrel)
  list(APPEND CORVANE_POS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_database_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_item_search_tab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_xml_tab.cpp)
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
  if(TARGET corvane_pos_page_test AND TARGET PosWindowPeer)
    add_custom_command(TARGET corvane_pos_page_test POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:PosWindowPeer>
              $<TARGET_FILE_DIR:corvane_pos_page_test>/Marrisk
      VERBATIM)
  endif()
endfunction()
cmake_language(DEFER CALL corvane_pos_tabs_marrisk)
