// Live tiles through the whole viewer path in one process: the connection
// manager (CLiveViewWnd) with its 36 tiles in a headless parent of the main
// window's size, fed by recorder simulators that run as processes of their
// own (so that their sending, and the kernel's work for it, is not counted
// here). Each picture is decoded in Quorvel/Velbin, and on the client's
// thread kept by its tile and converted once to the tile's size; the tile
// takes it over by an exchange of buffers, and the window thread paints
// every tile with a new picture in one round, without the client's thread
// waiting for the paint.
//   16 tiles: one simulator, 16 cameras of 704 x 480 at 30 frames a second
//   36 tiles: two simulators, 18 cameras each of 352 x 240 at 30 frames a
//             second, in a two-site profile written through the profile store
// Each run first shows every stream once, unmeasured (the warm-up: memory
// the viewer keeps from picture to picture is taken and touched then), and
// measures a second showing of the same streams: the steady state of a
// viewer left running. Per layout: pictures shown per second; the viewer's
// CPU time per picture (user and system apart) and per second; page faults
// per picture; the window thread's share of it (it paints and does little
// else); the latency from the simulator's send to
// the end of the paint that handed the picture to the display (median,
// 99th percentile); pictures sent, decoded and shown, counted exactly (a
// picture painted twice is shown once; one replaced by a newer before its
// paint is not shown). Each runs several times; the summary lines give
// every figure's minimum, median and maximum over the runs. Right before
// and right after each measured phase libavcodec alone decodes the same
// streams, one single-threaded context per stream in a tight loop, on the
// same core: the CPU per picture the viewer is held against in that run
// (warmed up alike: every stream decoded once before the first turn).
// After them one more turn decodes the pictures at the pace they arrive
// (every stream at its frame rate, the core idle in between, as the
// viewer's is): decoding costs more per picture that way, the caches and
// the processor's state being cold after each pause, and the viewer pays
// that too. cpu_vs_paced_decode holds the viewer against it, beside
// cpu_vs_decode.
//
// The benchmark runs on one core (DVR_BENCH_CORE, default the last one it
// may use) and its simulators on the others, so they never take the
// viewer's core.
//
// The simulators push on a "push" line (their --live-h264 mode) and report
// each step's send time on the steady clock, which is system-wide, so it
// compares with the paint times taken here. A tile numbers its pictures:
// the measured phase's picture k of a camera (counted on from the tile's
// last number in the warm-up) is paired with step k.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/live_bench_support.h"
#include "bench/lyskor_bench_profile.h"
#include "outside/vizedod/ordinals.h"
#include "outside/yarvik/av_video.h"
#include "platform/mfc.h"
#include "tools/recorder-sim/media_encode.h"
#include "viewer/links/program_folder.h"
#include "viewer/live/live_view_client.h"
#include "viewer/live/live_view_wnd.h"
#include "viewer/live/video_tile_wnd.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_text.h"

