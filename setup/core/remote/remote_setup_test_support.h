// Test support for remote setup: a window standing for the viewer that
// started Corvane (it records the messages Corvane posts to it), the
// viewer's command line for a recorder, and file helpers for the two
// files remote setup works on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/files/host_path.h"
#include "platform/mfc.h"
#include "platform/ui/queue/pump.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::core::testing {

// The viewer's window: keeps the numbers of the messages it gets from
// Corvane (0x600 main window, 0x406 settings sent).
class ViewerWindow : public CWnd {
 public:
  ViewerWindow() {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "viewer", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(),
             nullptr);
  }
  std::vector<UINT> got;
  int Count(UINT message) const {
    int n = 0;
    for (UINT m : got) n += m == message ? 1 : 0;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kCallerMsgMainWindow || message == kCallerMsgSettingsSent) got.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The command line with which the viewer starts Corvane for a recorder.
inline std::string ViewerCommandLine(const char* password, unsigned g, unsigned t, unsigned s, unsigned p, HWND viewer) {
  char line[256];
  std::snprintf(line, sizeof line, "/R127.0.0.1 /Aadmin /B%s /G%u /T%u /S%u /P%u /H%u", password, g, t, s, p,
                static_cast<unsigned>(static_cast<std::uint32_t>(viewer)));
  return line;
}

inline std::filesystem::path HostOf(const CString& windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath.GetString(), &host)) << windowsPath.GetString();
  return host;
}

inline std::vector<BYTE> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Handles this thread's messages until `done` holds; `done` must become
// true through a message of this thread (the worker's posts, a timer). The
// limit is far beyond any wait of remote setup, so that virtual time never
// jumps to it.
template <class Done>
bool PumpUntilDone(Done done) {
  return dvr::PumpUntil(done, dvr::clock::DeadlineAfter(600000)) == dvr::PumpResult::kDone;
}

// For a step of a scripted window: TRUE, with the step set to run again
// after a short while, when the window's exit is still running (its
// waits handle the steps' messages too).
template <class Window>
bool StillEnding(Window& w) {
  if (!w.m_Remote.bEnding) return false;
  w.RunAgainLater();
  return true;
}

template <class Window>
void WaitForTheExit(Window& w) {
  StillEnding(w);
}

}  // namespace corvane::core::testing
