# Skinned scroll bars and the skinned list with its header and corner.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SkinScrollBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinHScrollBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinVScrollBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinCorner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinList.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/skin_scroll_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_list_test.cpp)

# skin/SkinCopy.cmake sets the skin folder only in the scope of the first
# folder that includes it, so here the copy would find no skins; name the
# folder for this scope.
if(NOT DVR_SKIN_SOURCE_DIR)
  set(DVR_SKIN_SOURCE_DIR ${PROJECT_SOURCE_DIR}/skin)
endif()
