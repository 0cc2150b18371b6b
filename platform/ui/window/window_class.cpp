/*
 * Keeps this process's table of window classes and finds entries by name or atom. RegisterClass
 * and RegisterClassEx both end in Register, which checks the record, takes its own copies of the
 * strings and appends the class. Lookups go through FindClassLocked, which takes no lock itself,
 * so its callers must hold UiLock. GetClassName starts from a window handle instead and asks
 * outside this process when the handle is not found here.
 */
#include "platform/ui/window/window_class.h"
#include "platform/ui/controls/controls.h"

#include <strings.h>

#include <cstring>

#include "platform/ui/core/ui_internal.h"
#include "platform/ui/core/ui_state.h"

namespace dvr::ui {
namespace {

// The vector is allocated once and never freed, so it stays usable by code that runs during static
// destruction. Callers hold UiLock.
std::vector<std::shared_ptr<WindowClass>>& ClassesLocked() {
  static auto* classes = new std::vector<std::shared_ptr<WindowClass>>;
  return *classes;
}

ATOM Register(const WNDCLASSEX& wc) {
  // The IS_INTRESOURCE test must come before the dereference: an atom passed as a name is a small
  // number, not an address. 4096 extra bytes are accepted, 4097 refused.
  if (!wc.lpszClassName || !wc.lpfnWndProc || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName ||
      wc.cbWndExtra < 0 || wc.cbClsExtra < 0 || wc.cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(UiLock());
  if (FindClassLocked(wc.lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  static ATOM nextAtom = 0xC000;
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->atom = nextAtom++;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
  cls->info = wc;
  // The copied record still points at the caller's strings, which may be gone after the call, so
  // both pointers are turned to the class's own copies.
  cls->info.lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  cls->info.lpszClassName = cls->name.c_str();  // valid while the class is registered
  ClassesLocked().push_back(cls);
  return cls->atom;
}

}  // namespace

std::shared_ptr<WindowClass> FindClassLocked(LPCSTR name) {
  if (!name) return nullptr;
  for (auto& cls : ClassesLocked()) {
    // An atom is compared as a number, because strcasecmp would read it as an address.
    if (IS_INTRESOURCE(name) ? cls->atom == reinterpret_cast<std::uintptr_t>(name)
                             : strcasecmp(cls->name.c_str(), name) == 0) {
      return cls;
    }
  }
  return nullptr;
}

}  // namespace dvr::ui

using namespace dvr::ui;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,   wc->lpfnWndProc,   wc->cbClsExtra,   wc->cbWndExtra,  wc->hInstance,
                wc->hIcon,          wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return Register(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  std::lock_guard lock(UiLock());
  auto cls = FindClassLocked(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  // This drops only the table's reference; whoever else holds the shared pointer keeps the class
  // and its strings alive.
  std::erase(ClassesLocked(), cls);
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, LPWNDCLASSEX wc) {
  dvr::RegisterStandardControls();
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(UiLock());
  auto cls = FindClassLocked(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  const UINT size = wc->cbSize;  // the caller's, whatever it was
  *wc = cls->info;
  wc->cbSize = size;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEX ex{};
  ex.cbSize = sizeof ex;
  if (!GetClassInfoEx(instance, className, &ex)) return FALSE;
  *wc = WNDCLASS{ex.style,   ex.lpfnWndProc,   ex.cbClsExtra,   ex.cbWndExtra,    ex.hInstance,
                 ex.hIcon, ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  bool found = false;
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) {
      name = w->cls ? w->cls->name : "";
      found = true;
    }
  }
  // The lock was released at the end of the block above, so it is not held while another process
  // is being asked.
  if (!found) {
    Reply reply;
    if (!QueryForeignWindow(hwnd, &reply)) return 0;
    name = reply.className;
  }
  // One place is kept for the terminator: "Button" with maxCount 4 gives n = 3 and the text "But".
  int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}
