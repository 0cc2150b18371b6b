# Skinned buttons, static text and panel.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_cutout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_button_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_static.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_panel.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/skin_button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_static_panel_test.cpp)

