# Tamrix against libavcodec alone in the same run: decoding a 1080p AVC
# stream, and encoding 300 pictures of 1280 x 720 to AVC (libx264).
pkg_check_modules(TAMRIX_BENCH_AV IMPORTED_TARGET libavcodec libavutil)
if(TARGET Tamrix AND TAMRIX_BENCH_AV_FOUND)
  dvr_bench(tamrix_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tamrix_bench.cpp
    LIBS Tamrix PkgConfig::TAMRIX_BENCH_AV)
  target_include_directories(tamrix_bench PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(tamrix_bench PRIVATE TAMRIX_BENCH_STREAM="${PROJECT_SOURCE_DIR}/h264dec/testdata/hd_1920x1080.h264")
  add_dependencies(tamrix_bench mfx_software_runtime)
endif()
