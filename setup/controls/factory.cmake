# The control factory and its creation sequence; the tooltip window and
# the round gauge.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_sequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_holder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_holder_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_tip_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_gauge.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/gdi_holder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_tip_wnd_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_gauge_test.cpp)
# The page kit: one control set per window, its table builder, the skin's
# control kinds and the popups' toolkit.
list(APPEND CORVANE_CONTROLS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/control_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_toolkit.cpp)
list(APPEND CORVANE_CONTROLS_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/control_set_test.cpp)
