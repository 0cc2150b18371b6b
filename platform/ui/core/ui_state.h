// Internal: the state of the window layer in this process, behind one lock.
//
// UiLock guards every window, class, queue, timer and hook record. It is
// never held while a window procedure, hook or timer procedure runs. Lock
// order: UiLock before KernelLock (a queue's wake-up notifies under
// KernelLock so that MsgWaitForMultipleObjects can wait on kernel objects
// and the queue at once); nothing takes UiLock while holding KernelLock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/core/class_info.h"
#include "platform/ui/core/messages.h"

namespace dvr::ui {

std::mutex& UiLock();

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  // As registered, its names pointing at `name` and `menuName`, so that
  // GetClassInfoEx can hand it back.
  WNDCLASSEX info{};
  std::string menuName;
  int windows = 0;  // live windows of the class
};

struct PaintState;  // paint_state.h

struct Window {
  HWND hwnd;
  DWORD threadId = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent;  // WS_CHILD windows only
  HWND owner;   // top-level windows only
  std::vector<HWND> children;  // z-order, topmost first
  std::string text;
  RECT rect{};  // in the parent's client coordinates; screen for top-level
  // The client area's distance from each window edge as the procedure
  // answered WM_NCCALCSIZE, when that differs from the styles' rule;
  // empty: the client area follows the styles (non_client.h).
  std::optional<RECT> chosenInsets;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  bool messageOnly = false;
  bool published = false;   // listed in the directory of top-level windows
  bool destroying = false;  // DestroyWindow has begun
  // WS_HSCROLL / WS_VSCROLL in `style` are meant for another window (a
  // combo box's list): the window's own frame shows no bar for them.
  bool barStylesElsewhere = false;
  std::shared_ptr<PaintState> paint;  // made on first use (paint_state.h)
};

struct SentMessage {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  bool failed = false;  // not handled (window gone, other process failed)
  DWORD error = 0;      // the last error for the sender when failed
  std::shared_ptr<struct ThreadQueue> sender;  // null: nobody waits
};

struct Timer {
  HWND hwnd;
  UINT_PTR id = 0;
  UINT periodMs = 0;
  std::uint64_t dueMs = 0;
  TIMERPROC proc = nullptr;
  // How long past dueMs the thread may sleep on: such a timer fires with
  // whatever wakes the thread next within that time (SetCoalescableTimer).
  UINT toleranceMs = 0;
};

struct ThreadQueue {
  DWORD threadId = 0;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  HWND focus;
  HWND active;
  MSG last{};  // the last message taken, for GetMessagePos/Time
  int inSend = 0;  // depth of messages sent by other threads being handled
  // Bumped (under KernelLock) whenever something arrives; a waiter compares
  // it with the value it saw while it checked the queue under UiLock.
  std::atomic<std::uint64_t> wakeSeq{0};
  std::condition_variable_any cv;
  // Under UiLock: PaintChangesLocked() when a walk over the thread's windows
  // last found none to paint (never, at first), and the windows of its trees
  // invalidated since (at most kPaintCandidates; more forget the walk).
  std::uint64_t nothingToPaintAt = ~std::uint64_t{0};
  static constexpr std::size_t kPaintCandidates = 16;
  std::vector<HWND> paintCandidates;
};

// The calling thread's queue, created on first use and removed, with the
// thread's windows and timers, when the thread ends.
std::shared_ptr<ThreadQueue> CurrentQueue();
// Under UiLock: a live thread's queue, or null.
ThreadQueue* QueueOfLocked(DWORD threadId);
// Wakes the queue's waiters. May be called with UiLock held.
void Wake(ThreadQueue& queue);

// Under UiLock: the window SetForegroundWindow last named (may have died).
HWND& ForegroundLocked();

// Under UiLock: the live window of this process, or null.
Window* FindLocked(HWND hwnd);

// Under UiLock: a count that grows whenever a window may have come to need
// painting by a change of the tree: shown, linked into the tree or given a
// new style, its redraw switched on. Every GetMessage and PeekMessage of a
// thread with an empty queue looks for a window to paint; where the last
// look found none and the count has not moved since, only the windows
// invalidated since (NoteInvalidatedLocked) can need painting, and the
// thread's windows (the whole tree of a viewer's main window) are not
// walked again unless one of those does.
std::uint64_t PaintChangesLocked();
void NotePaintChangeLocked();
void NoteInvalidatedLocked(Window& w);
std::unordered_map<HWND, std::shared_ptr<Window>>& WindowsLocked();
// Under UiLock: this process's top-level windows in z-order, topmost first.
std::vector<HWND>& TopLevelLocked();
// Under UiLock: the sibling list `w` is in (its parent's children or the
// top-level list).
std::vector<HWND>& SiblingsLocked(const Window& w);

// The desktop window's handle: the same fixed number in every process.
inline constexpr std::uint32_t kDesktopHandle = 0x00010010u;
inline bool IsDesktop(HWND hwnd) { return hwnd.value == kDesktopHandle; }
inline constexpr RECT kScreenRect{0, 0, 1920, 1080};

void SetInvalidWindowError();
// Sets ERROR_INVALID_WINDOW_HANDLE; returns `result` for one-line failures.
template <typename T>
T InvalidWindow(T result) {
  SetInvalidWindowError();
  return result;
}

// Calls a window procedure with exceptions contained (reported on stderr).
LRESULT InvokeProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's current procedure on the calling thread; 0 with
// ERROR_INVALID_WINDOW_HANDLE (and *failed true) when it is not a window.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* failed = nullptr);

// Under UiLock: the top-level ancestor of a window (itself when top-level).
Window* TopLevelOfLocked(Window* w);
// Under UiLock: whether `w` descends from `ancestor` through WS_CHILD links.
bool IsDescendantLocked(const Window* w, HWND ancestor);

}  // namespace dvr::ui
