// Decoding AVC streams of 1920 x 1080 and 704 x 480 as a camera sends them
// (at 6 and 2 Mbit/s, one access unit a call) through XarnDECODE_Process,
// against libavcodec decoding the same pictures plus libswscale doing the
// same conversion, two ways:
// - runs as a caller makes them: decoders opened, the stream's 200 access
//   units decoded to NV12, decoders closed, the program free to run on any
//   processor (as the pinned turns below are not), Tamrix and its baseline
//   taking turns of a second of video each within the run, each turn timed
//   by the thread's CPU clock, with the page faults and processor
//   migrations each side met;
// - the conversions' own cost: the first 60 access units to NV12 and to
//   RGB3 (BGR24), and libavcodec decoding alone, in one thread on one
//   processor, taking turns of a few pictures each after an untimed pass
//   (bench/turns.h).
// The last output picture of every contender is checked.
// And encoding 300 pictures of 1280 x 720 to AVC through XarnENCODE_Process,
// against libavcodec (libx264) encoding the same pictures with the same
// settings alone. Each benchmark runs several times, interleaved with the
// others; the summary gives medians with their spread. Ends with the ratios
// (decode goal: at most 1.05; encode goal: within 15 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <malloc.h>
#include <sys/resource.h>

#include <fstream>

#include "bench/turns.h"
#include "mediacodec/include/Tamrix.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Stream {
  const char* name;
  int width, height;  // what the caller announces: the visible size
  int kbps;           // the camera's bit rate
};
const Stream kStreams[] = {{"1920x1080", 1920, 1080, 6000}, {"704x480", 704, 480, 2000}};

// The stream as a run decodes it; the turns go round its first 60 access
// units (the GOP is longer, so they begin with the key picture).
constexpr int kStreamPictures = 200, kTurnPictures = 60, kCameraFps = 25, kCameraGop = 50;

// A scene as a camera sees it: a textured pattern that pans slowly, with
// sensor noise on every picture, so that the encoder spends the camera's
// bit rate on every P-picture and not only on the key pictures.
void PaintScene(AVFrame* frame, int t, uint32_t& seed) {
  const int w = frame->width, h = frame->height;
  static const auto table = [](int n, double period) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = std::sin(i / period);
    return v;
  };
  static const std::vector<double> across = table(4096, 23), down = table(4096, 19), speckle = table(977, 40);
  for (int y = 0; y < h; ++y) {
    uint8_t* out = frame->data[0] + ptrdiff_t(y) * frame->linesize[0];
    const double shade = down[size_t(y + 2 * t) % down.size()];
    for (int x = 0; x < w; ++x) {
      const int u = x + 4 * t;  // the scene pans four pixels a picture
      seed = seed * 1103515245 + 12345;
      const double value = 128 + 60 * across[size_t(u) % across.size()] * shade +
                           30 * speckle[size_t(u) * size_t(y) % speckle.size()];
      out[x] = static_cast<uint8_t>(std::clamp(int(value) + int(seed >> 28) - 8, 0, 255));
    }
  }
  for (int p = 1; p <= 2; ++p)
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w / 2; ++x)
        frame->data[p][ptrdiff_t(y) * frame->linesize[p] + x] =
            static_cast<uint8_t>(128 + (p == 1 ? 40 : -30) * across[size_t(x + t + y) % across.size()]);
}

