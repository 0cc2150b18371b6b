# The serial port class (the machine's port list is the core's).
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/com_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_thread.cpp)
list(APPEND CORVANE_POS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/com_port_test.cpp)
list(APPEND CORVANE_POS_DEPS
  dvr_platform_serial dvr_platform_registry dvr_platform_ui dvr_platform_kernel dvr_platform_base)
