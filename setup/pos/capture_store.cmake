# The text capture device store in the registry and the link to the
# programs that read it (the text capture program and the recorder).
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/capture_device_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_program_link.cpp)
list(APPEND CORVANE_POS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/capture_device_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_program_link_test.cpp)
list(APPEND CORVANE_POS_DEPS
  pyrrin dvr_platform_registry dvr_platform_files dvr_platform_ui dvr_platform_kernel dvr_platform_base)

# The tests talk to a peer window program (testdata/window_peer_program.cpp),
# installed beside them under its own name and as the text capture program.
function(corvane_pos_copy_window_peer target)
  corvane_program_beside(${target} PosWindowPeer PosWindowPeer Ulvane)
endfunction()

function(corvane_pos_install_window_peer)
  if(NOT TARGET corvane_pos_test)
    return()
  endif()
  add_executable(PosWindowPeer ${CMAKE_CURRENT_SOURCE_DIR}/testdata/window_peer_program.cpp)
  target_link_libraries(PosWindowPeer PRIVATE dvr_platform_ui)
  corvane_pos_copy_window_peer(corvane_pos_test)
endfunction()
cmake_language(DEFER CALL corvane_pos_install_window_peer)
