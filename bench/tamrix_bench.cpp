// Decoding a 1080p AVC stream through XarnDECODE_Process to NV12 and to
// RGB3, against libavcodec decoding the same pictures alone in the same
// run. Ends with the pipeline's overhead over libavcodec (goal: within
// 15 %).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "mediacodec/include/Tamrix.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kWidth = 1920, kHeight = 1080;

// The stream cut into its pictures by libavcodec's parser.
const std::vector<Bytes>& Pictures() {
  static const std::vector<Bytes> pictures = [] {
    std::ifstream in(TAMRIX_BENCH_STREAM, std::ios::binary);
    Bytes all(std::istreambuf_iterator<char>(in), {});
    const size_t size = all.size();
    all.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    std::vector<Bytes> out;
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
    for (size_t at = 0;;) {
      uint8_t* data = nullptr;
      int length = 0;
      const int left = static_cast<int>(size - at);
      at += static_cast<size_t>(av_parser_parse2(parser, context, &data, &length, all.data() + at, left,
                                                 AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0));
      if (length > 0) out.emplace_back(data, data + length);
      if (left == 0) break;
    }
    av_parser_close(parser);
    avcodec_free_context(&context);
    return out;
  }();
  return pictures;
}

void Pictures(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Pictures().size()));
}

// The stream starts with its key picture, so each pass decodes it anew.
void DecodeAlone(benchmark::State& state) {
  AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
  avcodec_open2(context, nullptr, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  for (auto _ : state) {
    for (const Bytes& picture : Pictures()) {
      packet->data = const_cast<uint8_t*>(picture.data());
      packet->size = static_cast<int>(picture.size());
      avcodec_send_packet(context, packet);
      while (avcodec_receive_frame(context, frame) == 0) benchmark::DoNotOptimize(frame->data[0][0]);
    }
  }
  Pictures(state);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
}

void DecodeTamrix(benchmark::State& state, int colourType) {
  void* handle = nullptr;
  const XarnCodecParams params{0, 0x0002 /* hardware */, colourType};
  if (XarnDECODE_Initiailize(&handle, &params) != 1) {
    state.SkipWithError("no decoder");
    return;
  }
  Bytes output(size_t{kWidth} * kHeight * 3);
  XarnDecodeFrame frame{};
  frame.width = kWidth, frame.height = kHeight;
  frame.output = output.data();
  for (auto _ : state) {
    for (const Bytes& picture : Pictures()) {
      frame.data = picture.data();
      frame.length = static_cast<uint32_t>(picture.size());
      XarnDECODE_Process(handle, &frame);
    }
    benchmark::DoNotOptimize(output[0]);
  }
  if (frame.outWidth != kWidth || frame.outHeight != kHeight) state.SkipWithError("no pictures");
  Pictures(state);
  XarnDECODE_Uninit(handle);
}

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerIteration;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Decode/AvcodecAlone", DecodeAlone)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Decode/TamrixNv12", DecodeTamrix, 3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Decode/TamrixRgb3", DecodeTamrix, 5)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const auto alone = collector.nsPerIteration.find("Decode/AvcodecAlone");
  if (alone != collector.nsPerIteration.end()) {
    std::printf("\noverhead = Tamrix / libavcodec alone - 1 (goal: within 15 %%)\n");
    for (const char* name : {"Decode/TamrixNv12", "Decode/TamrixRgb3"}) {
      const auto ours = collector.nsPerIteration.find(name);
      if (ours != collector.nsPerIteration.end())
        std::printf("%-20s %8.2f ms vs %8.2f ms   overhead %+6.1f %%\n", name, ours->second,
                    alone->second, (ours->second / alone->second - 1) * 100);
    }
  }
  benchmark::Shutdown();
  return 0;
}
