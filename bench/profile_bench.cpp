// Reading every key of a large settings file one GetPrivateProfileString
// call at a time, against one plain parse of the whole file. The goal is
// per-key reads within 2x of the whole-file parse. Also measured: the
// cost of the two per-call change checks the cache could have used (a
// stat of the file, draining a non-blocking inotify descriptor), which the
// cache avoids by a watcher thread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/profile/profile.h"

namespace {

// Generates one settings file under a temporary root and times ways of reading it.
// MakeSettingsFile writes the file and records each section and key in Keys(), which the
// benchmarks then walk, so it has to run before them and after DVR_ROOT is set. RatioReporter
// collects the times as runs finish and prints the comparison last.
constexpr int kSections = 300;
constexpr int kKeysPerSection = 15;  // 4,500 keys
constexpr const char* kFile = "C:\\Windows\\Tobrin.dat";

struct Key {
  std::string section;
  std::string name;
};

// Shared list, built on first use. MakeSettingsFile appends to it, so a second call would double
// the work counted per iteration.
std::vector<Key>& Keys() {
  static std::vector<Key> keys;
  return keys;
}

std::filesystem::path HostFile() {
  std::filesystem::path host;
  dvr::HostPath(kFile, &host);
  return host;
}

void MakeSettingsFile() {
  std::string text = "; generated settings\r\n";
  for (int s = 0; s < kSections; ++s) {
    const std::string section = "Camera" + std::to_string(s + 1);
    text += "[" + section + "]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k) {
      const std::string name = "Key_" + std::to_string(k);
      // Values differ between keys because k stays below 1000: section index 2, key 3 gives
      // 2003,0,1,"text value".
      text += name + " = " + std::to_string(s * 1000 + k) + ",0,1,\"text value\"\r\n";
      Keys().push_back({section, name});
    }
    text += "\r\n";
  }
  const auto host = HostFile();
  std::filesystem::create_directories(host.parent_path());
  // Binary mode keeps the \r\n endings as written, and the temporary stream closes at the end of
  // the statement, so the data is flushed before a benchmark reads it.
  std::ofstream(host, std::ios::binary) << text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns a view into the caller's text, valid only while that text lives. Stripping '\r' lets the
// parser split on '\n' alone.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

// A plain reader: the whole file into a map, then every key from the map.
void BM_WholeFileParse(benchmark::State& state) {
  const auto host = HostFile();
  for (auto _ : state) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> ini;
    // Stays null until the first header, so earlier key lines are skipped. The pointer survives
    // later insertions because unordered_map does not move its elements when it rehashes.
    std::unordered_map<std::string, std::string>* section = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      // A last line without a newline ends at the text's end; pos then passes the size and the
      // loop stops.
      if (end == std::string::npos) end = text.size();
      const std::string_view line = Trim(std::string_view(text).substr(pos, end - pos));
      pos = end + 1;
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        // For [Camera1] the bracket is at index 8, so substr(1, 7) yields Camera1.
        section = &ini[Lower(Trim(line.substr(1, line.find(']') - 1)))];
      } else if (const size_t eq = line.find('='); section && eq != std::string_view::npos) {
        // emplace keeps the first value when a key repeats in a section.
        section->emplace(Lower(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
      }
    }
    size_t total = 0;
    // Lookups lower-case the names just as the parse did, or they would miss and add empty
    // entries.
    for (const auto& key : Keys()) total += ini[Lower(key.section)][Lower(key.name)].size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Keys().size()));
}

void BM_PerKeyReads(benchmark::State& state) {
  // Ample for the generated values: the longest, such as 299014,0,1,"text value", has 23
  // characters.
  char value[128];
  for (auto _ : state) {
    size_t total = 0;
    for (const auto& key : Keys())
      total += GetPrivateProfileString(key.section.c_str(), key.name.c_str(), "", value, sizeof value, kFile);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Keys().size()));
}

// What one change check per call would cost, for 4,500 calls.
void BM_StatPerCall4500(benchmark::State& state) {
  // Resolved once outside the loop, so only the stat calls are timed.
  const auto host = HostFile();
  struct stat st;
  for (auto _ : state) {
    for (size_t i = 0; i < Keys().size(); ++i) benchmark::DoNotOptimize(::stat(host.c_str(), &st));
  }
}

void BM_InotifyDrainPerCall4500(benchmark::State& state) {
  // Non-blocking, so a read with no queued events returns at once with an error instead of hanging
  // the loop.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ::inotify_add_watch(fd, HostFile().parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  alignas(inotify_event) char buffer[4096];
  for (auto _ : state) {
    for (size_t i = 0; i < Keys().size(); ++i) benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
  }
  ::close(fd);
}

BENCHMARK(BM_WholeFileParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerKeyReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatPerCall4500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InotifyDrainPerCall4500)->Unit(benchmark::kMicrosecond);

// Keeps the per-iteration times so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Skips aggregate rows such as means; with repetitions the last run's time remains. The time
      // is in the unit set at registration, microseconds, which the printed line relies on.
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark filtered out on the command line reads as 0 here, and the ratio line is then
    // left out.
    const double whole = times_["BM_WholeFileParse"];
    const double perKey = times_["BM_PerKeyReads"];
    if (whole > 0 && perKey > 0)
      std::printf("\n4,500 keys in 300 sections: per-key reads %.0f us, whole-file parse %.0f us, ratio %.2f (goal <= 2)\n",
                  perKey, whole, perKey / whole);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/dvr-bench-XXXXXX";
  // mkdtemp fills in the X's within pattern, and root points into that array.
  const char* root = ::mkdtemp(pattern);
  if (!root) return 1;
  ::setenv("DVR_ROOT", root, 1);
  MakeSettingsFile();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload reports a failed removal through ec rather than throwing, so cleanup
  // does not change the exit status.
  std::filesystem::remove_all(root, ec);
  return 0;
}
