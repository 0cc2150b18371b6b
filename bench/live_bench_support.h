// What the live benchmarks share: the process's CPU time, percentiles, a
// pumping wait, and recorder-sim run as a child process in its push mode.
//
// The simulator runs apart so that the benchmark process's CPU time is the
// client's alone: in the same process its sending thread, and the kernel's
// work for both ends of the loopback connections, would be counted against
// the client. Its send times come back over its output on the steady
// clock, which is system-wide, so they compare with times taken here.
#pragma once

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/ui/queue/pump.h"

extern char** environ;

namespace live_bench {

using Clock = std::chrono::steady_clock;

// The process's CPU time so far, user and system, in seconds.
// CPU time, and page faults served without reading a file (memory touched
// for the first time: fresh allocations cost these beyond their own work).
struct Cpu {
  double user = 0, system = 0;
  double minorFaults = 0;
  double total() const { return user + system; }
  Cpu operator-(const Cpu& o) const { return {user - o.user, system - o.system, minorFaults - o.minorFaults}; }
};

inline Cpu ProcessCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {seconds(u.ru_utime), seconds(u.ru_stime), static_cast<double>(u.ru_minflt)};
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Pumps this thread's messages until `done`, looking every `step` ms: the
// bench's own wake-ups count in the process's CPU time, so they stay rare
// while the CPU is measured.
inline bool PumpUntil(const std::function<bool()>& done, Clock::duration limit, DWORD step) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    dvr::PumpFor(step);
  }
  return true;
}

// The core the benchmark process runs on and the cores its simulators run
// on: apart, so a simulator never takes the measured process's core.
struct Cores {
  bool pinned = false;
  cpu_set_t bench{}, others{};
};
inline Cores& BenchCores() {
  static Cores cores;
  return cores;
}

// Puts the process on one core (DVR_BENCH_CORE, else the last one it may
// use) and keeps the others for its simulators. Called first in main, before
// any thread starts, so every thread of the process inherits the core.
// Nothing changes when only one core may be used.
inline void PinToOneCore() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return;
  int core = -1;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) core = c;
  if (const char* chosen = std::getenv("DVR_BENCH_CORE"); chosen && *chosen) {
    const int c = std::atoi(chosen);
    if (c >= 0 && c < CPU_SETSIZE && CPU_ISSET(c, &allowed)) core = c;
  }
  Cores& cores = BenchCores();
  cores.others = allowed;
  CPU_CLR(core, &cores.others);
  CPU_ZERO(&cores.bench);
  CPU_SET(core, &cores.bench);
  if (::sched_setaffinity(0, sizeof cores.bench, &cores.bench) != 0) return;
  cores.pinned = true;
  std::fprintf(stderr, "benchmark on core %d, its simulators on the other %d\n", core, CPU_COUNT(&cores.others));
}

// recorder-sim started with `args` (its --live-h264 mode): ports and stream
// size from its first lines, send times after each push. Ended by its
// process id when destroyed.
class SimProcess {
 public:
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess() {
    if (m_in) std::fclose(m_in);
    if (m_out) std::fclose(m_out);
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
  }

  // `args` follow the program's path. True once the streams are encoded.
  bool Start(const char* program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child takes the spawning thread's cores: the simulators' ones.
    const Cores& cores = BenchCores();
    if (cores.pinned) ::sched_setaffinity(0, sizeof cores.others, &cores.others);
    const int rc = posix_spawn(&m_pid, program, &actions, nullptr, argv.data(), environ);
    if (cores.pinned) ::sched_setaffinity(0, sizeof cores.bench, &cores.bench);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = ::fdopen(in[1], "w");
    m_out = ::fdopen(out[0], "r");
    if (rc != 0) {
      m_pid = 0;
      return false;
    }
    char line[128], name[32];
    unsigned long a = 0, b = 0;
    while (m_out && std::fgets(line, sizeof line, m_out)) {
      if (std::sscanf(line, "stream %lu %lu", &a, &b) == 2) {
        m_streamFrames = a;
        m_streamBytes = b;
        return true;
      }
      if (std::sscanf(line, "%31s %lu", name, &a) == 2) m_ports[name] = static_cast<int>(a);
    }
    return false;
  }

  int Port(const char* name) const {
    auto it = m_ports.find(name);
    return it == m_ports.end() ? 0 : it->second;
  }
  std::size_t StreamFrames() const { return m_streamFrames; }
  std::size_t StreamBytes() const { return m_streamBytes; }

  bool Push() { return std::fputs("push\n", m_in) >= 0 && std::fflush(m_in) == 0; }
  // The send times of the last push, in steady-clock time, and the
  // simulator's CPU time for it (what an in-process simulator would add to
  // the client's).
  std::vector<Clock::time_point> SendTimes(double* simCpuSeconds) {
    std::vector<Clock::time_point> sent;
    char line[128];
    unsigned long i = 0;
    long long ns = 0;
    double cpu = 0;
    while (std::fgets(line, sizeof line, m_out)) {
      if (std::sscanf(line, "pushed %lu %lf", &i, &cpu) == 2) {
        *simCpuSeconds = cpu / 1e6;
        break;
      }
      if (std::sscanf(line, "sent %lu %lld", &i, &ns) == 2)
        sent.push_back(Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))));
    }
    return sent;
  }

 private:
  pid_t m_pid = 0;
  FILE* m_in = nullptr;
  FILE* m_out = nullptr;
  std::map<std::string, int> m_ports;
  std::size_t m_streamFrames = 0, m_streamBytes = 0;
};

// The benchmarks' main: runs them headless in a system root of their own
// (made, then removed), after `prepare` when given.
inline int RunHeadless(int argc, char** argv, const std::function<void()>& prepare = {}) {
  char pattern[] = "/tmp/dvr-bench-XXXXXX";
  const char* root = ::mkdtemp(pattern);
  if (!root) return 1;
  ::setenv("DVR_ROOT", root, 1);
  ::setenv("DVR_DISPLAY", "headless", 1);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}

}  // namespace live_bench