// The stream's access units, one packet each, as libx264 writes them for
// a camera: main profile, no B-pictures, a key picture every two seconds,
// the bit rate held by the rate control's buffer of one second.
std::vector<Bytes> EncodeCameraStream(const Stream& stream) {
  std::vector<Bytes> out;
  const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
  AVCodecContext* context = x264 ? avcodec_alloc_context3(x264) : nullptr;
  if (!context) return out;
  context->width = stream.width, context->height = stream.height;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  context->framerate = {kCameraFps, 1};
  context->time_base = {1, kCameraFps};
  context->gop_size = kCameraGop;
  context->max_b_frames = 0;
  context->bit_rate = context->rc_max_rate = int64_t{stream.kbps} * 1000;
  context->rc_buffer_size = stream.kbps * 1000;
  av_opt_set(context->priv_data, "preset", "veryfast", 0);
  av_opt_set(context->priv_data, "profile", "main", 0);
  if (avcodec_open2(context, x264, nullptr) != 0) {
    avcodec_free_context(&context);
    return out;
  }
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = stream.width, frame->height = stream.height;
  av_frame_get_buffer(frame, 0);
  AVPacket* packet = av_packet_alloc();
  uint32_t seed = 1;
  const auto take = [&] {
    while (avcodec_receive_packet(context, packet) == 0) {
      out.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  for (int t = 0; t < kStreamPictures; ++t) {
    av_frame_make_writable(frame);
    PaintScene(frame, t, seed);
    frame->pts = t;
    avcodec_send_frame(context, frame);
    take();
  }
  avcodec_send_frame(context, nullptr);
  take();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return out;
}

const std::vector<Bytes>& Pictures(const Stream& stream) {
  static std::map<std::string, std::vector<Bytes>> cache;
  auto it = cache.find(stream.name);
  if (it == cache.end()) it = cache.emplace(stream.name, EncodeCameraStream(stream)).first;
  return it->second;
}

// The first `count` access units of the stream.
const std::vector<Bytes>& Pictures(const Stream& stream, int count) {
  static std::map<std::string, std::vector<Bytes>> cache;
  const std::string key = stream.name + std::string("/") + std::to_string(count);
  auto it = cache.find(key);
  if (it == cache.end()) {
    const std::vector<Bytes>& all = Pictures(stream);
    it = cache.emplace(key, std::vector<Bytes>(all.begin(), all.begin() + std::min<size_t>(all.size(), size_t(count))))
             .first;
  }
  return it->second;
}

// The stream's bit rate in kbit/s at the camera's frame rate.
double StreamKbps(const Stream& stream) {
  size_t bytes = 0;
  for (const Bytes& picture : Pictures(stream)) bytes += picture.size();
  const size_t n = Pictures(stream).size();
  return n ? double(bytes) * 8 / 1000 / (double(n) / kCameraFps) : 0;
}

// libavcodec's H.264 decoder on one thread, giving the whole decoded frame
// (the 1088 lines of a 1080-line stream), which is what Tamrix lays out.
AVCodecContext* OpenDecoder() {
  AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
  context->thread_count = 1;
  context->apply_cropping = 0;
  avcodec_open2(context, nullptr, nullptr);
  return context;
}

// ---- the pictures every run must produce ----

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The last picture of the stream's first access units as a whole frame:
// NV12 and RGB3 (B, G, R by the decode pipeline's fixed-point formula).
struct Expected {
  int width = 0, height = 0;
  Bytes nv12, rgb3;
};

Expected MakeExpected(const Stream& stream, int count) {
  Expected e;
  AVCodecContext* context = OpenDecoder();
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  for (const Bytes& picture : Pictures(stream, count)) {
    packet->data = const_cast<uint8_t*>(picture.data());
    packet->size = static_cast<int>(picture.size());
    avcodec_send_packet(context, packet);
    while (avcodec_receive_frame(context, frame) == 0) {
      const int w = frame->width, h = frame->height;
      e.width = w, e.height = h;
      e.nv12.assign(size_t(w) * h * 3 / 2, 0);
      e.rgb3.assign(size_t(w) * h * 3, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int Y = frame->data[0][y * frame->linesize[0] + x];
          const int U = frame->data[1][y / 2 * frame->linesize[1] + x / 2];
          const int V = frame->data[2][y / 2 * frame->linesize[2] + x / 2];
          e.nv12[size_t(y) * w + x] = static_cast<uint8_t>(Y);
          if (y % 2 == 0 && x % 2 == 0) {
            e.nv12[size_t(w) * h + size_t(y / 2) * w + x] = static_cast<uint8_t>(U);
            e.nv12[size_t(w) * h + size_t(y / 2) * w + x + 1] = static_cast<uint8_t>(V);
          }
          uint8_t* out = &e.rgb3[(size_t(y) * w + x) * 3];
          out[0] = Clamp((76284 * Y + 132252 * U - 18148800) >> 16);
          out[1] = Clamp((76284 * Y - 53281 * V - 25625 * U + 8879424) >> 16);
          out[2] = Clamp((76284 * Y + 104595 * V - 14608704) >> 16);
        }
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  return e;
}

const Expected& ExpectedFor(const Stream& stream, int count) {
  static std::map<std::string, Expected> cache;
  const std::string key = stream.name + std::string("/") + std::to_string(count);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, MakeExpected(stream, count)).first;
  return it->second;
}

// The largest difference of two pictures' bytes; -1 when their sizes differ.
int LargestDifference(const uint8_t* got, size_t size, const Bytes& want) {
  if (size != want.size()) return -1;
  int largest = 0;
  for (size_t i = 0; i < size; ++i) largest = std::max(largest, std::abs(int(got[i]) - int(want[i])));
  return largest;
}

// ---- decoding ----

enum class Output { kNv12, kRgb3 };

// Consecutive access units a contender decodes in one turn, and the turns
// of a repetition: two passes over the first access units, so that every
// repetition ends on the last of them, which is then checked.
constexpr int kSlotPictures = 6, kRounds = 2 * kTurnPictures / kSlotPictures;
static_assert(kTurnPictures % kSlotPictures == 0, "turns end on the last picture decoded");

// A run's turns: a second of the camera's video each, every side decoding
// the whole stream once.
constexpr int kRunSlotPictures = kCameraFps;
static_assert(kStreamPictures % kRunSlotPictures == 0, "runs end on the stream's last picture");

// A caller's picture buffer, allocated as a caller allocates one: its
// pages untouched until the first picture is written into it.
class PictureBuffer {
 public:
  PictureBuffer() = default;
  explicit PictureBuffer(size_t size) : bytes_(new uint8_t[size]), size_(size) {}
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

// A decoder working through the stream, round and round; the stream starts
// with a key picture, so each pass decodes as the first did.
class Decoder {
 public:
  virtual ~Decoder() = default;
  void DecodeNext(const std::vector<Bytes>& pictures, int count = kSlotPictures) {
    for (int i = 0; i < count; ++i) Decode(pictures[next_++ % pictures.size()]);
  }
  // An error when the last picture written is not the expected one.
  virtual const char* Check() const = 0;

 protected:
  virtual void Decode(const Bytes& picture) = 0;

 private:
  size_t next_ = 0;
};

// libavcodec on one thread, giving the whole decoded frame, optionally
// converted by libswscale: to NV12, or to BGR24 (the bytes of RGB3).
// libswscale's colour arithmetic is its own, so its BGR24 is only checked
// to lie near the formula's.
class AvcodecDecoder final : public Decoder {
 public:
  AvcodecDecoder(const Expected& want, bool convert, Output output)
      : want_(want), convert_(convert), nv12_(output == Output::kNv12) {
    context_ = OpenDecoder();
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!convert_) return;
    const int w = want.width, h = want.height;
    sws_ = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, nv12_ ? AV_PIX_FMT_NV12 : AV_PIX_FMT_BGR24, SWS_POINT,
                          nullptr, nullptr, nullptr);
    out_ = PictureBuffer(nv12_ ? want.nv12.size() : want.rgb3.size());
    dst_[0] = out_.data();
    dst_[1] = nv12_ ? out_.data() + size_t(w) * h : nullptr;
    stride_[0] = nv12_ ? w : 3 * w;
    stride_[1] = nv12_ ? w : 0;
  }
  ~AvcodecDecoder() override {
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
  }
  const char* Check() const override {
    if (!convert_) return pictures_ ? nullptr : "no picture";
    const int difference = LargestDifference(out_.data(), out_.size(), nv12_ ? want_.nv12 : want_.rgb3);
    return difference < 0 || difference > (nv12_ ? 0 : 4) ? "wrong picture" : nullptr;
  }

 private:
  void Decode(const Bytes& picture) override {
    packet_->data = const_cast<uint8_t*>(picture.data());
    packet_->size = static_cast<int>(picture.size());
    avcodec_send_packet(context_, packet_);
    while (avcodec_receive_frame(context_, frame_) == 0) {
      if (convert_) sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst_, stride_);
      benchmark::DoNotOptimize(frame_->data[0][0]);
      ++pictures_;
      av_frame_unref(frame_);
    }
  }

  const Expected& want_;
  const bool convert_, nv12_;
  AVCodecContext* context_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  PictureBuffer out_;
  uint8_t* dst_[4] = {};
  int stride_[4] = {};
  int64_t pictures_ = 0;
};

// Tamrix's output must equal the expected picture byte for byte, laid out
// at the frame size it reports.
class TamrixDecoder final : public Decoder {
 public:
  TamrixDecoder(const Stream& stream, const Expected& want, Output output)
      : wanted_(output == Output::kNv12 ? want.nv12 : want.rgb3), want_(want), buffer_(wanted_.size()) {
    const XarnCodecParams params{0, 0x0002 /* hardware */, output == Output::kNv12 ? 3 : 5};
    if (XarnDECODE_Initiailize(&handle_, &params) != 1) handle_ = nullptr;
    frame_.width = static_cast<uint32_t>(stream.width), frame_.height = static_cast<uint32_t>(stream.height);
    frame_.output = buffer_.data();
  }
  ~TamrixDecoder() override {
    if (handle_) XarnDECODE_Uninit(handle_);
  }
  bool Open() const { return handle_ != nullptr; }
  const char* Check() const override {
    if (frame_.outWidth != uint32_t(want_.width) || frame_.outHeight != uint32_t(want_.height))
      return "not the frame size";
    return LargestDifference(buffer_.data(), buffer_.size(), wanted_) != 0 ? "wrong picture" : nullptr;
  }

 private:
  void Decode(const Bytes& picture) override {
    frame_.data = picture.data();
    frame_.length = static_cast<uint32_t>(picture.size());
    XarnDECODE_Process(handle_, &frame_);
    benchmark::DoNotOptimize(buffer_.data());
  }

  const Bytes& wanted_;
  const Expected& want_;
  PictureBuffer buffer_;
  void* handle_ = nullptr;
  XarnDecodeFrame frame_{};
};

// Counter names of the contenders.
const char* const kTamrix = "Tamrix";
const char* const kAvcodecSwscale = "avcodec+swscale";
const char* const kAvcodecAlone = "avcodec alone";

// Tamrix against libavcodec plus libswscale doing the same conversion, and,
// for NV12, libavcodec decoding alone, taking turns (bench/turns.h).
void DecodeInTurns(benchmark::State& state, Stream stream, Output output) {
  const Expected& want = ExpectedFor(stream, kTurnPictures);
  const std::vector<Bytes>& pictures = Pictures(stream, kTurnPictures);
  TamrixDecoder tamrix(stream, want, output);
  if (!tamrix.Open()) {
    state.SkipWithError("no decoder");
    return;
  }
  AvcodecDecoder baseline(want, true, output), alone(want, false, output);
  std::vector<Decoder*> decoders{&tamrix, &baseline};
  std::vector<dvr::bench::Contender> contenders{
      {kTamrix, [&] { tamrix.DecodeNext(pictures); }, kSlotPictures},
      {kAvcodecSwscale, [&] { baseline.DecodeNext(pictures); }, kSlotPictures}};
  if (output == Output::kNv12) {
    decoders.push_back(&alone);
    contenders.push_back({kAvcodecAlone, [&] { alone.DecodeNext(pictures); }, kSlotPictures});
  }
  dvr::bench::TakeTurns(state, contenders, kTurnPictures / kSlotPictures);  // one pass first, untimed
  for (const Decoder* decoder : decoders)
    if (const char* error = decoder->Check()) state.SkipWithError(error);
  state.SetItemsProcessed(state.iterations() * kSlotPictures * int64_t(contenders.size()));
}

// ---- runs as a caller makes them ----

// The processors the program was started on (by `taskset`, say), before
// the turns pinned it to one.
cpu_set_t g_startProcessors;

// The program free to run on the processors it was started on, as a
// caller's decoding thread is, while this lives.
class Unpinned {
 public:
  Unpinned() {
    pinned_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
    sched_setaffinity(0, sizeof g_startProcessors, &g_startProcessors);
  }
  ~Unpinned() {
    if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  Unpinned(const Unpinned&) = delete;
  Unpinned& operator=(const Unpinned&) = delete;

 private:
  cpu_set_t saved_{};
  bool pinned_ = false;
};

// What the calling thread has spent and met so far: CPU time, minor page
// faults (first touches of memory) and moves to another processor.
struct ThreadTally {
  double cpuNs = 0, faults = 0, migrations = 0;

  static ThreadTally Now() {
    ThreadTally t;
    t.cpuNs = dvr::bench::ThreadCpuNs();
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) == 0) t.faults = double(usage.ru_minflt);
    // The scheduler's count, where the kernel shows it.
    std::ifstream sched("/proc/thread-self/sched");
    for (std::string line; std::getline(sched, line);)
      if (line.rfind("se.nr_migrations", 0) == 0) t.migrations = std::atof(line.substr(line.find(':') + 1).c_str());
    return t;
  }
  ThreadTally& operator+=(const ThreadTally& o) {
    cpuNs += o.cpuNs, faults += o.faults, migrations += o.migrations;
    return *this;
  }
  ThreadTally operator-(const ThreadTally& o) const { return {cpuNs - o.cpuNs, faults - o.faults, migrations - o.migrations}; }
};

