# The capture monitor: the raw text of a serial or network text capture
# device as it arrives.
list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_capture_monitor.cpp)
list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_capture_monitor_test.cpp)
list(APPEND CORVANE_POS_DEPS corvane_network dvr_platform_serial dvr_platform_net dvr_platform_mfc)
