# Schedule matrix and skinned progress bar.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl_mouse.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl_test.cpp)
