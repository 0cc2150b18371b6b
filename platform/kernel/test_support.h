// Helpers shared by the kernel tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"

namespace dvr::testing {

// Virtual time for one test, real time again after it.
class VirtualTime {
 public:
  explicit VirtualTime(std::int64_t startWallUs) { clock::UseVirtualTime(startWallUs); }
  ~VirtualTime() { clock::UseRealTime(); }
};

inline std::filesystem::path RootFile(const std::string& name) { return SystemRoot() / name; }

// The temporary stream closes at the end of the statement, so the file is complete on return; an
// existing one is overwritten.
inline void Touch(const std::string& name) { std::ofstream(RootFile(name)) << "x"; }

// Looks for the name and not the content, so a writer should rename a finished file into place, as
// kernel_helper does.
inline bool WaitForFile(const std::string& name, int seconds = 10) {
  return Eventually([&] { return std::filesystem::exists(RootFile(name)); }, seconds);
}

// A missing file gives an empty list, just as an empty one does.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace dvr::testing