namespace {

using namespace live_bench;

constexpr int kFrames = 150, kGop = 30, kFps = 30;

struct Layout {
  int split, simulators, cameras, width, height;
  int streams() const { return simulators * cameras; }
};
constexpr Layout kLayouts[] = {{16, 1, 16, 704, 480}, {36, 2, 18, 352, 240}};
const Layout& LayoutOf(int split) { return split == 16 ? kLayouts[0] : kLayouts[1]; }

// The coded pictures of camera c at the layout's size, as each simulator
// encodes them (same encoder, same settings, one thread: the same bytes).
const std::vector<std::vector<std::vector<BYTE>>>& Streams(const Layout& l) {
  static std::map<int, std::vector<std::vector<std::vector<BYTE>>>> cache;
  auto& streams = cache[l.split];
  if (streams.empty()) {
    streams.resize(static_cast<std::size_t>(l.cameras));
    std::vector<std::thread> encoders;
    for (int c = 0; c < l.cameras; ++c)
      encoders.emplace_back([&, c] {
        streams[static_cast<std::size_t>(c)] = recorder_sim::EncodeH264(l.width, l.height, kFrames, kGop, c);
      });
    for (auto& e : encoders) e.join();
  }
  return streams;
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// This thread's CPU time so far, user and system.
Cpu ThisThreadCpu() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {seconds(u.ru_utime), seconds(u.ru_stime), static_cast<double>(u.ru_minflt)};
}

// libavcodec alone on the layout's streams: every stream (a simulator's
// cameras, once per simulator) with a single-threaded context of its own,
// picture i of every stream in turn. Its turns run in the viewer's
// benchmark right before and after each measured phase, on the same core,
// so that what the machine's load and clock do to one falls on the other
// too, and the ratio of one repetition compares with that of the next.
// The contexts stay open from turn to turn; each turn starts every stream
// again at its key frame.
class DecodeAlone {
 public:
  explicit DecodeAlone(const Layout& l) : m_layout(l), m_decoders(static_cast<std::size_t>(l.streams())) {
    for (auto& d : m_decoders) d.Open(avvideo::Codec::kH264, l.width, l.height);
    Turn();  // warmed up as the viewer is: frame pools taken and touched
  }
  // One pass over every stream: this thread's CPU time and the pictures
  // that came out. `paced`: each picture waits for its time, the streams'
  // pictures spread evenly over each frame interval.
  Cpu Turn(int* decoded = nullptr, bool paced = false) {
    const auto& streams = Streams(m_layout);
    const auto interval = std::chrono::nanoseconds(1'000'000'000 / (kFps * m_layout.streams()));
    const Clock::time_point begin = Clock::now();
    int n = 0, k = 0;
    const Cpu start = ThisThreadCpu();
    for (int i = 0; i < kFrames; ++i)
      for (int s = 0; s < m_layout.streams(); ++s, ++k) {
        if (paced) std::this_thread::sleep_until(begin + interval * k);
        const auto& f = streams[static_cast<std::size_t>(s % m_layout.cameras)][static_cast<std::size_t>(i)];
        int w, h;
        if (m_decoders[static_cast<std::size_t>(s)].Decode(f.data(), static_cast<int>(f.size()), &w, &h)) ++n;
      }
    if (decoded) *decoded = n;
    return ThisThreadCpu() - start;
  }

 private:
  const Layout& m_layout;
  std::vector<avvideo::Decoder> m_decoders;
};

DecodeAlone& DecodeAloneOf(const Layout& l) {
  static std::map<int, std::unique_ptr<DecodeAlone>> alone;
  auto& one = alone[l.split];
  if (!one) one = std::make_unique<DecodeAlone>(l);
  return *one;
}

// Each camera's pictures decoded (the live view's general callback got
// one) and shown (a tile's paint handed it to the display), with when.
struct Paints {
  std::atomic<unsigned> loggedIn{0};  // a bit per site
  std::vector<std::atomic<int>> decoded, shown;
  std::vector<std::vector<Clock::time_point>> at;
  std::atomic<Clock::rep> lastDecoded{0};
  int cameras = 0;
  // Per stream: the tile's number of the last picture before this phase
  // (a tile numbers its pictures from 1 over its whole life).
  std::vector<unsigned> before;
  Paints(const Layout& l, std::vector<unsigned> numbered)
      : decoded(static_cast<std::size_t>(l.streams())), shown(static_cast<std::size_t>(l.streams())),
        cameras(l.cameras), before(std::move(numbered)) {
    at.assign(static_cast<std::size_t>(l.streams()), std::vector<Clock::time_point>(kFrames));
    before.resize(static_cast<std::size_t>(l.streams()));
  }
  static int Sum(const std::vector<std::atomic<int>>& v) {
    int n = 0;
    for (const auto& c : v) n += c.load();
    return n;
  }
  // Pictures beyond a camera's sent count are counted too: more decoded or
  // shown than sent is a fault the benchmark must show, not hide.
  int Decoded() const { return Sum(decoded); }
  int Shown() const { return Sum(shown); }
  // The tiles' picture numbers at the end of this phase.
  std::vector<unsigned> Numbered() const {
    std::vector<unsigned> n(before);
    for (std::size_t s = 0; s < n.size(); ++s) n[s] += static_cast<unsigned>(decoded[s].load());
    return n;
  }
};
std::atomic<Paints*> g_paints{nullptr};
GENERALPROCEX2 g_viewGeneral = nullptr;

void TimedGeneral(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                  unsigned char* data, unsigned long length, unsigned char* frameTime, unsigned long unused,
                  void* textRecord, unsigned char* textData, unsigned char* frame, unsigned long frameLength,
                  int codecValue, int keyFrame) {
  g_viewGeneral(owner, site, code, channel, camera, width, height, data, length, frameTime, unused, textRecord,
                textData, frame, frameLength, codecValue, keyFrame);
  Paints* p = g_paints;
  if (!p) return;
  if (code == QST_LOGIN_ACCEPTED && site >= 0 && site < 32) p->loggedIn |= 1u << site;
  if ((code != QST_PICTURE && code != QST_PICTURE_PLANES) || !data || camera < 0 || camera >= p->cameras) return;
  const std::size_t stream = static_cast<std::size_t>(site * p->cameras + camera);
  if (stream >= p->decoded.size()) return;
  p->decoded[stream].fetch_add(1);
  p->lastDecoded = Clock::now().time_since_epoch().count();
}

// Tile p shows stream p; its pictures are numbered from 1.
void Presented(int tile, unsigned picture) {
  Paints* p = g_paints;
  if (!p || tile < 0 || static_cast<std::size_t>(tile) >= p->shown.size()) return;
  const std::size_t stream = static_cast<std::size_t>(tile);
  if (picture <= p->before[stream]) return;  // one of the warm-up's, painted late
  picture -= p->before[stream];
  p->shown[stream].fetch_add(1);
  if (picture <= static_cast<unsigned>(kFrames)) p->at[stream][picture - 1] = Clock::now();
}

// The library's client with the live view's general callback wrapped by
// TimedGeneral; everything else passes through.
class TimedClient : public CLiveViewClient {
 public:
  void Initialize(CWnd* owner) override { m_c->Initialize(owner); }
  void Uninitialize() override { m_c->Uninitialize(); }
  void SetGeneralProcEx2(GENERALPROCEX2 proc) override {
    g_viewGeneral = proc;
    m_c->SetGeneralProcEx2(proc ? &TimedGeneral : nullptr);
  }
  void SetLivePlanes(int on) override { m_c->SetLivePlanes(on); }
  void SetToolsProc(TOOLSPROC proc) override { m_c->SetToolsProc(proc); }
  void SetSoundProc(SOUNDPROC proc) override { m_c->SetSoundProc(proc); }
  void SetEventProc2(EVENTPROC2 proc) override { m_c->SetEventProc2(proc); }
  void SetEventProc3(EVENTPROC3 proc) override { m_c->SetEventProc3(proc); }
  void SetSetupProc(SETUPPROC proc) override { m_c->SetSetupProc(proc); }
  int SetSecurity(int number) override { return m_c->SetSecurity(number); }
  int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned p1, unsigned p2, unsigned p3, unsigned p4, unsigned p7) override {
    return m_c->AddSiteInfoEx(name, address, user, password, connectType, p1, p2, p3, p4, p7);
  }
  int SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) override {
    return m_c->SetLiveTimeOut(site, on, minutes, seconds);
  }
  int SetNetOption(unsigned site, int option, int value) override { return m_c->SetNetOption(site, option, value); }
  int SetChannelInfo(unsigned channel, unsigned site, int camera) override {
    return m_c->SetChannelInfo(channel, site, camera);
  }
  void SetTextOverlayMode(int channel, int on) override { m_c->SetTextOverlayMode(channel, on); }
  int StartChannel(int channel, const char* user, const char* password, int stream) override {
    return m_c->StartChannel(channel, user, password, stream);
  }
  void StopChannel(int channel, int closeSite) override { m_c->StopChannel(channel, closeSite); }
  int RequestNextImageEx(unsigned site, int pacing1, int pacing2) override {
    return m_c->RequestNextImageEx(site, pacing1, pacing2);
  }
  int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) override {
    return m_c->RequestChangeFastOnOffCamera(site, mask);
  }
  int SetDivisionMultiCodec(unsigned site, int division) override { return m_c->SetDivisionMultiCodec(site, division); }
  int GetBoardType(unsigned site) override { return m_c->GetBoardType(site); }
  int GetUserAuthority(unsigned site, unsigned right) override { return m_c->GetUserAuthority(site, right); }
  const char* GetCameraName(int channel) override { return m_c->GetCameraName(channel); }
  int RequestPtzCommand(int channel, unsigned command, int value, int preset) override {
    return m_c->RequestPtzCommand(channel, command, value, preset);
  }
  int RequestImageInfo(int channel, _tagCOLORHEADER* colour) override { return m_c->RequestImageInfo(channel, colour); }
  int RequestRelayInfo(int channel, int relay, int value) override { return m_c->RequestRelayInfo(channel, relay, value); }
  int SetSoundMode(int channel, int mode, unsigned target, unsigned bits) override {
    return m_c->SetSoundMode(channel, mode, target, bits);
  }
  int CheckSetupLogin(unsigned site, const char* user, const char* password) override {
    return m_c->CheckSetupLogin(site, user, password);
  }
  int SetRegisterServer(const char* server, const char* name, int interval) override {
    return m_c->SetRegisterServer(server, name, interval);
  }
  int StartNotify() override { return m_c->StartNotify(); }
  void StopNotify() override { m_c->StopNotify(); }
  int RequestConnectIpFromServer(int site, char* address) override {
    return m_c->RequestConnectIpFromServer(site, address);
  }
  int GetMainNetworkVersion(unsigned site) override { return m_c->GetMainNetworkVersion(site); }

 private:
  std::unique_ptr<CLiveViewClient> m_c = MakeLibraryLiveViewClient();
};

