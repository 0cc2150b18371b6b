# Combo box, edit, masked edit, numeric edit and spin.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_combo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_mask_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/num_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/num_spin_edit.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/edits_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_combo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_edit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/num_spin_edit_test.cpp)
