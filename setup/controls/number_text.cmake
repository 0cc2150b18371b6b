# Numbers as text for the pages and popups of every subsystem.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp)
