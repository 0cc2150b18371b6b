#include "setup/pos/capture_program_link.h"

#include <algorithm>
#include <string>

#include "platform/base/clock.h"
#include "platform/files/file_api.h"
#include "platform/kernel/create_process.h"
#include "platform/ui/window/find_window.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"

namespace {

constexpr const char* kCaptureTitle = "Ulvane";
constexpr const char* kRecorderTitle = "DVR";
// How often the closing capture program is looked for again: its window
// goes in another process, which cannot wake this thread.
constexpr std::uint64_t kLookAgainMs = 50;

// False when the window is still there at the deadline.
bool WaitUntilCaptureClosed() {
  const std::uint64_t deadline = dvr::clock::DeadlineAfter(kCaptureCloseWaitMs);
  while (FindWindow(nullptr, kCaptureTitle)) {
    const std::uint64_t now = dvr::clock::MonotonicMs();
    if (now >= deadline) return false;
    dvr::PumpUntil([] { return false; }, std::min(deadline, now + kLookAgainMs));
  }
  return true;
}

void RestartCaptureProgram() {
  HWND capture = FindWindow(nullptr, kCaptureTitle);
  if (!capture) return;
  SendMessage(capture, WM_CLOSE, 0, 0);
  if (!WaitUntilCaptureClosed()) return;
  char folder[MAX_PATH] = {};
  GetCurrentDirectory(sizeof folder, folder);
  const std::string program = std::string(folder) + "\\Ulvane.exe";
  if (GetFileAttributes(program.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  WinExec(("\"" + program + "\"").c_str(), SW_SHOW);
}

}  // namespace

void NotifyCapturePrograms(BOOL restartCapture) {
  if (restartCapture) RestartCaptureProgram();
  if (HWND recorder = FindWindow(nullptr, kRecorderTitle)) SendMessage(recorder, kCaptureSettingsChanged, 0, 0);
}
