// Velbin's conversions and decoding against libyuv and libavcodec +
// libswscale, at D1 (704 x 480) and 1080p. The conversions write where a
// caller's buffer from malloc lies: 16 bytes past a 64-byte boundary. The
// contenders of each comparison take turns in one thread on one processor,
// timed by the thread's CPU clock (bench/turns.h); each comparison runs
// several times, interleaved with the others; ends with each pair's ratio
// and its spread over the repetitions.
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

#include "bench/turns.h"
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

// Counter names of the contenders.
const char* const kVelbin = "Velbin";
const char* const kLibyuv = "libyuv";
const char* const kDecodeAlone = "decode alone";
const char* const kAvcodecSwscale = "avcodec+swscale";

// Conversions a contender does in one turn: eight pictures of 1080p, or
// as many pixels at a smaller size (a millisecond or more of work), so that
// reading the CPU clock costs far less than the differences measured.
int ConversionsPerSlot(const Size& s) { return 1920 * 1080 * 8 / (s.width * s.height); }
constexpr int kConversionRounds = 100, kDecodeRounds = 8;

// Velbin against libyuv, taking turns (bench/turns.h), both writing into
// one destination placed as malloc places a caller's buffer.
void ConvertInTurns(benchmark::State& state, Size s, bool uyvy) {
  const Picture pic(s);
  const auto& p = pic.planes;
  CallerBuffer out(size_t(s.width) * s.height * (uyvy ? 2 : 3));
  const int k = ConversionsPerSlot(s);
  const auto velbin = [&] {
    for (int i = 0; i < k; ++i) {
      uyvy ? velbin::ToUyvy(p, out.data()) : velbin::ToBgr(p, out.data());
      benchmark::ClobberMemory();
    }
  };
  const auto libyuv = [&] {
    for (int i = 0; i < k; ++i) {
      if (uyvy)
        libyuv::I420ToUYVY(p.y, p.yStride, p.u, p.uStride, p.v, p.vStride, out.data(), s.width * 2, s.width,
                           s.height);
      else  // a negative height writes bottom-up, as Velbin does
        libyuv::I420ToRGB24(p.y, p.yStride, p.u, p.uStride, p.v, p.vStride, out.data(), s.width * 3, s.width,
                            -s.height);
      benchmark::ClobberMemory();
    }
  };
  dvr::bench::TakeTurns(state, {{kVelbin, velbin, double(k)}, {kLibyuv, libyuv, double(k)}});
  state.SetItemsProcessed(state.iterations() * 2 * k * int64_t{s.width} * s.height);
}

// Frames one after another, round the stream (it starts with an IDR frame).
class FrameCycle {
 public:
  explicit FrameCycle(const Size& s) : frames_(Frames(s)) {}
  const Bytes& Next() { return frames_[next_++ % frames_.size()]; }
  size_t Count() const { return frames_.size(); }

 private:
  std::vector<Bytes> frames_;
  size_t next_ = 0;
};

// The decoder Velbin stands on, alone.
class OdrinelAlone {
 public:
  explicit OdrinelAlone(const Size& s) : frames_(s) {
    OdrinelPrepare();
    OdrinelOpen(&h_);
  }
  ~OdrinelAlone() {
    OdrinelClose(h_);
    OdrinelFinish();
  }
  bool Decode() {
    const Bytes& f = frames_.Next();
    int consumed = 0;
    OdrinelDecode(h_, f.data(), static_cast<int>(f.size()), &consumed);
    const ODRINEL_PICTURE* p = nullptr;
    OdrinelGetPicture(h_, &p);
    if (p) OdrinelReleasePicture(h_, p);
    return p != nullptr;
  }
  size_t Frames() const { return frames_.Count(); }

 private:
  FrameCycle frames_;
  ODRINEL_HANDLE h_ = nullptr;
};

class VelbinBgr {
 public:
  explicit VelbinBgr(const Size& s) : frames_(s), out_(size_t(s.width) * s.height * 3) {
    tag_Tovr_INITIALIZE_PARAM init{0, s.width, s.height};
    velbin_.Initialize(&init);
  }
  bool Decode() {
    const Bytes& f = frames_.Next();
    _tag_Tovr_DECOMPRESS_PARAM param{};
    param.pRGBBuffer = out_.data();
    param.nInputLength = static_cast<int>(f.size());
    param.pInputData = f.data();
    return velbin_.Decompress(&param) == 1;
  }

 private:
  FrameCycle frames_;
  CVelbin velbin_;
  Bytes out_;
};

