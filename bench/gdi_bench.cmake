dvr_bench(gdi_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gdi_bench.cpp LIBS dvr_platform_gdi)
