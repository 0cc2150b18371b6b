dvr_bench(profile_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/profile_bench.cpp LIBS dvr_platform_profile)
