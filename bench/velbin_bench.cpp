// Velbin's conversions and decoding against libyuv and libavcodec +
// libswscale, at D1 (704 x 480) and 1080p. The conversions write where a
// caller's buffer from malloc lies: 16 bytes past a 64-byte boundary. Each
// benchmark runs several times, interleaved with the others; ends with each
// pair's ratio of medians and its spread (bench/repetitions.h).
#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "bench/repetitions.h"
#include "h264dec/convert.h"
#include "h264dec/include/Velbin.h"
#include "outside/odrinel/odrinel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Size {
  const char* name;
  const char* stream;
  int width, height;
};
const Size kSizes[] = {{"704x480", "d1_704x480.h264", 704, 480},
                       {"1920x1080", "hd_1920x1080.h264", 1920, 1080}};

// The stream's frames, split at the access unit delimiters it carries.
std::vector<Bytes> Frames(const Size& s) {
  std::ifstream in(std::string(VELBIN_TESTDATA) + "/" + s.stream, std::ios::binary);
  const Bytes all(std::istreambuf_iterator<char>(in), {});
  std::vector<size_t> cuts;
  for (size_t i = 0; i + 4 < all.size(); ++i)
    if (all[i] == 0 && all[i + 1] == 0 && all[i + 2] == 1 && (all[i + 3] & 0x1F) == 9)
      cuts.push_back(i > 0 && all[i - 1] == 0 ? i - 1 : i);
  cuts.push_back(all.size());
  std::vector<Bytes> frames;
  for (size_t i = 0; i + 1 < cuts.size(); ++i)
    frames.emplace_back(all.begin() + cuts[i], all.begin() + cuts[i + 1]);
  return frames;
}

// A real decoded picture, packed, for the conversion runs.
struct Picture {
  Bytes y, u, v;
  velbin::Planes planes{};
  explicit Picture(const Size& s) {
    ODRINEL_HANDLE h = nullptr;
    OdrinelPrepare();
    OdrinelOpen(&h);
    int consumed = 0;
    const Bytes frame = Frames(s)[0];
    OdrinelDecode(h, frame.data(), static_cast<int>(frame.size()), &consumed);
    const ODRINEL_PICTURE* p = nullptr;
    OdrinelGetPicture(h, &p);
    const int cw = s.width / 2, ch = s.height / 2;
    y.resize(size_t(s.width) * s.height);
    u.resize(size_t(cw) * ch);
    v.resize(u.size());
    for (int r = 0; r < s.height; ++r) std::copy_n(p->y + r * p->yStride, s.width, &y[r * s.width]);
    for (int r = 0; r < ch; ++r) {
      std::copy_n(p->u + r * p->uStride, cw, &u[r * cw]);
      std::copy_n(p->v + r * p->vStride, cw, &v[r * cw]);
    }
    OdrinelReleasePicture(h, p);
    OdrinelClose(h);
    OdrinelFinish();
    planes = {y.data(), u.data(), v.data(), s.width, cw, cw, s.width, s.height};
  }
};

// A destination placed as malloc places a caller's buffer: 16 bytes past
// a 64-byte boundary (glibc's chunk header in front of a block that
// starts on a line).
class CallerBuffer {
 public:
  explicit CallerBuffer(size_t size) : block_(size + 64 + kOffset) {}
  std::uint8_t* data() {
    const auto at = reinterpret_cast<std::uintptr_t>(block_.data());
    return block_.data() + ((64 - at % 64) % 64) + kOffset;
  }

 private:
  static constexpr size_t kOffset = 16;
  Bytes block_;
};

void Pixels(benchmark::State& state, const Size& s) {
  state.SetItemsProcessed(state.iterations() * s.width * s.height);
}

void BgrVelbin(benchmark::State& state, Size s) {
  Picture pic(s);
  CallerBuffer out(size_t(s.width) * s.height * 3);
  for (auto _ : state) {
    velbin::ToBgr(pic.planes, out.data());
    benchmark::ClobberMemory();
  }
  Pixels(state, s);
}

void BgrLibyuv(benchmark::State& state, Size s) {
  Picture pic(s);
  CallerBuffer out(size_t(s.width) * s.height * 3);
  const auto& p = pic.planes;
  for (auto _ : state) {
    // A negative height writes bottom-up, as Velbin does.
    libyuv::I420ToRGB24(p.y, p.yStride, p.u, p.uStride, p.v, p.vStride, out.data(), s.width * 3,
                        s.width, -s.height);
    benchmark::ClobberMemory();
  }
  Pixels(state, s);
}

void UyvyVelbin(benchmark::State& state, Size s) {
  Picture pic(s);
  CallerBuffer out(size_t(s.width) * s.height * 2);
  for (auto _ : state) {
    velbin::ToUyvy(pic.planes, out.data());
    benchmark::ClobberMemory();
  }
  Pixels(state, s);
}

void UyvyLibyuv(benchmark::State& state, Size s) {
  Picture pic(s);
  CallerBuffer out(size_t(s.width) * s.height * 2);
  const auto& p = pic.planes;
  for (auto _ : state) {
    libyuv::I420ToUYVY(p.y, p.yStride, p.u, p.uStride, p.v, p.vStride, out.data(), s.width * 2,
                       s.width, s.height);
    benchmark::ClobberMemory();
  }
  Pixels(state, s);
}

