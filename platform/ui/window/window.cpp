// CreateWindowEx and DestroyWindow.
#include "platform/ui/window/window.h"
#include "platform/ui/controls/controls.h"

#include "platform/kernel/thread.h"
#include "platform/ui/process/handle_ranges.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/non_client.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/queue/queue_wait.h"
#include "platform/ui/core/ui_internal.h"
#include "platform/ui/process/window_directory.h"

namespace dvr::ui {
namespace {

// A default x overrides y as well, and a default width overrides the height: x = CW_USEDEFAULT
// with y = 50 gives 0, 0. A default height alone keeps the width, so 300 by default becomes 300 by
// 480, or 300 by 0 for a child.
void ResolveDefaults(bool child, int* x, int* y, int* width, int* height) {
  if (*x == CW_USEDEFAULT) *x = *y = 0;
  if (*y == CW_USEDEFAULT) *y = 0;
  if (*width == CW_USEDEFAULT) {
    *width = child ? 0 : 640;
    *height = child ? 0 : 480;
  }
  if (*height == CW_USEDEFAULT) *height = child ? 0 : 480;
}

// Under UiLock: links a new window into the tree. Children go below their
// siblings, so that sibling order is creation order (dialog tab order rests
// on it); top-level windows go on top of the non-topmost ones.
void LinkLocked(Window& w) {
  NotePaintChangeLocked();
  if (w.style & WS_CHILD) {
    SiblingsLocked(w).push_back(w.hwnd);
    return;
  }
  auto& list = TopLevelLocked();
  auto it = list.begin();
  // The front of the list is the top. A topmost window goes straight to the front; another one
  // passes the leading topmost windows, so B added to T1, T2, A gives T1, T2, B, A.
  if (!(w.exStyle & WS_EX_TOPMOST)) {
    while (it != list.end()) {
      Window* other = FindLocked(*it);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++it;
    }
  }
  list.insert(it, w.hwnd);
}

// Under UiLock: the new window's record, or null with the last error set.
std::shared_ptr<Window> MakeWindowLocked(HWND hwnd, const CREATESTRUCT& cs, HWND parent) {
  // The class and parent are checked before anything is registered, so a failure here leaves no
  // record, link or class count to undo.
  auto cls = FindClassLocked(cs.lpszClass);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = parent ? FindLocked(parent) : nullptr;
  if (parent && !parentWindow) return InvalidWindow<std::shared_ptr<Window>>(nullptr);
  auto w = std::make_shared<Window>();
  w->hwnd = hwnd;
  w->threadId = GetCurrentThreadId();
  w->cls = cls;
  w->proc = cls->info.lpfnWndProc;
  // The window stays hidden through its creation messages; CreateWindowEx shows it at the end from
  // its own `style` argument.
  w->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
  w->exStyle = cs.dwExStyle;
  if (w->style & WS_CHILD) {
    w->parent = parent;
  } else if (parentWindow) {
    w->owner = TopLevelOfLocked(parentWindow)->hwnd;  // an owner is always top-level
  }
  w->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
  w->instance = cs.hInstance;
  w->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  w->extra.resize(static_cast<std::size_t>(cls->info.cbWndExtra));
  // FreeWindow takes this count back.
  ++cls->windows;
  WindowsLocked()[hwnd] = w;
  LinkLocked(*w);
  return w;
}

// Under UiLock: the window and its descendants are being destroyed.
void MarkDestroyingLocked(Window* w) {
  // Marking the whole subtree up front makes a DestroyWindow call on any of these windows from a
  // message handler return TRUE at once instead of starting a second teardown.
  w->destroying = true;
  for (HWND child : w->children) {
    if (Window* c = FindLocked(child)) MarkDestroyingLocked(c);
  }
}

// Answers a copy, because the callers run window procedures while they walk it and those may
// change the real list.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  return w ? w->children : std::vector<HWND>();
}

// Delivers a destruction message on the window's own thread.
void Deliver(HWND hwnd, UINT message) {
  DWORD owner = 0;
  {
    // Only the owning thread is read under the lock. The message goes out after its release, since
    // the procedure may call back into this layer; a window already gone gets nothing.
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) owner = w->threadId;
  }
  if (!owner) return;
  if (owner == GetCurrentThreadId()) {
    CallProc(hwnd, message, 0, 0);
  } else {
    SendMessage(hwnd, message, 0, 0);
  }
}

// Parents hear WM_DESTROY before their children, so a parent's handler still finds its children
// there.
void SendDestroy(HWND hwnd) {
  Deliver(hwnd, WM_DESTROY);
  for (HWND child : ChildrenOf(hwnd)) SendDestroy(child);
}

// Removes the record after its last message.
void FreeWindow(HWND hwnd) {
  bool published = false;
  {
    std::lock_guard lock(UiLock());
    auto it = WindowsLocked().find(hwnd);
    if (it == WindowsLocked().end()) return;
    auto w = it->second;
    std::erase(SiblingsLocked(*w), hwnd);
    ForgetWindowLocked(*w);
    // The queue must not go on naming a dead window as focused or active.
    if (ThreadQueue* q = QueueOfLocked(w->threadId)) {
      if (q->focus == hwnd) q->focus = HWND();
      if (q->active == hwnd) q->active = HWND();
    }
    // DestroyWindow takes along only owned windows of the same thread; those of other threads live
    // on and lose their owner here.
    for (auto& [other, ow] : WindowsLocked()) {
      if (ow->owner == hwnd) ow->owner = HWND();
    }
    if (w->cls) --w->cls->windows;
    published = w->published;
    WindowsLocked().erase(it);
  }
  // Done outside UiLock, from a flag saved before the record was erased.
  if (published) UnpublishWindow(hwnd);
}

