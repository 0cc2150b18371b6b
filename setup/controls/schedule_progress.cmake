# Schedule matrix and skinned progress bar.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl_mouse.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/schedule_ctrl_test.cpp)
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/progress_text_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_progress_draw.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/skin_progress_test.cpp)
