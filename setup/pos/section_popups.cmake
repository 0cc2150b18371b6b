# The POS section list and its entry editor, with the event action record
# they share.
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pos_event_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_section_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_section.cpp)
list(APPEND CORVANE_POS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/pos_event_info_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_section_entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_section_test.cpp)
list(APPEND CORVANE_POS_DEPS
  pyrrin corvane_system corvane_network corvane_controls corvane_core dvr_platform_profile dvr_platform_files
  dvr_platform_mfc dvr_platform_ui)

# The popups' tests load the default skin from beside the test.
function(corvane_pos_copy_skins)
  include(${PROJECT_SOURCE_DIR}/skin/SkinCopy.cmake)
  dvr_copy_skins(corvane_pos_test)
endfunction()
cmake_language(DEFER CALL corvane_pos_copy_skins)
