# Compacting a device's Access (here SQLite) database file.
if(TARGET dvr_platform_db)
  find_package(SQLite3 REQUIRED)
  list(APPEND CORVANE_POS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/jet_compact.cpp)
  list(APPEND CORVANE_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/jet_compact_test.cpp)
  list(APPEND CORVANE_POS_DEPS SQLite::SQLite3 dvr_platform_db dvr_platform_files)
endif()
