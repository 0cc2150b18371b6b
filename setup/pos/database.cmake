# The database wrappers over the platform's ADO objects (only where the
# platform could build them: unixODBC installed).
if(TARGET dvr_platform_db)
  list(APPEND CORVANE_POS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dump_com_error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ado_recordset.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/ado_wrappers_test.cpp)
  list(APPEND CORVANE_POS_DEPS dvr_platform_db dvr_platform_mfc)
endif()