// One site per simulator; position p shows camera p % cameras of site
// p / cameras. One site: the command line's direct profile; more: a
// multi-site profile saved and loaded through the profile store.
bool MakeProfile(const Layout& l, const std::vector<std::unique_ptr<SimProcess>>& sims, PROFILE_INFO& profile) {
  CProfileStore store;
  if (l.simulators == 1) {
    const SimProcess& s = *sims[0];
    return store.MakeDirectProfile(profile, "dvr0", "127.0.0.1", "admin", "admin", static_cast<DWORD>(s.Port("live")),
                                   static_cast<DWORD>(s.Port("tools")), static_cast<DWORD>(s.Port("sound")),
                                   static_cast<DWORD>(s.Port("setup")), static_cast<DWORD>(s.Port("live2"))) != 0;
  }
  std::vector<live_bench::SitePorts> ports;
  for (const auto& sim : sims)
    ports.push_back({static_cast<DWORD>(sim->Port("live")), static_cast<DWORD>(sim->Port("tools")),
                     static_cast<DWORD>(sim->Port("sound")), static_cast<DWORD>(sim->Port("setup")),
                     static_cast<DWORD>(sim->Port("live2"))});
  const int index = live_bench::StoreBenchProfile("admin", "admin", l.cameras, l.split, ports);
  return index >= 0 && store.LoadProfile(index, profile, FALSE);
}

