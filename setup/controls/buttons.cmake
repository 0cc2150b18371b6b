# Skinned buttons, static text and panel.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_piece.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_button_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_static.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_panel.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/skin_button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_static_panel_test.cpp)

# skin/SkinCopy.cmake records its folder in a directory-scope variable,
# which a later include (skipped by its guard) leaves unset in this folder,
# so the skins would not be copied beside the test.
if(NOT DVR_SKIN_SOURCE_DIR)
  set(DVR_SKIN_SOURCE_DIR ${PROJECT_SOURCE_DIR}/skin)
endif()
