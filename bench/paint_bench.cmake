dvr_bench(paint_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paint_bench.cpp LIBS dvr_platform_display)
