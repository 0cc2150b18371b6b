// For tests: a stand-in for the desktop's opener, a real program that
// records its arguments, so no browser starts. Each run writes its own
// record (the argument count, then each argument, one a line) to a folder
// of the test's root, so runs that overlap or follow each other are all
// counted. The opener runs on its own; the readers wait for it, boundedly.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/shell/shell_open.h"
#include "platform/testing/eventually.h"

namespace dvr::testing {

class RecordingOpener {
 public:
  RecordingOpener() : script_(SystemRoot() / "opener.sh"), folder_(SystemRoot() / "opened") {
    std::filesystem::create_directories(folder_);
    const std::string run = (folder_ / "run.$$").string();
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << run << ".tmp' && mv '" << run
                           << ".tmp' '" << run << "'\n";
    chmod(script_.c_str(), 0755);
    previous_ = shell::SetOpener(script_.string());
  }
  ~RecordingOpener() { shell::SetOpener(previous_); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // Every run recorded so far, after waiting until there are at least
  // `atLeast` of them (or the wait gives up).
  std::vector<std::vector<std::string>> Runs(size_t atLeast = 1) {
    dvr::testing::Eventually([&] { return Records().size() >= atLeast; });
    std::vector<std::vector<std::string>> runs;
    for (const auto& record : Records()) {
      std::ifstream in(record);
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      runs.push_back(lines);
    }
    return runs;
  }
  // The arguments of the last run (waiting for one); the records are
  // cleared.
  std::vector<std::string> Arguments() {
    auto runs = Runs(1);
    for (const auto& record : Records()) std::filesystem::remove(record);
    return runs.empty() ? std::vector<std::string>{} : runs.back();
  }
  bool Ran() const { return !Records().empty(); }

 private:
  std::vector<std::filesystem::path> Records() const {
    std::vector<std::filesystem::path> records;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() != ".tmp") records.push_back(entry.path());
    }
    std::sort(records.begin(), records.end());
    return records;
  }

  std::filesystem::path script_, folder_;
  std::string previous_;
};

}  // namespace dvr::testing
