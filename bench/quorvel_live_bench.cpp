// Sixteen live channels through ZOziROR: the recorder simulator pushes a
// 704 x 480 H.264 stream at 30 frames per second to sixteen sites (one
// connection each, camera 0 bound to one channel slot each); the general
// callback counts the pictures. Reports the pictures delivered per second
// and their share of those sent, process CPU time per picture, and the
// latency from the simulator's send to the callback (median, 99th
// percentile). In the same run, libavcodec decodes and converts the same
// stream to BGR alone, once with one context and once with sixteen taking
// the frames in turn, for CPU per frame to compare with.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "netclient/include/ZOziROR.h"
#include "netclient/protocol/frame_layouts.h"
#include "outside/yarvik/av_video.h"
#include "platform/mfc/wnd.h"
#include "platform/ui/pump.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 704, kHeight = 480, kFrames = 300, kChannels = 16, kGop = 30;
constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 30);

const std::vector<std::vector<BYTE>>& Stream() {
  static const std::vector<std::vector<BYTE>> frames = recorder_sim::EncodeH264(kWidth, kHeight, kFrames, kGop);
  return frames;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Decodes and converts the stream with `decoders` contexts taking each
// frame in turn, as sixteen channels interleave (arg 1: one stream alone).
void BM_LibavcodecDecodeAndConvert(benchmark::State& state) {
  const auto& frames = Stream();
  const int decoders = static_cast<int>(state.range(0));
  std::vector<BYTE> bgr(kWidth * kHeight * 3);
  double cpu = 0;
  std::int64_t decoded = 0;
  for (auto _ : state) {
    double start = ProcessCpuSeconds();
    std::vector<avvideo::Decoder> d(static_cast<std::size_t>(decoders));
    for (auto& one : d) one.Open(avvideo::Codec::kH264, kWidth, kHeight);
    for (const auto& f : frames) {
      for (auto& one : d) {
        int w, h;
        if (one.Decode(f.data(), static_cast<int>(f.size()), &w, &h) && one.WriteBgr(bgr.data(), bgr.size()))
          ++decoded;
      }
    }
    cpu += ProcessCpuSeconds() - start;
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
  state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(decoded);
}

// What the callbacks see: per site, the time each picture arrived.
struct Arrivals {
  std::atomic<int> logins{0};
  std::atomic<int> count[kChannels] = {};
  std::vector<Clock::time_point> at[kChannels];
};
Arrivals* g_arrivals = nullptr;

void OnGeneral(CWnd*, int site, int code, int, int, int, int, unsigned char*, unsigned long, void*, unsigned char*) {
  Clock::time_point now = Clock::now();
  if (site < 0 || site >= kChannels) return;
  if (code == 114) ++g_arrivals->logins;
  if (code != 0) return;
  int k = g_arrivals->count[site].fetch_add(1);
  if (k < kFrames) g_arrivals->at[site][static_cast<std::size_t>(k)] = now;
}

// The "IR" frames of the stream, as the simulator pushes them.
std::vector<std::vector<BYTE>> WireFrames() {
  std::vector<std::vector<BYTE>> wire;
  const auto& frames = Stream();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    quorvel::PictureHeader h;
    h.year = 2024;
    h.month = 5;
    h.day = 17;
    h.camera = 0;
    h.codec = 10;
    h.frame_kind = i % kGop == 0 ? 'I' : 'P';
    h.picture_flag = 1;
    h.width = kWidth;
    h.height = kHeight;
    wire.push_back(recorder_sim::AssemblyFrame("IR", h, frames[i]));
  }
  return wire;
}

bool PumpUntil(const std::function<bool()>& done, Clock::duration limit) {
  Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    dvr::PumpFor(2);
  }
  return true;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void BM_QuorvelSixteenLiveChannels(benchmark::State& state) {
  auto wire = WireFrames();
  recorder_sim::RecorderSim sim;
  if (!sim.Start()) {
    state.SkipWithError("simulator did not start");
    return;
  }
  using recorder_sim::Port;
  for (auto _ : state) {
    Arrivals arrivals;
    for (auto& a : arrivals.at) a.resize(kFrames);
    g_arrivals = &arrivals;
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "bench", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                   HWND(), HMENU(), nullptr);
    ZOziROR client;
    client.Initialize(&owner);
    client.SetGeneralProc(&OnGeneral);
    for (int s = 0; s < kChannels; ++s) {
      std::string name = "dvr" + std::to_string(s);
      int site = client.AddSiteInfoEx(name.c_str(), "127.0.0.1", "admin", "admin", 0, sim.port(Port::kLive),
                                      sim.port(Port::kTools), sim.port(Port::kSound), sim.port(Port::kSetup),
                                      sim.port(Port::kLive2));
      client.SetChannelInfo(static_cast<unsigned>(s), static_cast<unsigned>(site), 0);
      client.StartChannel(s, nullptr, nullptr, 1);
    }
    if (!PumpUntil([&] { return arrivals.logins.load() >= kChannels; }, std::chrono::seconds(20))) {
      state.SkipWithError("not every site logged in");
      break;
    }
    dvr::PumpFor(300);  // the tools sessions the logins open settle

    std::vector<Clock::time_point> sent(kFrames);
    double cpuStart = ProcessCpuSeconds();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      Clock::time_point due = start + i * kFrameInterval;
      while (Clock::now() < due) dvr::PumpFor(1);
      sent[static_cast<std::size_t>(i)] = Clock::now();
      sim.SendRaw(Port::kLive, wire[static_cast<std::size_t>(i)]);
    }
    auto delivered = [&] {
      int n = 0;
      for (auto& c : arrivals.count) n += std::min(c.load(), kFrames);
      return n;
    };
    PumpUntil([&] { return delivered() >= kFrames * kChannels; }, std::chrono::seconds(10));
    Clock::time_point last = start;
    for (int s = 0; s < kChannels; ++s)
      for (int k = 0; k < std::min(arrivals.count[s].load(), kFrames); ++k)
        last = std::max(last, arrivals.at[s][static_cast<std::size_t>(k)]);
    double cpu = ProcessCpuSeconds() - cpuStart;
    double seconds = std::chrono::duration<double>(last - start).count();

    std::vector<double> latency;
    for (int s = 0; s < kChannels; ++s)
      for (int k = 0; k < std::min(arrivals.count[s].load(), kFrames); ++k)
        latency.push_back(std::chrono::duration<double, std::milli>(arrivals.at[s][static_cast<std::size_t>(k)] -
                                                                    sent[static_cast<std::size_t>(k)])
                              .count());
    int n = delivered();
    state.counters["pictures_per_s"] = n / seconds;
    state.counters["delivered_share"] = static_cast<double>(n) / (kFrames * kChannels);
    state.counters["cpu_us_per_picture"] = cpu * 1e6 / std::max(n, 1);
    state.counters["latency_median_ms"] = Percentile(latency, 0.5);
    state.counters["latency_p99_ms"] = Percentile(latency, 0.99);
    client.Uninitialize();
    g_arrivals = nullptr;
    owner.DestroyWindow();
  }
}

BENCHMARK(BM_LibavcodecDecodeAndConvert)->Arg(1)->Arg(kChannels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QuorvelSixteenLiveChannels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/dvr-bench-XXXXXX";
  const char* root = ::mkdtemp(pattern);
  if (!root) return 1;
  ::setenv("DVR_ROOT", root, 1);
  ::setenv("DVR_DISPLAY", "headless", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