// Counter names of a run's figures besides each side's CPU time per picture.
std::string FaultsOf(const char* side) { return side + std::string(" faults"); }
std::string MigrationsOf(const char* side) { return side + std::string(" migrations"); }
const char* const kLoad = "load";
constexpr int kRuns = 7;

// One repetition is one run, as a caller makes it: each side opens its
// decoder and picture buffer, decodes the stream's 200 access units to
// NV12 and closes, the opening counted in its first turn and the closing
// after its last. The sides take turns of a second of video, the first
// side changing every turn and every run. Counters: each side's CPU time and page faults
// per picture and processor migrations per run, and the load average of
// the last minute when the runs began.
void DecodeRuns(benchmark::State& state, Stream stream) {
  const Unpinned unpinned;
  const Expected& want = ExpectedFor(stream, kStreamPictures);
  const std::vector<Bytes>& pictures = Pictures(stream);
  const char* const sides[2] = {kTamrix, kAvcodecSwscale};
  ThreadTally spent[2];
  double load = 0;
  getloadavg(&load, 1);
  static int64_t runs = 0;
  for (auto _ : state) {
    // As in a process of its own: memory the last run freed goes back to
    // the system, so each side's first touches are counted in its run.
    malloc_trim(0);
    std::optional<TamrixDecoder> tamrix;
    std::optional<AvcodecDecoder> baseline;
    Decoder* decoders[2] = {};
    const auto timed = [&](int side, const auto& work) {
      const ThreadTally before = ThreadTally::Now();
      work();
      spent[side] += ThreadTally::Now() - before;
    };
    // Who opens first takes the memory the system hands out first: that
    // changes from run to run too.
    const int first = static_cast<int>(runs++ % 2);
    for (int turn = 0; turn < kStreamPictures / kRunSlotPictures; ++turn)
      for (int k = 0; k < 2; ++k) {
        const int side = (first + turn + k) % 2;
        timed(side, [&] {
          if (turn == 0) decoders[side] = side == 0 ? static_cast<Decoder*>(&tamrix.emplace(stream, want, Output::kNv12))
                                                    : &baseline.emplace(want, true, Output::kNv12);
          if (side == 0 && !tamrix->Open()) return;
          decoders[side]->DecodeNext(pictures, kRunSlotPictures);
        });
      }
    if (!tamrix->Open()) {
      state.SkipWithError("no decoder");
      return;
    }
    for (const Decoder* decoder : decoders)
      if (const char* error = decoder->Check()) state.SkipWithError(error);
    timed(0, [&] { tamrix.reset(); });
    timed(1, [&] { baseline.reset(); });
  }
  const double pictureCount = double(state.iterations()) * kStreamPictures;
  for (int side = 0; side < 2; ++side) {
    state.counters[sides[side]] = spent[side].cpuNs / pictureCount;
    state.counters[FaultsOf(sides[side])] = spent[side].faults / pictureCount;
    state.counters[MigrationsOf(sides[side])] = spent[side].migrations / double(state.iterations());
  }
  state.counters[kLoad] = load;
  state.SetItemsProcessed(int64_t(pictureCount) * 2);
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

void PrintSpread(const char* label, const dvr::bench::Spread& s, const char* unit) {
  std::printf("%s %8.3f %s (%.3f .. %.3f)", label, s.median, unit, s.min, s.max);
}

dvr::bench::Spread Ms(dvr::bench::Spread ns) { return {ns.median / 1e6, ns.min / 1e6, ns.max / 1e6}; }

void PrintRuns(const dvr::bench::RepetitionCollector& collector) {
  const std::string first = std::string("Run/") + kStreams[0].name + "/Nv12";
  if (!collector.Has(first)) return;
  std::printf("\nrun ratio = Tamrix / libavcodec + libswscale, NV12 (goal: at most 1.05), by the CPU time of the\n"
              "decoding thread in runs of %d access units, unpinned, the two taking turns of %d access units\n"
              "within each run: per picture, median of the %zu runs (minimum .. maximum); the ratio is taken run\n"
              "by run; then page faults per picture and processor migrations per run, and the load when the\n"
              "runs began\n",
              kStreamPictures, kRunSlotPictures, collector.Values(first, kTamrix).size());
  for (const Stream& stream : kStreams) {
    const std::string name = std::string("Run/") + stream.name + "/Nv12";
    if (!collector.Has(name)) continue;
    std::printf("  %-9s Tamrix", stream.name);
    PrintSpread("", Ms(collector.Counter(name, kTamrix)), "ms");
    PrintSpread(" vs", Ms(collector.Counter(name, kAvcodecSwscale)), "ms");
    PrintSpread("  ratio", dvr::bench::RatioOf(collector, name, kTamrix, kAvcodecSwscale), "");
    std::printf("\n            faults %.1f vs %.1f a picture, migrations %.0f vs %.0f a run, load",
                collector.Counter(name, FaultsOf(kTamrix)).median,
                collector.Counter(name, FaultsOf(kAvcodecSwscale)).median,
                collector.Counter(name, MigrationsOf(kTamrix)).median,
                collector.Counter(name, MigrationsOf(kAvcodecSwscale)).median);
    PrintSpread("", collector.Counter(name, kLoad), "");
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  av_log_set_level(AV_LOG_QUIET);  // as the runtime does: no encoder statistics among the figures
  double startLoad[3] = {0, 0, 0};
  getloadavg(startLoad, 3);
  sched_getaffinity(0, sizeof g_startProcessors, &g_startProcessors);
  dvr::bench::PinAndDescribe("tamrix_bench");
  for (const Stream& stream : kStreams) {
    const std::string n = std::string("Decode/") + stream.name + "/";
    if (Pictures(stream).empty()) {
      std::fprintf(stderr, "no libx264: no %s stream to decode\n", stream.name);
      continue;
    }
    ExpectedFor(stream, kTurnPictures);
    ExpectedFor(stream, kStreamPictures);
    benchmark::RegisterBenchmark((std::string("Run/") + stream.name + "/Nv12").c_str(), DecodeRuns, stream)
        ->Iterations(1)
        ->Repetitions(kRuns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((n + "Nv12").c_str(), DecodeInTurns, stream, Output::kNv12)
        ->Iterations(kRounds)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((n + "Rgb3").c_str(), DecodeInTurns, stream, Output::kRgb3)
        ->Iterations(kRounds)
        ->Unit(benchmark::kMillisecond);
  }
  EncodeInput();
  benchmark::RegisterBenchmark("Encode/AvcodecAlone", EncodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Encode/TamrixAvc", EncodeTamrix)->Unit(benchmark::kMillisecond)->UseRealTime();
  dvr::bench::RepetitionCollector collector;
  dvr::bench::RunRepeated(argc, argv, 5, collector);

  PrintRuns(collector);
  std::printf("\nratio = Tamrix / libavcodec + libswscale doing the same conversion (goal: at most 1.05), by the\n"
              "CPU time of one thread, taking turns of %d pictures on one processor: per picture, median of the\n"
              "%zu repetitions (minimum .. maximum); the ratio is taken repetition by repetition\n",
              kSlotPictures, collector.Values(std::string("Decode/") + kStreams[0].name + "/Nv12", kTamrix).size());
  for (const Stream& stream : kStreams) {
    const std::string n = std::string("Decode/") + stream.name + "/";
    std::printf("%s: %zu access units, %.0f kbit/s at %d pictures a second\n", stream.name,
                Pictures(stream).size(), StreamKbps(stream), kCameraFps);
    for (const char* output : {"Nv12", "Rgb3"}) {
      const std::string name = n + output;
      if (!collector.Has(name)) continue;
      std::printf("  %-4s Tamrix", output);
      PrintSpread("", Ms(collector.Counter(name, kTamrix)), "ms");
      PrintSpread(" vs", Ms(collector.Counter(name, kAvcodecSwscale)), "ms");
      PrintSpread("  ratio", dvr::bench::RatioOf(collector, name, kTamrix, kAvcodecSwscale), "");
      std::printf("\n");
      const dvr::bench::Spread alone = collector.Counter(name, kAvcodecAlone);
      if (alone.median <= 0) continue;
      // What each costs beyond decoding, repetition by repetition.
      std::printf("       decoding alone");
      PrintSpread("", Ms(alone), "ms");
      for (const char* contender : {kTamrix, kAvcodecSwscale}) {
        const std::vector<double> with = collector.Values(name, contender);
        const std::vector<double> without = collector.Values(name, kAvcodecAlone);
        std::vector<double> beyond;
        for (size_t k = 0; k < with.size() && k < without.size(); ++k) beyond.push_back(with[k] - without[k]);
        std::printf(";  %s beyond it", contender);
        PrintSpread("", Ms(dvr::bench::SpreadOf(beyond)), "ms");
      }
      std::printf("\n");
    }
  }
  std::printf("\noverhead = Tamrix / libavcodec alone - 1 (goal: within 15 %%), CPU of all threads\n");
  const dvr::bench::Spread ours = collector.Counter("Encode/TamrixAvc", "cpu_ms");
  const dvr::bench::Spread alone = collector.Counter("Encode/AvcodecAlone", "cpu_ms");
  if (ours.median > 0 && alone.median > 0) {
    std::printf("%-20s", "Encode/TamrixAvc");
    PrintSpread("", ours, "ms");
    PrintSpread(" vs", alone, "ms");
    std::printf("   overhead %+6.1f %%\n", (ours.median / alone.median - 1) * 100);
  }
  double endLoad[3] = {0, 0, 0};
  getloadavg(endLoad, 3);
  std::printf("\nload average (1, 5, 15 minutes): %.1f %.1f %.1f at the start, %.1f %.1f %.1f at the end, on %d processors\n",
              startLoad[0], startLoad[1], startLoad[2], endLoad[0], endLoad[1], endLoad[2], CPU_COUNT(&g_startProcessors));
  benchmark::Shutdown();
  return 0;
}
