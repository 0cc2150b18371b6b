// A 30-second 704 x 480 H.264 stream at 30 frames per second through the
// decoder bank: sent by the recorder simulator over loopback to 1 to 16
// live sessions at once (each its own site, camera 0), against libavcodec
// + libswscale decoding the same stream alone in the same run. Reports
// frames per second and process CPU time per frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "netclient/assembly/frame_assembly.h"
#include "netclient/session/live_session.h"
#include "netclient/testing/started_site_host.h"
#include "outside/yarvik/av_video.h"
#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

constexpr int kWidth = 704, kHeight = 480, kFrames = 900;

// The stream: libx264 through libavcodec when present, else the D1 fixture
// repeated (each repetition starts with its IDR picture).
const std::vector<std::vector<BYTE>>& Stream() {
  static const std::vector<std::vector<BYTE>> frames = [] {
    auto f = recorder_sim::EncodeH264(kWidth, kHeight, kFrames, 30);
    if (f.size() == static_cast<std::size_t>(kFrames)) return f;
    auto d1 = recorder_sim::SplitAccessUnits(
        recorder_sim::ReadWholeFile(std::string(QUORVEL_H264_TESTDATA) + "/d1_704x480.h264"));
    f.clear();
    while (f.size() < static_cast<std::size_t>(kFrames)) f.push_back(d1[f.size() % d1.size()]);
    return f;
  }();
  return frames;
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Report(benchmark::State& state, double cpu, std::int64_t frames) {
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(frames);
}

void BM_LibavcodecAlone(benchmark::State& state) {
  const auto& frames = Stream();
  std::vector<BYTE> bgr(kWidth * kHeight * 3);
  double cpu = 0;
  std::int64_t decoded = 0;
  for (auto _ : state) {
    double start = ProcessCpuSeconds();
    avvideo::Decoder d;
    d.Open(avvideo::Codec::kH264, kWidth, kHeight);
    for (const auto& f : frames) {
      int w, h;
      if (d.Decode(f.data(), static_cast<int>(f.size()), &w, &h) && d.WriteBgr(bgr.data(), bgr.size())) ++decoded;
    }
    cpu += ProcessCpuSeconds() - start;
  }
  Report(state, cpu, decoded);
}

// Counts pictures; every other service answers as a started site would.
class CountingHost : public quorvel::testing::StartedSiteHost {
 public:
  bool IsCameraStarted(int, int camera) const override { return camera == 0; }
  void General(int, const quorvel::CallbackArgs& a) override {
    if (a.code != 0 && a.code != 114) return;
    std::lock_guard lock(m_lock);
    (a.code == 0 ? m_pictures : m_logins)++;
    m_changed.notify_all();
  }

  void WaitPictures(std::int64_t n) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_pictures >= n; });
  }
  void WaitLogins(std::int64_t n) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_logins >= n; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::int64_t m_pictures = 0, m_logins = 0;
};

void BM_BankOverLoopback(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  const auto& frames = Stream();
  recorder_sim::LiveStream stream;  // camera 0, a key picture every 30 frames
  stream.width = kWidth;
  stream.height = kHeight;
  std::vector<BYTE> wire;
  for (const auto& m : recorder_sim::LiveStreamFrames(stream, frames)) wire.insert(wire.end(), m.begin(), m.end());
  recorder_sim::RecorderSim sim;
  sim.Start();
  CountingHost host;
  quorvel::CDecoderBank bank;
  std::vector<std::unique_ptr<quorvel::CFrameAssembly>> assemblies;
  std::vector<std::unique_ptr<CLiveSession>> live;
  for (int s = 0; s < sessions; ++s) {
    assemblies.push_back(std::make_unique<quorvel::CFrameAssembly>(&bank, &host));
    live.push_back(std::make_unique<CLiveSession>(nullptr, &host, assemblies.back().get(), kSessionLive, s));
    live.back()->Open("127.0.0.1", sim.port(recorder_sim::Port::kLive), FALSE);
  }
  host.WaitLogins(sessions);
  double cpu = 0;
  std::int64_t expected = 0;
  for (auto _ : state) {
    double start = ProcessCpuSeconds();
    expected += static_cast<std::int64_t>(frames.size()) * sessions;
    sim.SendRaw(recorder_sim::Port::kLive, wire);
    host.WaitPictures(expected);
    cpu += ProcessCpuSeconds() - start;
  }
  Report(state, cpu, expected);
  for (auto& l : live) l->Stop();
}

BENCHMARK(BM_LibavcodecAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BankOverLoopback)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
