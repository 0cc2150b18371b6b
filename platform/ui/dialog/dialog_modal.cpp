// Modal runs of dialogs.
#include <utility>

#include "platform/kernel/thread.h"
#include "platform/ui/dialog/dialog_manager.h"
#include "platform/ui/dialog/dialog_state.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_state.h"

using namespace dvr::ui;

namespace {

// Re-enables the owner a modal run disabled, once.
struct OwnerLock {
  HWND owner;
  bool disabled = false;

  explicit OwnerLock(HWND o) : owner(o) {
    if (owner && IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      disabled = true;
    }
  }
  void Release() {
    if (!disabled) return;
    disabled = false;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
  ~OwnerLock() { Release(); }
};

}  // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM initParam) {
  const HWND owner = parent ? TopLevelOf(parent) : HWND();
  // The owner is disabled before WM_INITDIALOG, as on Windows, so that a
  // dialog ended from its own initialisation still leaves it enabled.
  OwnerLock lock(owner);
  HWND dialog = CreateDialogIndirectParam(instance, t, owner, proc, initParam);
  if (!dialog) return -1;
  auto state = FindDialogState(dialog);
  if (!state) return -1;
  state->modal = true;
  if (lock.disabled && !state->ended) {
    state->disabledOwner = owner;  // EndDialog enables it from now on
    lock.disabled = false;
  }
  if (!state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  bool quit = false;
  while (!state->ended && IsWindow(dialog)) {
    MSG msg;
    if (!GetMessage(&msg, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      quit = true;
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  const INT_PTR result = state->ended && !quit ? state->result : -1;
  lock.Release();
  if (HWND o = std::exchange(state->disabledOwner, HWND()); o && IsWindow(o)) EnableWindow(o, TRUE);
  if (owner && IsWindow(owner) && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId()) {
    SetActiveWindow(owner);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM initParam) {
  const int id = ResourceNumber(name);
  auto t = id < 0 ? nullptr : dvr::FindDialogTemplate(id);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return DialogBoxIndirectParam(instance, t.get(), parent, proc, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = FindDialogState(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->result = result;
  state->ended = true;
  // The owner gets its input back before the dialog goes, so activation
  // can return to it.
  if (HWND owner = std::exchange(state->disabledOwner, HWND()); owner && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
  }
  ShowWindow(dialog, SW_HIDE);
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the run if it waits
  return TRUE;
}
