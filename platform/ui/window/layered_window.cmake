# Layered windows and AnimateWindow: part of the window layer's library,
# tested in its test binary.
target_sources(dvr_platform_ui_objects PRIVATE ${CMAKE_CURRENT_LIST_DIR}/layered_window.cpp)
if(TARGET platform_ui_test)
  target_sources(platform_ui_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/layered_window_test.cpp)
endif()
