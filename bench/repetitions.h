// Repetitions for benchmarks that compare the suite with a baseline on a
// shared machine: every benchmark runs several times, the runs of all
// benchmarks interleaved at random, so that a burst of load elsewhere falls
// on ours and the baseline alike. The summary gives each benchmark's median
// with the spread (minimum and maximum) of its repetitions, and each pair's
// ratio of medians with the spread of the ratios of runs taken side by side
// (repetition k of one with repetition k of the other).
//
// Header-only, for the bench programs; single-threaded.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace dvr::bench {

// Arguments with the repetition flags added unless the command line gives
// them: `repetitions` runs each, interleaved at random, only aggregates
// printed per benchmark besides the summary.
class RepeatedArgs {
 public:
  RepeatedArgs(int argc, char** argv, int repetitions) {
    for (int i = 0; i < argc; ++i) own_.emplace_back(argv[i]);
    const auto given = [&](const char* flag) {
      return std::any_of(own_.begin(), own_.end(), [&](const std::string& a) { return a.rfind(flag, 0) == 0; });
    };
    if (!given("--benchmark_repetitions")) own_.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    if (!given("--benchmark_enable_random_interleaving")) own_.push_back("--benchmark_enable_random_interleaving=true");
    for (std::string& a : own_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
    argc_ = static_cast<int>(own_.size());
  }
  int* argc() { return &argc_; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> own_;
  std::vector<char*> pointers_;
  int argc_ = 0;
};

// A value's median and spread over the repetitions.
struct Spread {
  double median = 0, min = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

// One line of a summary: our time and the baseline's (nanoseconds, shown
// in microseconds) with their spreads, then their ratio under `ratioName`
// with its spread, and the goal the ratio is held to. The widths line the
// rows of one program's summary up.
inline void PrintComparison(int labelWidth, const std::string& label, int timeWidth, const Spread& a, const Spread& b,
                            const char* ratioName, const Spread& ratio, const char* goal) {
  std::printf("%-*s %*.1f us (%.1f .. %.1f) vs %*.1f us (%.1f .. %.1f)   %s %5.2f (%.2f .. %.2f)   (%s)\n", labelWidth,
              label.c_str(), timeWidth, a.median / 1000, a.min / 1000, a.max / 1000, timeWidth, b.median / 1000,
              b.min / 1000, b.max / 1000, ratioName, ratio.median, ratio.min, ratio.max, goal);
}

// Keeps every repetition's time per iteration (nanoseconds, wall and CPU)
// and counters, by benchmark name, in the order they ran.
class RepetitionCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      wall_[name].push_back(run.GetAdjustedRealTime() / unit * 1e9);
      cpu_[name].push_back(run.GetAdjustedCPUTime() / unit * 1e9);
      for (const auto& [key, counter] : run.counters) counters_[name][key].push_back(counter.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  bool Has(const std::string& name) const { return cpu_.count(name) > 0; }
  Spread Wall(const std::string& name) const { return SpreadOf(Find(wall_, name)); }
  Spread Cpu(const std::string& name) const { return SpreadOf(Find(cpu_, name)); }
  Spread Counter(const std::string& name, const std::string& key) const { return SpreadOf(Values(name, key)); }
  // Every repetition's value of a counter, in the order they ran.
  std::vector<double> Values(const std::string& name, const std::string& key) const {
    const auto it = counters_.find(name);
    return it == counters_.end() ? std::vector<double>{} : Find(it->second, key);
  }
  // numerator / denominator of the CPU time, run k against run k.
  Spread CpuRatio(const std::string& numerator, const std::string& denominator) const {
    const std::vector<double>& a = Find(cpu_, numerator);
    const std::vector<double>& b = Find(cpu_, denominator);
    std::vector<double> ratios;
    for (size_t k = 0; k < std::min(a.size(), b.size()); ++k)
      if (b[k] > 0) ratios.push_back(a[k] / b[k]);
    Spread s = SpreadOf(ratios);
    const Spread ma = SpreadOf(a), mb = SpreadOf(b);
    if (mb.median > 0) s.median = ma.median / mb.median;  // the ratio of the medians
    return s;
  }

 private:
  using Series = std::map<std::string, std::vector<double>>;
  static const std::vector<double>& Find(const Series& series, const std::string& name) {
    static const std::vector<double> none;
    const auto it = series.find(name);
    return it == series.end() ? none : it->second;
  }
  Series wall_, cpu_;
  std::map<std::string, Series> counters_;
};

// Runs the registered benchmarks with the command line's flags, each
// `repetitions` times (unless the command line says otherwise), into `collector`.
inline void RunRepeated(int argc, char** argv, int repetitions, RepetitionCollector& collector) {
  RepeatedArgs args(argc, argv, repetitions);
  benchmark::Initialize(args.argc(), args.argv());
  benchmark::RunSpecifiedBenchmarks(&collector);
}

}  // namespace dvr::bench
