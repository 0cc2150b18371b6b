// Comparisons with a baseline that hold on a loaded machine.
//
// The contenders of a comparison take turns in one thread of a process
// pinned to one processor: in every round each of them does one slot of
// work (a few pictures decoded, a few pictures converted), and the round's
// first contender changes from round to round (A B, B A, A B, ...), so that
// load elsewhere, the processor's clock and what the caches hold fall on
// all of them alike. A slot is timed by the thread's CPU clock, which does
// not count the time the thread waits for the processor while another
// process has it, as wall time would.
//
// A comparison is one Google Benchmark whose iteration is one round, run
// for a fixed number of rounds and repeated (bench/repetitions.h). Each
// repetition reports every contender's CPU time per item of work (counter
// "<name>"); a pair's ratio is taken repetition by repetition from the
// sums of the same rounds, and the summary gives its median with the
// minimum and maximum over the repetitions.
//
// Header-only, for the bench programs; single-threaded.
#pragma once

#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/repetitions.h"

namespace dvr::bench {

inline double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Pins the process (this thread and the threads it starts later) to one
// processor: the one `taskset` gave it, or, when it may run on several,
// the one it runs on now. Returns that processor, or -1 when it could not.
inline int PinToOneProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return -1;
  if (CPU_COUNT(&set) == 1) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) return cpu;
  }
  const int cpu = sched_getcpu();
  if (cpu < 0) return -1;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

// Pins the process and says so, with the machine's load, on the standard
// error (the figures go to the standard output).
inline void PinAndDescribe(const char* program) {
  const int cpu = PinToOneProcessor();
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  if (cpu < 0)
    std::fprintf(stderr, "%s: could not pin to one processor; figures are less comparable\n", program);
  else
    std::fprintf(stderr, "%s: pinned to processor %d; load average %.1f %.1f %.1f\n", program, cpu, load[0],
                 load[1], load[2]);
}

struct Contender {
  std::string name;            // the counter that carries its CPU time per item
  std::function<void()> slot;  // one slot of work
  double itemsPerSlot = 1;     // pictures decoded or converted in one slot
};

// The benchmark's loop: each iteration one round, every contender one slot,
// the first contender moving on by one each round. Sets each contender's
// CPU time per item in nanoseconds as counter "<name>". First, untimed,
// `warmUpRounds` rounds, so that memory a contender takes once (pools of
// frames, tables; its first touch costs page faults) is not counted.
inline void TakeTurns(benchmark::State& state, const std::vector<Contender>& contenders, int warmUpRounds = 1) {
  const size_t n = contenders.size();
  for (int r = 0; r < warmUpRounds; ++r)
    for (const Contender& contender : contenders) contender.slot();
  std::vector<double> cpu(n, 0);
  int64_t round = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (size_t(round) + k) % n;
      const double start = ThreadCpuNs();
      contenders[i].slot();
      cpu[i] += ThreadCpuNs() - start;
    }
    ++round;
  }
  for (size_t i = 0; i < n; ++i) {
    const double items = double(round) * contenders[i].itemsPerSlot;
    state.counters[contenders[i].name] = items > 0 ? cpu[i] / items : 0;
  }
}

// Median and spread over the repetitions of counter `numerator` divided by
// counter `denominator` of the same repetition.
inline Spread RatioOf(const RepetitionCollector& collector, const std::string& benchmark,
                      const std::string& numerator, const std::string& denominator) {
  const std::vector<double> a = collector.Values(benchmark, numerator), b = collector.Values(benchmark, denominator);
  std::vector<double> ratios;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (b[k] > 0) ratios.push_back(a[k] / b[k]);
  return SpreadOf(ratios);
}

}  // namespace dvr::bench
