# The log database connection popup of the system page.
list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/dlg_db_connect.cpp)
list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/dlg_db_connect_test.cpp)
list(APPEND CORVANE_POS_DEPS corvane_system corvane_network corvane_core)

# The system page opens this popup from its button 4047, while this library
# uses the system folder's popup base: the two static libraries need each
# other, which CMake allows for static libraries.
target_link_libraries(corvane_system PUBLIC corvane_pos)
