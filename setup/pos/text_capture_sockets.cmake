# The socket server that network text capture devices connect to, and its
# clients; the capture monitor is their one user.
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tb_client_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tb_server.cpp)
list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/tb_server_test.cpp)
list(APPEND CORVANE_POS_DEPS dvr_platform_mfc dvr_platform_net dvr_platform_kernel dvr_platform_base)
