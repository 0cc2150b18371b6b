// Parents, owners, siblings and control ids.
#include "platform/ui/window/window_tree.h"

#include <algorithm>

#include "platform/ui/core/ui_internal.h"

namespace dvr::ui {
namespace {

// Under UiLock: every descendant of the listed windows, depth first.
void CollectLocked(const std::vector<HWND>& list, std::vector<HWND>* out) {
  for (HWND hwnd : list) {
    Window* w = FindLocked(hwnd);
    // Skipping a message-only window skips its whole subtree too, since the recursion below is not
    // reached.
    if (!w || w->messageOnly) continue;
    out->push_back(hwnd);
    CollectLocked(w->children, out);
  }
}

// Holds the lock only for the lookup, so the enumeration callbacks run without it.
bool StillAlive(HWND hwnd) {
  std::lock_guard lock(UiLock());
  return FindLocked(hwnd) != nullptr;
}

// Only the sign of `step` counts. The ends do not wrap around: before the first and after the last
// comes NULL, as for a window that is not in the list.
HWND Sibling(const std::vector<HWND>& list, HWND hwnd, int step) {
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return HWND();
  if (step < 0) return it == list.begin() ? HWND() : *(it - 1);
  return it + 1 == list.end() ? HWND() : *(it + 1);
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

HWND GetDesktopWindow() { return HWND(kDesktopHandle); }

HWND GetParent(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(HWND());
  // WS_CHILD is tested first, so a window with both styles reports its parent and not its owner.
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : HWND();
}

HWND SetParent(HWND child, HWND newParent) {
  // The desktop and NULL become one case, so the code below needs only `p` to tell a child from a
  // top-level window.
  if (IsDesktop(newParent)) newParent = HWND();
  HWND previous;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(child);
    if (!w) return InvalidWindow(HWND());
    Window* p = newParent ? FindLocked(newParent) : nullptr;
    if (newParent && !p) return InvalidWindow(HWND());
    // Keeps the tree free of cycles. If C1 could move under its own child G, CollectLocked would
    // recurse without end.
    if (p && (newParent == child || IsDescendantLocked(p, child))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return HWND();
    }
    // A top-level window reports the desktop as its previous parent, which leaves NULL to mean
    // failure.
    previous = (w->style & WS_CHILD) ? w->parent : GetDesktopWindow();
    NotePaintChangeLocked();
    // Must come before the style and parent change, because the sibling list is looked up from
    // where the window is now.
    std::erase(SiblingsLocked(*w), child);
    if (p) {
      w->style |= WS_CHILD;
      w->style &= ~WS_POPUP;
      w->parent = newParent;
      p->children.insert(p->children.begin(), child);
    } else {
      w->style &= ~WS_CHILD;
      w->parent = HWND();
      TopLevelLocked().insert(TopLevelLocked().begin(), child);
    }
  }
  UpdatePublication(child);
  return previous;
}

HWND GetWindow(HWND hwnd, UINT command) {
  std::lock_guard lock(UiLock());
  // The desktop answers only GW_CHILD, with the topmost top-level window; other commands give NULL
  // without setting an error.
  if (IsDesktop(hwnd)) {
    if (command != GW_CHILD) return HWND();
    return TopLevelLocked().empty() ? HWND() : TopLevelLocked().front();
  }
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(HWND());
  const std::vector<HWND>& siblings = SiblingsLocked(*w);
  switch (command) {
    case GW_HWNDFIRST:
      return siblings.empty() ? HWND() : siblings.front();
    case GW_HWNDLAST:
      return siblings.empty() ? HWND() : siblings.back();
    case GW_HWNDNEXT:
      return Sibling(siblings, hwnd, 1);
    case GW_HWNDPREV:
      return Sibling(siblings, hwnd, -1);
    case GW_OWNER:
      return (w->style & WS_CHILD) ? HWND() : w->owner;
    case GW_CHILD:
      return w->children.empty() ? HWND() : w->children.front();
    // The list is in z-order, so the topmost visible and enabled window owned by `hwnd` wins. With
    // none the result is NULL, not `hwnd` itself.
    case GW_ENABLEDPOPUP:
      for (HWND top : TopLevelLocked()) {
        Window* o = FindLocked(top);
        if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return top;
      }
      return HWND();
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return HWND();
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

// When two children share an id, the one higher in z-order is returned. Grandchildren are not
// searched.
HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(dialog);
  if (!w) return InvalidWindow(HWND());
  for (HWND child : w->children) {
    Window* c = FindLocked(child);
    if (c && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return HWND();
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(0);
  return static_cast<int>(w->id);
}

// Copies the handles under the lock and calls `proc` after releasing it, so `proc` may create,
// move or destroy windows without disturbing the loop. Stopping early still returns TRUE; FALSE
// means a missing `proc` or a bad parent.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> all;
  {
    std::lock_guard lock(UiLock());
    if (!parent || IsDesktop(parent)) {
      CollectLocked(TopLevelLocked(), &all);
    } else {
      Window* w = FindLocked(parent);
      if (!w) return InvalidWindow(FALSE);
      CollectLocked(w->children, &all);
    }
  }
  for (HWND hwnd : all) {
    // A window that died since the copy is passed over and does not end the loop; only a FALSE
    // from `proc` does.
    if (StillAlive(hwnd) && !proc(hwnd, lParam)) break;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> tops;
  {
    std::lock_guard lock(UiLock());
    // Filters message-only windows while the lock is held. The loop further down then works on its
    // own copy, as in EnumChildWindows.
    for (HWND top : TopLevelLocked()) {
      Window* w = FindLocked(top);
      if (w && !w->messageOnly) tops.push_back(top);
    }
  }
  for (HWND hwnd : tops) {
    if (StillAlive(hwnd) && !proc(hwnd, lParam)) break;
  }
  return TRUE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard lock(UiLock());
  return IsDescendantLocked(FindLocked(hwnd), parent) ? TRUE : FALSE;
}
