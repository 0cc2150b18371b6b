# dvr_copy_skins(<target>): after each build of <target>, copies the
# default skins (every file of skin/ but the build and documentation
# files) into a folder "skin" beside the target's executable, which is
# where programs look for them (the program folder's skin\ subfolder).
include_guard(GLOBAL)

set(DVR_SKIN_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(dvr_copy_skins target)
  if(NOT TARGET ${target})
    return()
  endif()
  file(GLOB skin_files CONFIGURE_DEPENDS ${DVR_SKIN_SOURCE_DIR}/*.ini ${DVR_SKIN_SOURCE_DIR}/*.bmp
       ${DVR_SKIN_SOURCE_DIR}/*.png)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/skin
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${skin_files} $<TARGET_FILE_DIR:${target}>/skin
    VERBATIM)
endfunction()
