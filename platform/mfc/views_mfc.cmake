# The class wrappers of the list view, header, tree view, menus, clipboard
# and drag and drop, and the tests of those facilities (they drive the
# whole window stack, so they build against the class library).
target_sources(dvr_platform_mfc_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image_list_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_drop_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_ctrl.cpp)

dvr_test(platform_views_test LABEL platform
  SOURCES
    ${PROJECT_SOURCE_DIR}/platform/ui/controls/controls_test_support.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/listview/listview_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/menu/menu_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/menu/menu_sdl_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/clipboard/clipboard_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/treeview/treeview_test.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/dragdrop/drag_drop_test.cpp
  LIBS dvr_platform_mfc dvr_platform_ui dvr_golden_picture)

if(TARGET platform_views_test)
  target_compile_definitions(platform_views_test PRIVATE
    DVR_VIEWS_TESTDATA="${PROJECT_SOURCE_DIR}/platform/ui/listview/testdata")
endif()
if(DVR_BUILD_TESTS AND TARGET platform_views_test)
  # The menu's pop-up on the SDL back end under a virtual X server; skipped
  # where Xvfb is missing.
  add_test(NAME platform_views_sdl_smoke
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/xvfb_exec" env DVR_DISPLAY=sdl
            $<TARGET_FILE:platform_views_test> "--gtest_filter=SdlMenu.*")
  set_tests_properties(platform_views_sdl_smoke PROPERTIES SKIP_RETURN_CODE 77 LABELS platform TIMEOUT 120
    ENVIRONMENT_MODIFICATION "DVR_TEST_STACKS_AFTER=set:60")
endif()
