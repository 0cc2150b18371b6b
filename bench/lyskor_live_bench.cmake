# Lyskor's live view with 16 and 36 tiles fed by recorder-sim processes,
# against libavcodec decoding the same streams alone.
if(TARGET lyskor_main AND TARGET Quorvel AND TARGET recorder_sim AND TARGET recorder-sim)
  dvr_bench(lyskor_live_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lyskor_live_bench.cpp
    LIBS lyskor_main Quorvel recorder_sim outside_av_video dvr_platform_mfc dvr_platform_ui)
  target_compile_definitions(lyskor_live_bench PRIVATE RECORDER_SIM_PATH="$<TARGET_FILE:recorder-sim>")
  add_dependencies(lyskor_live_bench recorder-sim)
  dvr_copy_skins(lyskor_live_bench)
endif()
