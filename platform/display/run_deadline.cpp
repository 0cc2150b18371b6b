// DVR_RUN_SECONDS: a run of a program that nobody watches ends by itself.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/display/backend.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::display {
namespace {

BOOL CALLBACK SaveOne(HWND top, LPARAM dir) {
  if (IsWindowVisible(top)) SaveSnapshot(reinterpret_cast<const char*>(dir), top);
  return TRUE;
}

// Real time, not the platform clock: the operator who started the run
// waits in real seconds, whatever the program does with its clock.
void WaitThenEnd(int seconds) {
  dvr::PrepareThreadForFaults();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const char* dir = std::getenv("DVR_SNAPSHOT_DIR");
  if (dir && *dir) EnumWindows(SaveOne, reinterpret_cast<LPARAM>(dir));
  std::fflush(nullptr);
  // The program's own threads are still inside their message loops; ending
  // the process here is the only way out that does not wait on them.
  std::_Exit(0);
}

}  // namespace

void StartRunDeadline() {
  const char* text = std::getenv("DVR_RUN_SECONDS");
  if (!text || !*text) return;
  const int seconds = std::atoi(text);
  if (seconds <= 0) return;
  std::thread(WaitThenEnd, seconds).detach();
}

}  // namespace dvr::display
