# corvane_program_beside(<test> <program> <name>...): after each build of
# <test>, copies the executable of <program> beside it under each <name>:
# the stand-ins of the programs Corvane starts from its folder, which are
# not part of the suite. Nothing when either target is missing.
include_guard(GLOBAL)

function(corvane_program_beside test program)
  if(NOT TARGET ${test} OR NOT TARGET ${program})
    return()
  endif()
  add_dependencies(${test} ${program})
  foreach(name IN LISTS ARGN)
    add_custom_command(TARGET ${test} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${program}>
              $<TARGET_FILE_DIR:${test}>/${name}
      VERBATIM)
  endforeach()
endfunction()
