# dvr_copy_skins(<target>): after each build of <target>, copies the
# default skins (every file of skin/ but the build and documentation
# files) into a folder "skin" beside the target's executable, which is
# where programs look for them (the program folder's skin\ subfolder).
include_guard(GLOBAL)

function(dvr_copy_skins target)
  if(NOT TARGET ${target})
    return()
  endif()
  # The folder of this file, wherever the function is called from.
  set(skin_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB skin_files CONFIGURE_DEPENDS ${skin_dir}/*.ini ${skin_dir}/*.bmp ${skin_dir}/*.png)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/skin
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${skin_files} $<TARGET_FILE_DIR:${target}>/skin
    VERBATIM)
endfunction()
