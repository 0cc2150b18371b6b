# The standard controls are part of the window layer's library: the layer
# registers them before it makes its first window.
target_sources(dvr_platform_ui_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combobox_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combobox_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listbox_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listbox_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tooltip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tooltip_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updown.cpp)

