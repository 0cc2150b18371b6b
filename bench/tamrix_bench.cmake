# Tamrix against libavcodec in the same run: decoding AVC streams of 1080p
# and D1 (made with libx264 at a camera's bit rate) to NV12 and RGB3
# (against libavcodec + libswscale), and encoding 300 pictures of
# 1280 x 720 to AVC (libx264).
pkg_check_modules(TAMRIX_BENCH_AV IMPORTED_TARGET libavcodec libavutil libswscale)
if(TARGET Tamrix AND TAMRIX_BENCH_AV_FOUND)
  dvr_bench(tamrix_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tamrix_bench.cpp
    LIBS Tamrix PkgConfig::TAMRIX_BENCH_AV)
  target_include_directories(tamrix_bench PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(tamrix_bench mfx_software_runtime)
endif()
