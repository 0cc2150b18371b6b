# The item search element popup and the user-table dialog of the POS
# page's database tabs.
if(TARGET wendrel)
  list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_item_search.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_item_search_test.cpp)
  list(APPEND CORVANE_POS_DEPS wendrel pyrrin corvane_system corvane_network corvane_core)
endif()
