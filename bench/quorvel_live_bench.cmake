# ZOziROR with sixteen live channels of 704 x 480 H.264 from the simulator
# (the recorder-sim program, run as a child process), against libavcodec
# decoding and converting the same stream alone.
if(TARGET Quorvel AND TARGET recorder_sim AND TARGET recorder-sim)
  dvr_bench(quorvel_live_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/quorvel_live_bench.cpp
    LIBS Quorvel recorder_sim outside_av_video dvr_platform_mfc dvr_platform_ui)
  target_compile_definitions(quorvel_live_bench PRIVATE RECORDER_SIM_PATH="$<TARGET_FILE:recorder-sim>")
  add_dependencies(quorvel_live_bench recorder-sim)
endif()
