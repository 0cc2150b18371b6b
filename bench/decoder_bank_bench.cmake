# The decoder bank over loopback (1 to 16 sessions) against libavcodec +
# libswscale decoding the same stream alone.
if(TARGET quorvel_media AND TARGET recorder_sim)
  dvr_bench(decoder_bank_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/decoder_bank_bench.cpp
    LIBS quorvel_media recorder_sim outside_av_video)
  target_compile_definitions(decoder_bank_bench PRIVATE
    QUORVEL_H264_TESTDATA="${PROJECT_SOURCE_DIR}/h264dec/testdata")
endif()