void BM_LyskorLiveTiles(benchmark::State& state) {
  const Layout& l = LayoutOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < l.simulators; ++i) {
      sims.push_back(std::make_unique<SimProcess>());
      const std::string cameras = std::to_string(l.cameras);
      if (!sims.back()->Start(RECORDER_SIM_PATH,
                              {"--security", "0", "--cameras", cameras, "--live-cameras", cameras, "--live-h264",
                               std::to_string(l.width) + "x" + std::to_string(l.height), "--live-frames",
                               std::to_string(kFrames), "--live-fps", std::to_string(kFps), "--live-gop",
                               std::to_string(kGop)}) ||
          sims.back()->StreamFrames() != kFrames) {
        state.SkipWithError("recorder-sim did not start");
        return;
      }
    }
    PROFILE_INFO profile;
    if (!MakeProfile(l, sims, profile)) {
      state.SkipWithError("the profile was not made");
      return;
    }
    Paints warm(l, {});
    g_paints = &warm;
    CVideoTileWnd::SetPresentHook(&Presented);
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "Lyskor", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, HWND(), nullptr);
    auto live = std::make_unique<CLiveViewWnd>(std::make_unique<TimedClient>());
    live->Create(&parent, &profile);
    live->MoveWindow(8, 40, 800, 600, TRUE);  // the main window's video area
    live->SetLayout(l.split, 0);
    live->ConnectAll();
    if (!PumpUntil([&] { return warm.loggedIn.load() == (1u << l.simulators) - 1; }, std::chrono::seconds(20), 2)) {
      g_paints = nullptr;
      CVideoTileWnd::SetPresentHook(nullptr);
      state.SkipWithError("not every site logged in");
      break;
    }
    dvr::PumpFor(500);  // the tools sessions the logins open settle

    const int expected = kFrames * l.streams();
    // Pushes every stream once; until every picture is shown, or every one
    // was decoded and the paints that follow them had their time.
    auto pushAndWait = [&](const Paints& p) {
      for (auto& s : sims) s->Push();
      PumpUntil(
          [&] {
            if (p.Shown() >= expected) return true;
            if (p.Decoded() < expected) return false;
            return Clock::now() - Clock::time_point(Clock::duration(p.lastDecoded.load())) > std::chrono::milliseconds(500);
          },
          std::chrono::seconds(10 + kFrames / kFps), 20);
    };
    // The warm-up, not measured: every stream shown once from its first key
    // frame, so that the decoders' frame pools, the tiles' buffers and every
    // other memory kept from picture to picture is taken and touched. A
    // viewer left running all day pays none of that again; what it does pay
    // for each picture is what the measured phase holds against decoding.
    pushAndWait(warm);
    for (auto& s : sims) {
      double unused = 0;
      s->SendTimes(&unused);
    }
    Paints paints(l, warm.Numbered());
    g_paints = &paints;
    dvr::PumpFor(200);

    DecodeAlone& alone = DecodeAloneOf(l);
    int decodedBefore = 0, decodedAfter = 0;
    const Cpu decodeBefore = alone.Turn(&decodedBefore);
    const Cpu cpuStart = ProcessCpu();
    const double paintStart = ThreadCpu();
    Clock::time_point start = Clock::now();
    pushAndWait(paints);
    const Cpu cpu = ProcessCpu() - cpuStart;
    const double paintCpu = ThreadCpu() - paintStart;
    // For a profile of the measured phase alone (perf record -k CLOCK_MONOTONIC,
    // then perf script --time): its bounds on the steady clock, in seconds.
    if (std::getenv("DVR_BENCH_PHASES"))
      std::fprintf(stderr, "measured phase %.6f,%.6f\n", std::chrono::duration<double>(start.time_since_epoch()).count(),
                   std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
    const Cpu decodeAfter = alone.Turn(&decodedAfter);
    int decodedPaced = 0;
    const Cpu decodePaced = alone.Turn(&decodedPaced, true);

    std::vector<double> latency;
    Clock::time_point last = start;
    bool reported = true;
    int sent = 0;
    for (int i = 0; i < l.simulators; ++i) {
      double simCpu = 0;
      const std::vector<Clock::time_point> times = sims[static_cast<std::size_t>(i)]->SendTimes(&simCpu);
      if (times.size() != static_cast<std::size_t>(kFrames)) {
        reported = false;
        break;
      }
      sent += kFrames * l.cameras;
      start = std::min(start, times.front());
      for (int c = 0; c < l.cameras; ++c) {
        const std::size_t stream = static_cast<std::size_t>(i * l.cameras + c);
        for (int k = 0; k < kFrames; ++k) {
          const Clock::time_point at = paints.at[stream][static_cast<std::size_t>(k)];
          if (at == Clock::time_point()) continue;  // not shown
          last = std::max(last, at);
          latency.push_back(std::chrono::duration<double, std::milli>(at - times[static_cast<std::size_t>(k)]).count());
        }
      }
    }
    g_paints = nullptr;
    CVideoTileWnd::SetPresentHook(nullptr);
    if (!reported) {
      state.SkipWithError("recorder-sim did not report every send");
      break;
    }
    const int shown = paints.Shown();
    const int n = std::max(shown, 1);
    const double perFrame = 1e6 / n;
    state.counters["sent"] = sent;
    state.counters["decoded"] = paints.Decoded();
    state.counters["shown"] = shown;
    const double seconds = std::chrono::duration<double>(last - start).count();
    state.counters["shown_per_s"] = shown / seconds;
    state.counters["cpu_us_per_frame"] = cpu.total() * perFrame;
    state.counters["user_us_per_frame"] = cpu.user * perFrame;
    state.counters["sys_us_per_frame"] = cpu.system * perFrame;
    state.counters["faults_per_frame"] = cpu.minorFaults / n;
    state.counters["cpu_s_per_s"] = cpu.total() / seconds;
    state.counters["paint_share"] = paintCpu / std::max(cpu.total(), 1e-9);
    // libavcodec alone in the turns right before and after this phase.
    const int decodedAlone = std::max(decodedBefore + decodedAfter, 1);
    const double decodePerFrame = (decodeBefore.total() + decodeAfter.total()) / decodedAlone;
    state.counters["decode_us_per_frame"] = decodePerFrame * 1e6;
    state.counters["decode_user_us_per_frame"] = (decodeBefore.user + decodeAfter.user) * 1e6 / decodedAlone;
    if (decodePerFrame > 0) state.counters["cpu_vs_decode"] = cpu.total() / n / decodePerFrame;
    const double pacedPerFrame = decodePaced.total() / std::max(decodedPaced, 1);
    state.counters["paced_decode_us_per_frame"] = pacedPerFrame * 1e6;
    if (pacedPerFrame > 0) state.counters["cpu_vs_paced_decode"] = cpu.total() / n / pacedPerFrame;
    state.counters["latency_median_ms"] = Percentile(latency, 0.5);
    state.counters["latency_p99_ms"] = Percentile(latency, 0.99);

    live->DisconnectAll();
    live.reset();
    parent.DestroyWindow();
    CProfileStore().FreeSites(profile);
  }
}

