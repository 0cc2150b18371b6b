# corvane_copy_pictures(<target>): after each build of <target>, copies
# Corvane's own pictures (the .bmp files of this folder) beside the target's
# executable, where the program's bitmap resources are looked up.
include_guard(GLOBAL)

set(CORVANE_PICTURES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(corvane_copy_pictures target)
  if(NOT TARGET ${target})
    return()
  endif()
  file(GLOB pictures CONFIGURE_DEPENDS ${CORVANE_PICTURES_DIR}/*.bmp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictures} $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
