# The camera page's 4:2:0 to BGR conversion against libswscale, and its
# motion test against that conversion.
pkg_check_modules(CAMERA_BENCH_FFMPEG IMPORTED_TARGET libavutil libswscale)
if(TARGET corvane_camera AND TARGET recorder_sim AND CAMERA_BENCH_FFMPEG_FOUND)
  dvr_bench(camera_preview_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/camera_preview_bench.cpp
    LIBS corvane_camera picture_convert recorder_sim PkgConfig::CAMERA_BENCH_FFMPEG)
endif()
