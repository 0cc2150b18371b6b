# The horizontal slider (camera page).
list(APPEND CORVANE_CONTROLS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_slider.cpp)
list(APPEND CORVANE_CONTROLS_TESTS ${CMAKE_CURRENT_LIST_DIR}/skin_slider_test.cpp)
