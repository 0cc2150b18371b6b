# Combo box, edit, masked edit, numeric edit and spin.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SkinPieceCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinMaskEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumSpinEdit.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/edits_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_combo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_edit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/num_spin_edit_test.cpp)