// Several runs each; every counter is reported as its minimum, median and
// maximum over the runs.
double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
constexpr int kRepetitions = 3;

BENCHMARK(BM_LyskorLiveTiles)->Arg(16)->Arg(36)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)
    ->Repetitions(kRepetitions)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);

// libavcodec alone on a layout's streams, without a viewer: the baseline
// bench/lyskor_xvfb_cpu.sh holds the whole viewer process against, run on
// the viewer's core right before and after it. A tight turn and a paced one.
void BM_DecodeAlone(benchmark::State& state) {
  const Layout& l = LayoutOf(static_cast<int>(state.range(0)));
  DecodeAlone& alone = DecodeAloneOf(l);
  for (auto _ : state) {
    int tight = 0, paced = 0;
    const Cpu tightCpu = alone.Turn(&tight);
    const Cpu pacedCpu = alone.Turn(&paced, true);
    state.counters["decode_us_per_frame"] = tightCpu.total() * 1e6 / std::max(tight, 1);
    state.counters["paced_decode_us_per_frame"] = pacedCpu.total() * 1e6 / std::max(paced, 1);
    state.counters["decoded"] = tight;
  }
}
BENCHMARK(BM_DecodeAlone)->Arg(16)->Arg(36)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  live_bench::PinToOneCore();
  return live_bench::RunHeadless(argc, argv, [] {
    // The status texts come from the default skin beside the program.
    const std::string skin = LyskorProgramFolder() + "\\skin\\DezAded.ini";
    if (Vizedod_1(skin.c_str(), nullptr, kViewerSkinSet) != 1) std::fprintf(stderr, "no skin at %s\n", skin.c_str());
  });
}
