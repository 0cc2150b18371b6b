/*
 * Keeps the process-wide tables of windows, thread queues and the top-level z-order, and gives the
 * rest of the window layer its lookups into them. A thread enters through CurrentQueue, which
 * registers a queue for it, and leaves when its thread-local holder is destroyed, which retires
 * the queue and drops the thread's windows. Pointers and references from the Locked functions are
 * to be used only while the caller still holds UiLock. Window procedures are looked up under that
 * lock but called after it is released.
 */
#include "platform/ui/core/ui_state.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/base/errors.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/window/window.h"
#include "platform/ui/process/window_directory.h"

namespace dvr::ui {
namespace {

struct State {
  std::uint64_t paintChanges = 0;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

State& S() {
  static State* state = new State;  // outlives thread-exit and static destructors
  return *state;
}

void EraseFrom(std::vector<HWND>& list, HWND hwnd) { std::erase(list, hwnd); }

// Under UiLock: removes a window and its descendants without messages;
// collects the published ones so their entries can go outside the lock.
void RemoveSilentlyLocked(HWND hwnd, std::vector<HWND>* published) {
  // A handle no longer in the table is skipped: RetireQueue's list may name a child that already
  // went with its parent.
  auto it = S().windows.find(hwnd);
  if (it == S().windows.end()) return;
  auto w = it->second;
  // The loop runs over a copy because each recursive call erases its own handle from w->children.
  for (HWND child : std::vector<HWND>(w->children)) RemoveSilentlyLocked(child, published);
  EraseFrom(SiblingsLocked(*w), hwnd);
  if (w->published) published->push_back(hwnd);
  if (w->cls) --w->cls->windows;
  S().windows.erase(it);
}

// Ends a thread's part of the layer: its windows go without messages (their
// procedures may belong to objects already destroyed), senders waiting on it
// are released with a failure.
void RetireQueue(const std::shared_ptr<ThreadQueue>& q) {
  std::vector<HWND> published;
  {
    std::lock_guard lock(UiLock());
    q->alive = false;
    for (auto& sent : q->sent) {
      // Both flags are set before the wake-up, so a sender that wakes finds its wait over and the
      // send failed.
      sent->done = sent->failed = true;
      if (sent->sender) Wake(*sent->sender);
    }
    q->sent.clear();
    // Handles are gathered first because RemoveSilentlyLocked erases from the map this loop walks,
    // which would invalidate its iterator.
    std::vector<HWND> own;
    for (auto& [hwnd, w] : S().windows) {
      if (w->threadId == q->threadId) own.push_back(hwnd);
    }
    for (HWND hwnd : own) RemoveSilentlyLocked(hwnd, &published);
    S().queues.erase(q->threadId);
  }
  for (HWND hwnd : published) UnpublishWindow(hwnd);
}

// Held in thread-local storage by CurrentQueue, so the destructor runs as the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) RetireQueue(queue);
  }
};

}  // namespace

// Allocated once and never freed, since a QueueHolder destroyed late still has to lock it.
std::mutex& UiLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void SetInvalidWindowError() { SetLastError(ERROR_INVALID_WINDOW_HANDLE); }

std::shared_ptr<ThreadQueue> CurrentQueue() {
  thread_local QueueHolder holder;
  if (!holder.queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->threadId = GetCurrentThreadId();
    std::lock_guard lock(UiLock());
    S().queues[q->threadId] = q;
    holder.queue = q;
  }
  return holder.queue;
}

ThreadQueue* QueueOfLocked(DWORD threadId) {
  auto it = S().queues.find(threadId);
  return it == S().queues.end() || !it->second->alive ? nullptr : it->second.get();
}

void Wake(ThreadQueue& queue) {
  std::lock_guard lock(KernelLock());
  ++queue.wakeSeq;
  queue.cv.notify_all();
}

Window* FindLocked(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? nullptr : it->second.get();
}

std::uint64_t PaintChangesLocked() { return S().paintChanges; }
void NotePaintChangeLocked() { ++S().paintChanges; }

// The window goes to the candidates of the thread whose walk reaches it:
// the thread of its top-level window.
void NoteInvalidatedLocked(Window& w) {
  Window* top = TopLevelOfLocked(&w);
  ThreadQueue* q = top ? QueueOfLocked(top->threadId) : nullptr;
  if (!q || q->nothingToPaintAt != S().paintChanges) return;  // the next look walks anyway
  // A window already listed is not added again, so repeated invalidation of one window takes one
  // place.
  if (std::find(q->paintCandidates.begin(), q->paintCandidates.end(), w.hwnd) != q->paintCandidates.end()) return;
  if (q->paintCandidates.size() < ThreadQueue::kPaintCandidates) {
    q->paintCandidates.push_back(w.hwnd);
  } else {
    // With 16 candidates listed, a seventeenth window resets the mark to its "never" value and
    // empties the list, so the next look walks the whole tree.
    q->nothingToPaintAt = ~std::uint64_t{0};
    q->paintCandidates.clear();
  }
}

std::unordered_map<HWND, std::shared_ptr<Window>>& WindowsLocked() { return S().windows; }
std::vector<HWND>& TopLevelLocked() { return S().topLevel; }

// A WS_CHILD window whose parent is not in the table is treated as a member of the top-level list.
std::vector<HWND>& SiblingsLocked(const Window& w) {
  if (w.style & WS_CHILD) {
    if (Window* parent = FindLocked(w.parent)) return parent->children;
  }
  return S().topLevel;
}

LRESULT InvokeProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  // An exception becomes the answer 0, and CallProc still reports *failed as false, so only stderr
  // tells it from a real 0.
  try {
    return proc(hwnd, message, wParam, lParam);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window %08X: procedure threw on message 0x%04X: %s\n", hwnd.value, message, e.what());
  } catch (...) {
    std::fprintf(stderr, "window %08X: procedure threw on message 0x%04X\n", hwnd.value, message);
  }
  return 0;
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* failed) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard lock(UiLock());
    // Only the procedure pointer is copied out: the mutex is not recursive, so a procedure calling
    // back into this layer would deadlock if it were still held.
    if (Window* w = FindLocked(hwnd)) proc = w->proc;
  }
  if (failed) *failed = proc == nullptr;
  if (!proc) return InvalidWindow<LRESULT>(0);
  return InvokeProc(proc, hwnd, message, wParam, lParam);
}

Window* TopLevelOfLocked(Window* w) {
  while (w && (w->style & WS_CHILD)) {
    Window* parent = FindLocked(w->parent);
    if (!parent) break;
    w = parent;
  }
  return w;
}

bool IsDescendantLocked(const Window* w, HWND ancestor) {
  // A window is not its own descendant, and the climb stops at the first window without WS_CHILD,
  // so owner links do not count.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == ancestor) return true;
    w = FindLocked(w->parent);
  }
  return false;
}

}  // namespace dvr::ui