// One frame an iteration, round the stream (it starts with an IDR frame).
void DecodeAlone(benchmark::State& state, Size s) {
  const std::vector<Bytes> frames = Frames(s);
  ODRINEL_HANDLE h = nullptr;
  OdrinelPrepare();
  OdrinelOpen(&h);
  size_t i = 0;
  for (auto _ : state) {
    const Bytes& f = frames[i++ % frames.size()];
    int consumed = 0;
    OdrinelDecode(h, f.data(), static_cast<int>(f.size()), &consumed);
    const ODRINEL_PICTURE* p = nullptr;
    OdrinelGetPicture(h, &p);
    if (!p) state.SkipWithError("no picture");
    else OdrinelReleasePicture(h, p);
  }
  OdrinelClose(h);
  OdrinelFinish();
  Pixels(state, s);
}

void DecodeVelbinBgr(benchmark::State& state, Size s) {
  const std::vector<Bytes> frames = Frames(s);
  CVelbin velbin;
  tag_Tovr_INITIALIZE_PARAM init{0, s.width, s.height};
  velbin.Initialize(&init);
  Bytes out(size_t(s.width) * s.height * 3);
  size_t i = 0;
  for (auto _ : state) {
    const Bytes& f = frames[i++ % frames.size()];
    _tag_Tovr_DECOMPRESS_PARAM param{};
    param.pRGBBuffer = out.data();
    param.nInputLength = static_cast<int>(f.size());
    param.pInputData = f.data();
    if (velbin.Decompress(&param) != 1) state.SkipWithError("no picture");
  }
  Pixels(state, s);
}

void DecodeAvcodecSwscale(benchmark::State& state, Size s) {
  const std::vector<Bytes> frames = Frames(s);
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
  ctx->thread_count = 1;
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* sws = sws_getContext(s.width, s.height, AV_PIX_FMT_YUV420P, s.width, s.height,
                                   AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
  Bytes out(size_t(s.width) * s.height * 3);
  // libswscale's writers run past the end of a row, so it scales into a
  // picture of libavutil's padded rows; the rows are then copied out
  // bottom-up, as the suite's decoder does (outside/yarvik/av_video.cpp).
  AVFrame* bgr = av_frame_alloc();
  bgr->format = AV_PIX_FMT_BGR24;
  bgr->width = s.width;
  bgr->height = s.height;
  av_frame_get_buffer(bgr, 0);
  const size_t row = size_t(s.width) * 3;
  size_t i = 0;
  for (auto _ : state) {
    Bytes& f = const_cast<Bytes&>(frames[i++ % frames.size()]);
    pkt->data = f.data();
    pkt->size = static_cast<int>(f.size());
    avcodec_send_packet(ctx, pkt);
    if (avcodec_receive_frame(ctx, frame) != 0) {
      state.SkipWithError("no picture");
      break;
    }
    sws_scale(sws, frame->data, frame->linesize, 0, s.height, bgr->data, bgr->linesize);
    for (int y = 0; y < s.height; ++y)
      std::memcpy(out.data() + row * size_t(s.height - 1 - y), bgr->data[0] + ptrdiff_t(y) * bgr->linesize[0], row);
    av_frame_unref(frame);
  }
  av_frame_free(&bgr);
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  Pixels(state, s);
}

void PrintPair(const dvr::bench::RepetitionCollector& c, const std::string& label, const std::string& ours,
               const std::string& theirs, const char* goal) {
  if (!c.Has(ours) || !c.Has(theirs)) return;
  const dvr::bench::Spread a = c.Cpu(ours), b = c.Cpu(theirs), ratio = c.CpuRatio(theirs, ours);
  std::printf("%-32s %9.1f us (%.1f .. %.1f) vs %9.1f us (%.1f .. %.1f)   ratio %5.2f (%.2f .. %.2f)   (%s)\n",
              label.c_str(), a.median / 1000, a.min / 1000, a.max / 1000, b.median / 1000, b.min / 1000,
              b.max / 1000, ratio.median, ratio.min, ratio.max, goal);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    benchmark::RegisterBenchmark(("Bgr/Velbin/" + n).c_str(), BgrVelbin, s);
    benchmark::RegisterBenchmark(("Bgr/Libyuv/" + n).c_str(), BgrLibyuv, s);
    benchmark::RegisterBenchmark(("Uyvy/Velbin/" + n).c_str(), UyvyVelbin, s);
    benchmark::RegisterBenchmark(("Uyvy/Libyuv/" + n).c_str(), UyvyLibyuv, s);
    benchmark::RegisterBenchmark(("Decode/Alone/" + n).c_str(), DecodeAlone, s);
    benchmark::RegisterBenchmark(("Decode/VelbinBgr/" + n).c_str(), DecodeVelbinBgr, s);
    benchmark::RegisterBenchmark(("Decode/AvcodecSwscale/" + n).c_str(), DecodeAvcodecSwscale, s);
  }
  dvr::bench::RepeatedArgs args(argc, argv, 7);
  benchmark::Initialize(args.argc(), args.argv());
  dvr::bench::RepetitionCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\nratio = other / Velbin (above 1: Velbin is faster), by the CPU time of the runs: median of\n"
              "the repetitions (minimum .. maximum; the ratio's spread pairs the k-th runs of both)\n");
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    PrintPair(collector, "kind 0 vs libyuv I420ToRGB24 " + n, "Bgr/Velbin/" + n, "Bgr/Libyuv/" + n,
              "goal >= 2.0");
    PrintPair(collector, "kind 1 vs libyuv I420ToUYVY " + n, "Uyvy/Velbin/" + n,
              "Uyvy/Libyuv/" + n, "goal >= 1.0");
    PrintPair(collector, "decode+kind 0 vs decode " + n, "Decode/VelbinBgr/" + n,
              "Decode/Alone/" + n, "goal >= 0.91, within 10%");
    PrintPair(collector, "decode+kind 0 vs avcodec+sws " + n, "Decode/VelbinBgr/" + n,
              "Decode/AvcodecSwscale/" + n, "for information");
  }
  benchmark::Shutdown();
  return 0;
}
