// Test access to the library's text log: its whole text, as the tests read
// it back after a call that should (or should not) have logged.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mediacodec/xarn_log.h"
#include "platform/files/host_path.h"

namespace tamrix::testing {

// The log's text; "<unmapped>" where the system root cannot hold it, so a
// comparison shows why it failed.
inline std::string XarnLogText() {
  std::filesystem::path host;
  if (!dvr::HostPath(kXarnLogPath, &host)) return "<unmapped>";
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tamrix::testing
