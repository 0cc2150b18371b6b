# The standard controls' tests, with their class wrappers: one binary that
# the class library's folder builds (it links the whole window stack).
dvr_test(platform_controls_test LABEL platform
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/button_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/combobox_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/edit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listbox_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/small_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updown_test.cpp
  LIBS dvr_platform_mfc dvr_platform_ui dvr_golden_picture)
if(TARGET platform_controls_test)
  target_compile_definitions(platform_controls_test PRIVATE DVR_CONTROLS_TESTDATA="${CMAKE_CURRENT_LIST_DIR}/testdata")
endif()
