# The stored profile a whole Lyskor process opens in bench/lyskor_process.sh.
if(TARGET lyskor_profile)
  add_executable(lyskor_store_profile ${CMAKE_CURRENT_SOURCE_DIR}/lyskor_store_profile.cpp)
  target_link_libraries(lyskor_store_profile PRIVATE lyskor_profile)
endif()
