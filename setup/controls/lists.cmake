# Skinned scroll bars and the skinned list with its header and corner.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_scroll_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_h_scroll_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_v_scroll_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_corner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_list.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/skin_scroll_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_list_test.cpp)

