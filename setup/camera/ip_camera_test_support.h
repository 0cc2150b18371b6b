// Test support for the IP camera page: the default skin in Corvane's set,
// clicks on the page's controls, and the log of the stand-in program that
// layout buttons start (IpCamTool beside the test binary, which appends
// "<name> [arg] [arg]..." to <DVR_ROOT>/started.txt).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/skin_ids.h"

namespace corvane::camera::testing {

class IpCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, kSkinSet), 1)
        << vizedod::LastLoadError();
    theApp.m_nProgramMode = 0;
    // "$CURDIR$" of a layout's command line is where the programs are.
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\DVR"));
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

// A camera record of `type` that the page edits (the page attaches the
// CameraEx record; this frees it).
struct TestCamera {
  CAMERAREC record{};
  explicit TestCamera(int type) { record.TYPE = type; }
  ~TestCamera() { delete record.pCameraEx; }
  TestCamera(const TestCamera&) = delete;
  TestCamera& operator=(const TestCamera&) = delete;
};

using dvr::testing::ClientRectOf;

inline std::string StartedLogPath() { return std::string(std::getenv("DVR_ROOT")) + "/started.txt"; }

// What the stand-in programs logged so far ("" when none was started).
inline std::string StartedLog() {
  std::ifstream in(StartedLogPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the log a pipe: a stand-in started now blocks when it opens its
// log, and so keeps running, until ReadHeldProgram reads the pipe.
inline void HoldNextProgram() { ASSERT_EQ(::mkfifo(StartedLogPath().c_str(), 0600), 0); }

// Lets the held program go on and returns the line it wrote (bounded: ""
// when no program wrote within 30 s).
inline std::string ReadHeldProgram() {
  const int fd = ::open(StartedLogPath().c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "";
  std::string line;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return line;
}

}  // namespace corvane::camera::testing
