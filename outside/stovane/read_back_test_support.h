// For tests: an .mp4 file read back through libavformat, as a player
// would read it: its first stream and every packet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace stovane::testing {

struct ReadBack {
  bool opened = false;
  int streams = 0;
  AVCodecID codec = AV_CODEC_ID_NONE;
  int width = 0, height = 0;
  int packets = 0, keyPackets = 0;
  std::vector<std::int64_t> pts;  // milliseconds
  std::int64_t durationMs = 0;    // what a player (ffprobe) gives as the file's duration
};

inline ReadBack Read(const std::filesystem::path& file) {
  ReadBack r;
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0) return r;
  r.opened = avformat_find_stream_info(input, nullptr) >= 0;
  r.streams = static_cast<int>(input->nb_streams);
  if (input->duration != AV_NOPTS_VALUE) r.durationMs = input->duration / (AV_TIME_BASE / 1000);
  if (r.streams > 0) {
    r.codec = input->streams[0]->codecpar->codec_id;
    r.width = input->streams[0]->codecpar->width;
    r.height = input->streams[0]->codecpar->height;
  }
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(input, packet) >= 0) {
    ++r.packets;
    r.keyPackets += (packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
    r.pts.push_back(av_rescale_q(packet->pts, input->streams[packet->stream_index]->time_base, AVRational{1, 1000}));
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  avformat_close_input(&input);
  return r;
}

}  // namespace stovane::testing
