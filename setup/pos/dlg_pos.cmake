# The POS page (page type 12) and its parse options popup. The page needs
# the database utilities, so it is built where they are.
if(NOT TARGET wendrel)
  return()
endif()
list(APPEND CORVANE_POS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pos_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pos_devices_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pos_parsing_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pos_ports_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_pos_parse_option.cpp)
list(APPEND CORVANE_POS_DEPS
  corvane_core corvane_controls vizedod pyrrin wendrel dvr_platform_mfc dvr_platform_display dvr_platform_gdi
  dvr_platform_profile dvr_platform_ui dvr_platform_files dvr_platform_kernel dvr_platform_base)

# The port tree's pictures, beside the program that shows the page.
function(corvane_pos_copy_tree_images target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/res/pos_tree_images.bmp
            $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# Linked whole into Corvane, so the page's registration with the page
# factory runs; its page tests run one at a time, since the device
# definitions live in the program folder that they share.
function(corvane_pos_page_link)
  include(${PROJECT_SOURCE_DIR}/skin/SkinCopy.cmake)
  # Every object goes into the program (its pages register themselves and
  # nothing else refers to them); objects rather than a whole archive, since
  # other folders link the library too and an archive taken whole twice
  # defines everything twice.
  target_sources(Corvane PRIVATE $<TARGET_OBJECTS:corvane_pos>)
  target_link_libraries(Corvane PRIVATE corvane_pos)
  # A target of its own: Corvane's folder adds the program's own steps.
  add_custom_target(corvane_pos_tree_images
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/res/pos_tree_images.bmp
            $<TARGET_FILE_DIR:Corvane>
    VERBATIM)
  add_dependencies(Corvane corvane_pos_tree_images)
  if(NOT DVR_BUILD_TESTS)
    return()
  endif()
  # The page's objects themselves, as the program takes them (the page
  # registers itself).
  add_executable(corvane_pos_page_test
    ${CMAKE_CURRENT_SOURCE_DIR}/dlg_pos_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dlg_pos_ports_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dlg_pos_parsing_test.cpp
    ${PROJECT_SOURCE_DIR}/setup/core/settings/test_file.cpp
    $<TARGET_OBJECTS:corvane_pos>)
  dvr_unity(corvane_pos_page_test)
  target_link_libraries(corvane_pos_page_test PRIVATE
    corvane_pos dvr_golden_picture dvr_test_main GTest::gtest GTest::gmock)
  set_target_properties(corvane_pos_page_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(corvane_pos_page_test PRIVATE -fPIC)
  target_compile_definitions(corvane_pos_page_test PRIVATE CORVANE_POS_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    CORVANE_CORE_TESTDATA="${PROJECT_SOURCE_DIR}/setup/core/testdata"
    # The settings file helpers take their fixtures from here.
    CORVANE_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  dvr_test_suites(corvane_pos_page_test LABEL corvane)
  set_property(GLOBAL APPEND PROPERTY DVR_TESTS_OF_corvane corvane_pos_page_test)
  dvr_copy_skins(corvane_pos_page_test)
  corvane_pos_copy_tree_images(corvane_pos_page_test)
  if(TARGET PosWindowPeer)
    corvane_pos_copy_window_peer(corvane_pos_page_test)
  endif()
endfunction()
cmake_language(DEFER CALL corvane_pos_page_link)
