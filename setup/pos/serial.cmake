# The serial port class and the serial port enumeration.
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/com_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enum_com_ports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enum_com_ports_sources.cpp)
list(APPEND CORVANE_POS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/com_port_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enum_com_ports_test.cpp)
list(APPEND CORVANE_POS_DEPS
  dvr_platform_serial dvr_platform_registry dvr_platform_ui dvr_platform_kernel dvr_platform_base)