// libswscale's writers run past the end of a row, so it scales into a
// picture of libavutil's padded rows; the rows are then copied out
// bottom-up, as the suite's decoder does (outside/yarvik/av_video.cpp).
class AvcodecSwscaleBgr {
 public:
  explicit AvcodecSwscaleBgr(const Size& s) : s_(s), frames_(s), out_(size_t(s.width) * s.height * 3) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    ctx_ = avcodec_alloc_context3(codec);
    ctx_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    ctx_->thread_count = 1;
    avcodec_open2(ctx_, codec, nullptr);
    pkt_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    sws_ = sws_getContext(s.width, s.height, AV_PIX_FMT_YUV420P, s.width, s.height, AV_PIX_FMT_BGR24, SWS_POINT,
                          nullptr, nullptr, nullptr);
    bgr_ = av_frame_alloc();
    bgr_->format = AV_PIX_FMT_BGR24;
    bgr_->width = s.width;
    bgr_->height = s.height;
    av_frame_get_buffer(bgr_, 0);
  }
  ~AvcodecSwscaleBgr() {
    av_frame_free(&bgr_);
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&pkt_);
    avcodec_free_context(&ctx_);
  }
  bool Decode() {
    Bytes& f = const_cast<Bytes&>(frames_.Next());
    pkt_->data = f.data();
    pkt_->size = static_cast<int>(f.size());
    avcodec_send_packet(ctx_, pkt_);
    if (avcodec_receive_frame(ctx_, frame_) != 0) return false;
    sws_scale(sws_, frame_->data, frame_->linesize, 0, s_.height, bgr_->data, bgr_->linesize);
    const size_t row = size_t(s_.width) * 3;
    for (int y = 0; y < s_.height; ++y)
      std::memcpy(out_.data() + row * size_t(s_.height - 1 - y), bgr_->data[0] + ptrdiff_t(y) * bgr_->linesize[0],
                  row);
    av_frame_unref(frame_);
    return true;
  }

 private:
  Size s_;
  FrameCycle frames_;
  Bytes out_;
  AVCodecContext* ctx_ = nullptr;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVFrame* bgr_ = nullptr;
};

// Velbin decoding to BGR, against its decoder alone and libavcodec +
// libswscale doing the same; a pass over the stream a turn, so that each
// finds its own pictures in the caches as it would running alone.
void DecodeInTurns(benchmark::State& state, Size s) {
  VelbinBgr velbin(s);
  OdrinelAlone alone(s);
  AvcodecSwscaleBgr avcodec(s);
  const size_t frames = alone.Frames();
  bool pictures = true;
  const auto pass = [&](auto& decoder) {
    return [&] {
      for (size_t i = 0; i < frames; ++i) pictures &= decoder.Decode();
    };
  };
  dvr::bench::TakeTurns(state,
                        {{kVelbin, pass(velbin), double(frames)},
                         {kDecodeAlone, pass(alone), double(frames)},
                         {kAvcodecSwscale, pass(avcodec), double(frames)}});
  if (!pictures) state.SkipWithError("no picture");
  state.SetItemsProcessed(state.iterations() * 3 * int64_t(frames) * s.width * s.height);
}

void PrintPair(const dvr::bench::RepetitionCollector& c, const std::string& label, const std::string& benchmark,
               const char* ours, const char* theirs, const char* goal) {
  if (!c.Has(benchmark)) return;
  const dvr::bench::Spread a = c.Counter(benchmark, ours), b = c.Counter(benchmark, theirs);
  const dvr::bench::Spread ratio = dvr::bench::RatioOf(c, benchmark, theirs, ours);
  dvr::bench::PrintComparison(32, label, 9, a, b, "ratio", ratio, goal);
}

}  // namespace

int main(int argc, char** argv) {
  dvr::bench::PinAndDescribe("velbin_bench");
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    benchmark::RegisterBenchmark(("Bgr/" + n).c_str(), ConvertInTurns, s, false)->Iterations(kConversionRounds);
    benchmark::RegisterBenchmark(("Uyvy/" + n).c_str(), ConvertInTurns, s, true)->Iterations(kConversionRounds);
    benchmark::RegisterBenchmark(("Decode/" + n).c_str(), DecodeInTurns, s)->Iterations(kDecodeRounds);
  }
  dvr::bench::RepetitionCollector collector;
  dvr::bench::RunRepeated(argc, argv, 9, collector);
  std::printf("\nratio = other / Velbin (above 1: Velbin is faster), by the CPU time of one thread taking turns\n"
              "with the others on one processor: per picture, median of the repetitions (minimum .. maximum);\n"
              "the ratio is taken repetition by repetition\n");
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    PrintPair(collector, "kind 0 vs libyuv I420ToRGB24 " + n, "Bgr/" + n, kVelbin, kLibyuv, "goal >= 2.0");
    PrintPair(collector, "kind 1 vs libyuv I420ToUYVY " + n, "Uyvy/" + n, kVelbin, kLibyuv, "goal >= 1.0");
    PrintPair(collector, "decode+kind 0 vs decode " + n, "Decode/" + n, kVelbin, kDecodeAlone,
              "goal >= 0.91, within 10%");
    PrintPair(collector, "decode+kind 0 vs avcodec+sws " + n, "Decode/" + n, kVelbin, kAvcodecSwscale,
              "for information");
  }
  benchmark::Shutdown();
  return 0;
}
