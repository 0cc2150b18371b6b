# The list view, header, tree view, menus, clipboard and drag and drop: part of the window
# layer's library, registered with the standard controls.
target_sources(dvr_platform_ui_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/imagelist/image_list_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard/clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard/global_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dragdrop/drag_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dragdrop/drop_targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/header_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/header_mouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/header_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/item_images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/listview_columns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/listview_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/listview_label_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/listview_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/listview_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview/view_scroll_bars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/treeview/treeview_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/treeview/treeview_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/treeview/treeview_window.cpp)
