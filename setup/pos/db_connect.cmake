# The log database connection popup of the system page.
list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_db_connect.cpp)
list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_db_connect_test.cpp)
list(APPEND CORVANE_POS_DEPS corvane_system corvane_network corvane_core)
