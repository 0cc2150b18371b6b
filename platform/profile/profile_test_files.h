// The profile tests' view of a settings file on the host: where a Windows
// path lands, and the file written and read behind the profile functions'
// back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"

namespace profile_testing {

inline std::filesystem::path Host(const char* windows) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windows, &host));
  return host;
}

// Writes as another program would (a rename, like any atomic writer).
inline void PutFile(const char* windows, const std::string& text) {
  std::filesystem::create_directories(Host(windows).parent_path());
  ASSERT_TRUE(dvr::ReplaceFileContents(Host(windows), text));
}

inline std::string FileText(const char* windows) {
  std::ifstream in(Host(windows), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace profile_testing
