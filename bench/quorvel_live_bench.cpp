// Sixteen live channels through ZOziROR: the recorder simulator, run as its
// own process, pushes a 704 x 480 H.264 stream at 30 frames per second to
// sixteen sites (one connection each, camera 0 bound to one channel slot
// each); the general callback counts the pictures. Reports the pictures
// delivered per second and their share of those sent, the client's CPU time
// per picture (user and system apart), and the latency from the simulator's
// send to the callback (median, 99th percentile). In the same run,
// libavcodec decodes and converts the same stream to BGR alone, once with
// one context, once with sixteen taking the frames in turn in a tight loop,
// and once on sixteen threads paced at 30 frames per second as the sessions
// are, for CPU per frame to compare with; the client's counters give its
// ratio to the tight loop and to the paced threads.
//
// The simulator runs apart so that the process's CPU time is the client's
// alone: in the same process its sending thread, and the kernel's work for
// both ends of the loopback connections, would be counted against the
// client. Its send times come back over its output; the steady clock is
// system-wide, so they compare with the callback's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/live_bench_support.h"
#include "netclient/include/ZOziROR.h"
#include "outside/yarvik/av_video.h"
#include "platform/mfc/wnd.h"
#include "platform/ui/queue/pump.h"
#include "tools/recorder-sim/live_push.h"

namespace {

using namespace live_bench;

constexpr int kWidth = 704, kHeight = 480, kFrames = 300, kChannels = 16, kGop = 30;
constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 30);

recorder_sim::LiveStream StreamSettings() {
  recorder_sim::LiveStream s;
  s.width = kWidth;
  s.height = kHeight;
  s.frames = kFrames;
  s.fps = 30;
  s.gop = kGop;
  return s;
}

const std::vector<std::vector<BYTE>>& Stream() {
  static const std::vector<std::vector<BYTE>> frames = recorder_sim::LiveStreamPictures(StreamSettings());
  return frames;
}

// From the libavcodec runs, for the comparison in the client's run.
double g_libavCpuPerFrame16 = 0;  // CPU per frame, sixteen contexts
double g_libavWallPerFrame1 = 0;  // wall time per frame, one context (the decode's own latency)
double g_libavCpuPerFramePaced = 0;  // CPU per frame, sixteen paced threads

// Decodes and converts the stream with `decoders` contexts taking each
// frame in turn, as sixteen channels interleave (arg 1: one stream alone).
void BM_LibavcodecDecodeAndConvert(benchmark::State& state) {
  const auto& frames = Stream();
  const int decoders = static_cast<int>(state.range(0));
  std::vector<BYTE> bgr(kWidth * kHeight * 3);
  Cpu cpu;
  double wall = 0;
  std::int64_t decoded = 0;
  for (auto _ : state) {
    Cpu start = ProcessCpu();
    Clock::time_point began = Clock::now();
    std::vector<avvideo::Decoder> d(static_cast<std::size_t>(decoders));
    for (auto& one : d) one.Open(avvideo::Codec::kH264, kWidth, kHeight);
    for (const auto& f : frames) {
      for (auto& one : d) {
        int w, h;
        if (one.Decode(f.data(), static_cast<int>(f.size()), &w, &h) && one.WriteBgr(bgr.data(), bgr.size()))
          ++decoded;
      }
    }
    Cpu used = ProcessCpu() - start;
    cpu.user += used.user;
    cpu.system += used.system;
    wall += std::chrono::duration<double>(Clock::now() - began).count();
  }
  double n = static_cast<double>(std::max<std::int64_t>(decoded, 1));
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
  state.counters["cpu_us_per_frame"] = cpu.total() * 1e6 / n;
  state.counters["user_us_per_frame"] = cpu.user * 1e6 / n;
  state.counters["sys_us_per_frame"] = cpu.system * 1e6 / n;
  if (decoders == 1) g_libavWallPerFrame1 = wall / n;
  if (decoders == kChannels) g_libavCpuPerFrame16 = cpu.total() / n;
}

