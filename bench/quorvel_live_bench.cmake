# ZOziROR with sixteen live channels of 704 x 480 H.264 from the simulator,
# against libavcodec decoding and converting the same stream alone.
if(TARGET Quorvel AND TARGET recorder_sim)
  dvr_bench(quorvel_live_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/quorvel_live_bench.cpp
    LIBS Quorvel recorder_sim outside_av_video dvr_platform_mfc dvr_platform_ui)
endif()