// The reverse of SendDestroy: children go first, each freed right after its last message, so a
// parent's record outlasts those of its children.
void SendNcDestroy(HWND hwnd) {
  for (HWND child : ChildrenOf(hwnd)) SendNcDestroy(child);
  Deliver(hwnd, WM_NCDESTROY);
  FreeWindow(hwnd);
}

bool Alive(HWND hwnd) {
  std::lock_guard lock(UiLock());
  return FindLocked(hwnd) != nullptr;
}

// The messages of creation; false when the window was refused or died.
bool RunCreation(HWND hwnd, CREATESTRUCT* cs) {
  // A refused WM_NCCREATE is answered with WM_NCDESTROY alone; WM_DESTROY is not sent.
  if (!CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs))) {
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
    return false;
  }
  // Any of these messages may destroy the window, so it is looked up again by handle after each
  // step and no Window pointer is kept across a call.
  if (!Alive(hwnd)) return false;
  AskClientAreaAtCreation(hwnd);
  if (!Alive(hwnd)) return false;
  // Unlike a refused WM_NCCREATE, -1 here goes through the full DestroyWindow, with both
  // WM_DESTROY and WM_NCDESTROY.
  if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) {
    DestroyWindow(hwnd);
    return false;
  }
  if (!Alive(hwnd)) return false;
  // WM_SIZE and WM_MOVE describe the client area, inside the frame.
  RECT client{};
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) client = ClientInWindowLocked(*w);
  }
  // A 120 by 90 window at 100, 50 with a one-pixel border reports a size of 118 by 88 and a
  // position of 101, 51.
  CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<unsigned>(client.right - client.left), static_cast<unsigned>(client.bottom - client.top)));
  CallProc(hwnd, WM_MOVE, 0,
           MAKELPARAM(static_cast<unsigned>(cs->x + client.left), static_cast<unsigned>(cs->y + client.top)));
  return Alive(hwnd);
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  CurrentQueue();
  dvr::RegisterStandardControls();
  // HWND_MESSAGE is a marker, not a window, so it is remembered before the parent is cleared. The
  // desktop counts as no parent, and a WS_CHILD window is refused in both cases.
  bool messageOnly = parent == HWND_MESSAGE;
  if (messageOnly || IsDesktop(parent)) parent = HWND();
  if ((style & WS_CHILD) && !parent) {
    SetLastError(messageOnly ? ERROR_INVALID_PARAMETER : ERROR_TLW_WITH_WSCHILD);
    return HWND();
  }
  ResolveDefaults((style & WS_CHILD) != 0, &x, &y, &width, &height);
  HWND hwnd = AllocateHandle();
  if (!hwnd) {
    SetLastError(ERROR_OUTOFMEMORY);
    return HWND();
  }
  CREATESTRUCT cs{param,    instance, menuOrId,   parent,        height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  {
    std::lock_guard lock(UiLock());
    auto w = MakeWindowLocked(hwnd, cs, parent);
    if (!w) return HWND();
    w->messageOnly = messageOnly;
  }
  // The hook runs without UiLock and may change `cs`. A refused window has had no messages yet, so
  // its record is simply removed.
  if (CbtCreateRefused(hwnd, &cs)) {
    FreeWindow(hwnd);
    return HWND();
  }
  {
    // A hook may have moved or resized the window before its first message.
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) w->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  }
  if (!RunCreation(hwnd, &cs)) return HWND();
  UpdatePublication(hwnd);
  if ((style & WS_VISIBLE) && !messageOnly) ApplyShow(hwnd, true, !(style & WS_CHILD));
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  std::vector<HWND> focusLosers;
  bool paintGoodbye = false;
  {
    // This first pass only decides whether to call the paint code, which runs unlocked; the second
    // pass therefore looks the window up and checks it afresh.
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    paintGoodbye = w && w->threadId == GetCurrentThreadId() && !w->destroying;
  }
  // The parent repaints where a child was; a top-level window's last
  // picture is still there for the display.
  if (paintGoodbye) PaintWindowDestroying(hwnd);
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    if (w->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->destroying) return TRUE;
    MarkDestroyingLocked(w);
    w->style &= ~WS_VISIBLE;
    // Owned windows are only collected here. Destroying them sends messages and changes this very
    // list, so it waits until the lock is released.
    for (HWND top : TopLevelLocked()) {
      Window* o = FindLocked(top);
      if (o && o->owner == hwnd && o->threadId == w->threadId) owned.push_back(top);
    }
    ThreadQueue* q = QueueOfLocked(w->threadId);
    // The focus is cleared before WM_KILLFOCUS goes out, whether the window itself or a descendant
    // had it.
    if (q && q->focus && (q->focus == hwnd || IsDescendantLocked(FindLocked(q->focus), hwnd))) {
      focusLosers.push_back(q->focus);
      q->focus = HWND();
    }
  }
  // Owned windows are torn down completely while their owner still has its record; then come the
  // focus loss, WM_DESTROY from the top down and WM_NCDESTROY from the bottom up.
  for (HWND o : owned) DestroyWindow(o);
  for (HWND f : focusLosers) CallProc(f, WM_KILLFOCUS, 0, 0);
  UpdatePublication(hwnd);
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  return TRUE;
}

// Runs the procedure it is given, not the window's current one, so a subclassing procedure can
// pass messages to the one it replaced.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return InvokeProc(proc, hwnd, message, wParam, lParam);
}
