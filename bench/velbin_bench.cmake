# Velbin against libyuv (conversion) and libavcodec + libswscale (decode).
# Debian's libyuv-dev ships no pkg-config file, so it is found by its files.
find_path(VELBIN_BENCH_LIBYUV_INCLUDE libyuv.h)
find_library(VELBIN_BENCH_LIBYUV yuv)
pkg_check_modules(VELBIN_BENCH_FFMPEG IMPORTED_TARGET libavcodec libavutil libswscale)
if(VELBIN_BENCH_LIBYUV_INCLUDE AND VELBIN_BENCH_LIBYUV AND VELBIN_BENCH_FFMPEG_FOUND)
  dvr_bench(velbin_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velbin_bench.cpp
    LIBS Velbin velbin_convert odrinel PkgConfig::VELBIN_BENCH_FFMPEG ${VELBIN_BENCH_LIBYUV})
  target_include_directories(velbin_bench PRIVATE ${VELBIN_BENCH_LIBYUV_INCLUDE})
  target_compile_definitions(velbin_bench PRIVATE
    VELBIN_TESTDATA="${PROJECT_SOURCE_DIR}/h264dec/testdata")
else()
  message(STATUS "velbin_bench not built: needs libyuv-dev and libswscale")
endif()