// The client's conditions without the client: sixteen threads, each with
// its own context, decode and convert the stream paced at 30 frames per
// second, as the sixteen sessions do. Waking every frame with caches that
// the other threads used meanwhile costs CPU that a tight loop over one
// stream does not pay; this is the reference the client's CPU per picture
// is held against.
void BM_LibavcodecSixteenPacedThreads(benchmark::State& state) {
  const auto& frames = Stream();
  Cpu cpu;
  std::atomic<std::int64_t> decoded{0};
  for (auto _ : state) {
    Cpu start = ProcessCpu();
    Clock::time_point begin = Clock::now() + std::chrono::milliseconds(20);
    std::vector<std::thread> threads;
    for (int t = 0; t < kChannels; ++t)
      threads.emplace_back([&] {
        avvideo::Decoder d;
        d.Open(avvideo::Codec::kH264, kWidth, kHeight);
        std::vector<BYTE> bgr(kWidth * kHeight * 3);
        for (std::size_t i = 0; i < frames.size(); ++i) {
          std::this_thread::sleep_until(begin + static_cast<long>(i) * kFrameInterval);
          int w, h;
          const auto& f = frames[i];
          if (d.Decode(f.data(), static_cast<int>(f.size()), &w, &h) && d.WriteBgr(bgr.data(), bgr.size())) ++decoded;
        }
      });
    for (auto& t : threads) t.join();
    Cpu used = ProcessCpu() - start;
    cpu.user += used.user;
    cpu.system += used.system;
  }
  double n = static_cast<double>(std::max<std::int64_t>(decoded.load(), 1));
  state.counters["cpu_us_per_frame"] = cpu.total() * 1e6 / n;
  state.counters["user_us_per_frame"] = cpu.user * 1e6 / n;
  state.counters["sys_us_per_frame"] = cpu.system * 1e6 / n;
  g_libavCpuPerFramePaced = cpu.total() / n;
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

void BM_QuorvelSixteenLiveChannels(benchmark::State& state) {
  SimProcess sim;
  const recorder_sim::LiveStream settings = StreamSettings();
  if (!sim.Start(RECORDER_SIM_PATH,
                 {"--live-h264", std::to_string(settings.width) + "x" + std::to_string(settings.height),
                  "--live-frames", std::to_string(settings.frames), "--live-fps", std::to_string(settings.fps),
                  "--live-gop", std::to_string(settings.gop)})) {
    state.SkipWithError("recorder-sim did not start");
    return;
  }
  std::size_t bytes = 0;
  for (const auto& f : Stream()) bytes += f.size();
  if (sim.StreamFrames() != Stream().size() || sim.StreamBytes() != bytes) {
    state.SkipWithError("recorder-sim encoded another stream than libavcodec decodes");
    return;
  }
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
      int site = client.AddSiteInfoEx(name.c_str(), "127.0.0.1", "admin", "admin", 0, sim.Port("live"),
                                      sim.Port("tools"), sim.Port("sound"), sim.Port("setup"), sim.Port("live2"));
      client.SetChannelInfo(static_cast<unsigned>(s), static_cast<unsigned>(site), 0);
      client.StartChannel(s, nullptr, nullptr, 1);
    }
    if (!PumpUntil([&] { return arrivals.logins.load() >= kChannels; }, std::chrono::seconds(20), 2)) {
      state.SkipWithError("not every site logged in");
      break;
    }
    dvr::PumpFor(300);  // the tools sessions the logins open settle

    Cpu cpuStart = ProcessCpu();
    Clock::time_point start = Clock::now();
    if (!sim.Push()) {
      state.SkipWithError("recorder-sim did not take the push");
      break;
    }
    auto delivered = [&] {
      int n = 0;
      for (auto& c : arrivals.count) n += std::min(c.load(), kFrames);
      return n;
    };
    PumpUntil([&] { return delivered() >= kFrames * kChannels; }, std::chrono::seconds(10 + kFrames / 30), 50);
    Cpu cpu = ProcessCpu() - cpuStart;
    double simCpu = 0;
    std::vector<Clock::time_point> sent = sim.SendTimes(&simCpu);
    if (sent.size() != static_cast<std::size_t>(kFrames)) {
      state.SkipWithError("recorder-sim did not report every send");
      break;
    }
    start = std::min(start, sent.front());
    Clock::time_point last = start;
    std::vector<double> latency;
    for (int s = 0; s < kChannels; ++s)
      for (int k = 0; k < std::min(arrivals.count[s].load(), kFrames); ++k) {
        Clock::time_point at = arrivals.at[s][static_cast<std::size_t>(k)];
        last = std::max(last, at);
        latency.push_back(std::chrono::duration<double, std::milli>(at - sent[static_cast<std::size_t>(k)]).count());
      }
    double seconds = std::chrono::duration<double>(last - start).count();
    int n = delivered();
    double perPicture = 1e6 / std::max(n, 1);
    state.counters["pictures_per_s"] = n / seconds;
    state.counters["delivered_share"] = static_cast<double>(n) / (kFrames * kChannels);
    state.counters["cpu_us_per_picture"] = cpu.total() * perPicture;
    state.counters["user_us_per_picture"] = cpu.user * perPicture;
    state.counters["sys_us_per_picture"] = cpu.system * perPicture;
    state.counters["sim_cpu_us_per_picture"] = simCpu * perPicture;
    if (g_libavCpuPerFramePaced > 0)
      state.counters["cpu_vs_libavcodec_paced"] = cpu.total() / std::max(n, 1) / g_libavCpuPerFramePaced;
    if (g_libavCpuPerFrame16 > 0) state.counters["cpu_vs_libavcodec16"] = cpu.total() / std::max(n, 1) / g_libavCpuPerFrame16;
    double median = Percentile(latency, 0.5);
    state.counters["latency_median_ms"] = median;
    state.counters["latency_p99_ms"] = Percentile(latency, 0.99);
    if (g_libavWallPerFrame1 > 0) state.counters["latency_median_beyond_decode_ms"] = median - g_libavWallPerFrame1 * 1e3;
    client.Uninitialize();
    g_arrivals = nullptr;
    owner.DestroyWindow();
  }
}

BENCHMARK(BM_LibavcodecDecodeAndConvert)->Arg(1)->Arg(kChannels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LibavcodecSixteenPacedThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QuorvelSixteenLiveChannels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return live_bench::RunHeadless(argc, argv); }
