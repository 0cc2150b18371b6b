dvr_bench(picture_scale_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/picture_scale_bench.cpp LIBS picture_convert)
