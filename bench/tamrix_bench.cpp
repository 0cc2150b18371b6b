// Decoding a 1080p AVC stream through XarnDECODE_Process to NV12 and to
// RGB3, against libavcodec decoding the same pictures alone in the same
// run; and encoding 300 pictures of 1280 x 720 to AVC through
// XarnENCODE_Process, against libavcodec (libx264) encoding the same
// pictures with the same settings alone. Ends with the pipelines' overhead
// over libavcodec (goal: within 15 %).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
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

// ---- encoding ----

// CPU time of every thread of the process: the encoders work in threads of
// their own, and on a loaded machine this varies less than the wall time.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

constexpr int kEncodeWidth = 1280, kEncodeHeight = 720, kEncodePictures = 300, kDistinct = 30;

// NV12 pictures of a smooth moving pattern; the 300 encoded pictures cycle
// through 30 of them.
const std::vector<Bytes>& EncodeInput() {
  static const std::vector<Bytes> pictures = [] {
    std::vector<Bytes> out;
    for (int t = 0; t < kDistinct; ++t) {
      Bytes p(size_t{kEncodeWidth} * kEncodeHeight * 3 / 2);
      for (int y = 0; y < kEncodeHeight; ++y)
        for (int x = 0; x < kEncodeWidth; ++x)
          p[size_t(y) * kEncodeWidth + x] =
              static_cast<uint8_t>(128 + 70 * std::sin((x + 5 * t) / 17.0) * std::cos((y + 2 * t) / 13.0));
      for (size_t i = size_t{kEncodeWidth} * kEncodeHeight; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(100 + (i + t) % 56);
      out.push_back(std::move(p));
    }
    return out;
  }();
  return pictures;
}

// What Tamrix sets for AVC at quality level 5, 30 frames a second and a
// GOP of 30 without B-pictures: 4308 kbit/s VBR with the same maximum, an
// initial delay of half the bitrate in kilobytes (also the buffer size),
// target usage 1, which the software runtime encodes with libx264's
// "medium" preset tuned for no delay.
constexpr int kEncodeKbps = 4308;

void EncodeAlone(benchmark::State& state) {
  const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
  AVCodecContext* context = x264 ? avcodec_alloc_context3(x264) : nullptr;
  if (!context) {
    state.SkipWithError("no libx264");
    return;
  }
  context->width = kEncodeWidth, context->height = kEncodeHeight;
  context->pix_fmt = AV_PIX_FMT_NV12;
  context->framerate = {30, 1};
  context->time_base = {1, 30};
  context->gop_size = 30;
  context->max_b_frames = 0;
  context->thread_count = 0;
  context->thread_type = FF_THREAD_SLICE;
  context->bit_rate = context->rc_max_rate = context->bit_rate_tolerance = kEncodeKbps * 1000;
  context->rc_buffer_size = context->rc_initial_buffer_occupancy = kEncodeKbps / 2 * 8000;
  av_opt_set(context->priv_data, "preset", "medium", 0);
  av_opt_set(context->priv_data, "tune", "zerolatency", 0);
  if (avcodec_open2(context, x264, nullptr) != 0) {
    state.SkipWithError("libx264 refused the settings");
    avcodec_free_context(&context);
    return;
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_NV12;
  frame->width = kEncodeWidth, frame->height = kEncodeHeight;
  frame->linesize[0] = frame->linesize[1] = kEncodeWidth;
  int64_t pts = 0, bytes = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kEncodePictures; ++i) {
      // Not reference-counted: libavcodec copies the caller's picture, as
      // Tamrix's caller hands it over.
      uint8_t* picture = const_cast<uint8_t*>(EncodeInput()[i % kDistinct].data());
      frame->data[0] = picture;
      frame->data[1] = picture + kEncodeWidth * kEncodeHeight;
      frame->pts = pts++;
      avcodec_send_frame(context, frame);
      while (avcodec_receive_packet(context, packet) == 0) {
        bytes += packet->size;
        av_packet_unref(packet);
      }
    }
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kEncodePictures);
  state.counters["kbit/s"] = double(bytes) * 8 / 1000 / (double(pts) / 30);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
}

void EncodeTamrix(benchmark::State& state) {
  void* handle = nullptr;
  const XarnEncodeParams params{0, 0x0002 /* hardware */, 3 /* NV12 */, kEncodeWidth, kEncodeHeight, 5, 1, 30, 30};
  if (XarnENCODE_Initiailize(&handle, &params) != 1) {
    state.SkipWithError("no encoder");
    return;
  }
  Bytes output(size_t{kEncodeWidth} * kEncodeHeight * 4);
  XarnEncodeFrame frame{};
  frame.output = output.data();
  int64_t pictures = 0, bytes = 0, failed = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kEncodePictures; ++i) {
      frame.picture = EncodeInput()[i % kDistinct].data();
      failed += XarnENCODE_Process(handle, &frame) != 1;
      bytes += frame.outLength;
      ++pictures;
    }
  }
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / double(state.iterations());
  if (failed) state.SkipWithError("pictures failed");
  state.SetItemsProcessed(state.iterations() * kEncodePictures);
  state.counters["kbit/s"] = double(bytes) * 8 / 1000 / (double(pictures) / 30);
  XarnENCODE_Uninit(handle);
}

class Collector : public benchmark::ConsoleReporter {
 public:
  // Per benchmark: wall time per iteration and the cpu_ms counter, from
  // the median of the repetitions when there are several.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration && medians.count(name)) continue;
      if (run.run_type != Run::RT_Iteration && !median) continue;
      if (median) medians.insert(name);
      nsPerIteration[name] = run.GetAdjustedRealTime();
      const auto cpu = run.counters.find("cpu_ms");
      if (cpu != run.counters.end()) cpuMs[name] = cpu->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerIteration, cpuMs;
  std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Decode/AvcodecAlone", DecodeAlone)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Decode/TamrixNv12", DecodeTamrix, 3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Decode/TamrixRgb3", DecodeTamrix, 5)->Unit(benchmark::kMillisecond);
  av_log_set_level(AV_LOG_QUIET);  // as the runtime does: no encoder statistics among the figures
  EncodeInput();
  benchmark::RegisterBenchmark("Encode/AvcodecAlone", EncodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Encode/TamrixAvc", EncodeTamrix)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\noverhead = Tamrix / libavcodec alone - 1 (goal: within 15 %%)\n");
  const std::pair<const char*, const char*> pairs[] = {{"Decode/TamrixNv12", "Decode/AvcodecAlone"},
                                                       {"Decode/TamrixRgb3", "Decode/AvcodecAlone"},
                                                       {"Encode/TamrixAvc", "Encode/AvcodecAlone"}};
  for (const auto& [name, base] : pairs) {
    const auto ours = collector.nsPerIteration.find(name);
    const auto alone = collector.nsPerIteration.find(base);
    if (ours != collector.nsPerIteration.end() && alone != collector.nsPerIteration.end())
      std::printf("%-20s %8.2f ms vs %8.2f ms   overhead %+6.1f %%\n", name, ours->second, alone->second,
                  (ours->second / alone->second - 1) * 100);
  }
  const auto ours = collector.cpuMs.find("Encode/TamrixAvc"), alone = collector.cpuMs.find("Encode/AvcodecAlone");
  if (ours != collector.cpuMs.end() && alone != collector.cpuMs.end())
    std::printf("%-20s %8.2f ms vs %8.2f ms   CPU of all threads, overhead %+6.1f %%\n", "Encode/TamrixAvc",
                ours->second, alone->second, (ours->second / alone->second - 1) * 100);
  benchmark::Shutdown();
  return 0;
}
