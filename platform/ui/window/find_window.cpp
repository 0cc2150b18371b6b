// Windows seen across processes: the directory, IsWindow and friends.
#include "platform/ui/window/find_window.h"

#include <strings.h>
#include <unistd.h>

#include "platform/kernel/thread.h"
#include "platform/ui/process/endpoint_client.h"
#include "platform/ui/core/ui_internal.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/process/window_directory.h"

namespace dvr::ui {
namespace {

// A null `wanted` accepts any value, but an empty string accepts only an empty value. Letter case
// is ignored, so "edit" matches "EDIT".
bool Matches(const std::string& value, LPCSTR wanted) {
  return !wanted || strcasecmp(value.c_str(), wanted) == 0;
}

// A class given as an atom names a class of this process only.
bool MatchesClass(const Window& w, LPCSTR className) {
  if (!className) return true;
  if (!w.cls) return false;
  // The pointer's own value is the atom here, so this test has to come before strcasecmp, which
  // would read it as an address.
  if (IS_INTRESOURCE(className)) return w.cls->atom == reinterpret_cast<std::uintptr_t>(className);
  return strcasecmp(w.cls->name.c_str(), className) == 0;
}

}  // namespace

// Asks the owning process's endpoint about the window and fills `reply`. The callers let go of
// UiLock first, so waiting for another process does not block this one's windows.
bool QueryForeignWindow(HWND hwnd, Reply* reply) {
  auto owner = ForeignOwner(hwnd);
  if (!owner) return InvalidWindow(false);
  Request request;
  request.kind = RequestKind::kQuery;
  request.hwnd = hwnd;
  if (!CallEndpoint(*owner, request, reply, 5000)) return false;
  if (reply->status != ReplyStatus::kOk) return InvalidWindow(false);
  return true;
}

// Decides under UiLock and copies the strings, since the Window pointer may not be used once the
// lock is released. The directory is then changed without the lock.
void UpdatePublication(HWND hwnd) {
  bool publish = false, withdraw = false;
  DWORD threadId = 0;
  std::string className, title;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return;
    bool wanted = !(w->style & WS_CHILD) && !w->messageOnly && !w->destroying;
    publish = wanted;
    // Only a window that was published is withdrawn. When a published window starts being
    // destroyed, the first call withdraws it and clears `published`, so a second call does
    // nothing.
    withdraw = !wanted && w->published;
    w->published = wanted;
    threadId = w->threadId;
    className = w->cls ? w->cls->name : "";
    title = w->text;
  }
  // Runs even if the window was published before, which is how a changed title reaches the
  // directory.
  if (publish) PublishWindow(hwnd, threadId, className, title);
  if (withdraw) UnpublishWindow(hwnd);
}

}  // namespace dvr::ui

using namespace dvr::ui;

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (IsDesktop(hwnd)) return TRUE;
  {
    std::lock_guard lock(UiLock());
    if (FindLocked(hwnd)) return TRUE;
  }
  Reply reply;
  return QueryForeignWindow(hwnd, &reply) ? TRUE : FALSE;
}

// On failure the result is 0 and `*processId` keeps its old value.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) {
      if (processId) *processId = static_cast<DWORD>(getpid());
      return w->threadId;
    }
  }
  Reply reply;
  if (!QueryForeignWindow(hwnd, &reply)) return 0;
  if (processId) *processId = reply.processId;
  return reply.threadId;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  {
    std::lock_guard lock(UiLock());
    for (HWND top : TopLevelLocked()) {
      Window* w = FindLocked(top);
      if (w && !w->messageOnly && !w->destroying && MatchesClass(*w, className) && Matches(w->text, windowName)) {
        return top;
      }
    }
  }
  // An atom means nothing in other processes, and Matches below would treat it as a string
  // address.
  if (className && IS_INTRESOURCE(className)) return HWND();
  for (const auto& entry : ForeignEntries()) {
    if (Matches(entry.className, className) && Matches(entry.title, windowName)) return entry.hwnd;
  }
  return HWND();
}
