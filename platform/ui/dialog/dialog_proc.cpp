// The dialog class and its default procedure.
#include <mutex>
#include <unordered_map>

#include "platform/gdi/objects.h"
#include "platform/gdi/system_metrics.h"
#include "platform/ui/dialog/dialog_state.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

// Guards the map alone, not the fields of a DialogState. Lookups hand out a shared_ptr, so a modal
// run can still read `ended` and `result` after WM_NCDESTROY has removed the entry.
std::mutex g_lock;
std::unordered_map<HWND, std::shared_ptr<DialogState>>& States() {
  // Allocated once and never deleted, so a lookup during static destruction still finds a map.
  static auto* states = new std::unordered_map<HWND, std::shared_ptr<DialogState>>;
  return *states;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::shared_ptr<DialogState> FindDialogState(HWND dialog) {
  std::lock_guard guard(g_lock);
  auto it = States().find(dialog);
  return it == States().end() ? nullptr : it->second;
}

std::shared_ptr<DialogState> AddDialogState(HWND dialog) {
  std::lock_guard guard(g_lock);
  auto& slot = States()[dialog];
  // A second call for the same dialog returns the state it already has.
  if (!slot) slot = std::make_shared<DialogState>();
  return slot;
}

void RemoveDialogState(HWND dialog) {
  // Declared outside the locked block so that DeleteObject, and the state's destruction if this
  // was the last reference, run after g_lock is released.
  std::shared_ptr<DialogState> gone;
  {
    std::lock_guard guard(g_lock);
    auto it = States().find(dialog);
    if (it == States().end()) return;
    gone = std::move(it->second);
    States().erase(it);
  }
  if (gone->ownsFont && gone->font) DeleteObject(gone->font);
}

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DialogClassProc;
    // Reserves the window bytes that DWLP_DLGPROC and DWLP_MSGRESULT index; DefDlgProc reads both.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kDialogClassName;
    RegisterClass(&wc);
  });
}

HWND TopLevelOf(HWND hwnd) {
  // WS_CHILD is tested before GetParent because GetParent answers the owner for a popup. An owned
  // dialog therefore ends the walk at itself.
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    HWND parent = GetParent(hwnd);
    if (!parent) break;
    hwnd = parent;
  }
  return hwnd;
}

}  // namespace dvr::ui

using namespace dvr::ui;

namespace {

// Messages whose answer is the dialog procedure's return value itself.
bool AnswersDirectly(UINT message) {
  // For a message not listed here a nonzero return only means "handled", and DefDlgProc takes the
  // answer from DWLP_MSGRESULT.
  switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case 0x0039:  // WM_COMPAREITEM
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
    case 0x0037:  // WM_QUERYDRAGICON
      return true;
    default:
      return false;
  }
}

bool IsInside(HWND dialog, HWND hwnd) { return hwnd && IsChild(dialog, hwnd); }

void FocusControl(HWND control) {
  SetFocus(control);
  // Selects the whole text of an edit, so that typing replaces it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

void RestoreFocus(HWND dialog, DialogState* state) {
  if (IsInside(dialog, GetFocus())) return;
  // The saved control may have been destroyed or disabled since, so it is checked again. The
  // fallback is the first tab stop; with no stop at all the target is null and the focus stays
  // where it is.
  HWND target = state && IsInside(dialog, state->savedFocus) && IsWindowEnabled(state->savedFocus)
                    ? state->savedFocus
                    : GetNextDlgTabItem(dialog, HWND(), FALSE);
  if (target) FocusControl(target);
}

// The id of the default push button when none was set: the first control
// that calls itself one.
int DefaultButtonId(HWND dialog) {
  for (HWND c : dvr::DialogOrder(dialog)) {
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
  }
  return 0;
}

// The look of push buttons follows the default id.
void SetDefaultId(HWND dialog, DialogState* state, int id) {
  // Read before defId changes, since the old button has to lose its look. With defId 0, a template
  // whose default is IDOK and a new id of 30, old is IDOK: that button becomes plain and 30
  // becomes the default. The WM_GETDLGCODE checks below keep BM_SETSTYLE away from controls that
  // are not push buttons.
  const int old = state->defId ? state->defId : DefaultButtonId(dialog);
  state->defId = id;
  if (old == id) return;
  if (HWND before = old ? GetDlgItem(dialog, old) : HWND();
      before && (SendMessage(before, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    SendMessage(before, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (HWND after = id ? GetDlgItem(dialog, id) : HWND();
      after && (SendMessage(after, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(after, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

LRESULT NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // A nonzero low word of lParam makes wParam a window handle, the form mnemonics use; otherwise
  // wParam is a direction, nonzero for backwards.
  HWND target = LOWORD(lParam) ? HWND(static_cast<std::uint32_t>(wParam))
                               : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
  if (target && IsInside(dialog, target)) FocusControl(target);
  return 0;
}

LRESULT DialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto state = FindDialogState(dialog);
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (state && IsInside(dialog, GetFocus())) state->savedFocus = GetFocus();
      } else {
        RestoreFocus(dialog, state.get());
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, state.get());
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing becomes a posted Cancel click, so the dialog procedure decides what happens. A
      // disabled Cancel blocks it; without a Cancel button IDCANCEL is still posted, with a null
      // handle.
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(cancel.value));
      }
      return 0;
    }
    case WM_NEXTDLGCTL:
      return NextControl(dialog, wParam, lParam);
    case DM_GETDEFID: {
      const int id = state && state->defId ? state->defId : DefaultButtonId(dialog);
      return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      if (state) SetDefaultId(dialog, state.get(), static_cast<int>(wParam));
      return TRUE;
    case WM_SETFONT:
      // Replacing the font deletes one made from the template; the new one stays the sender's to
      // delete. Setting the same font again leaves the ownership unchanged.
      if (state && state->font != reinterpret_cast<HFONT>(wParam)) {
        if (state->ownsFont && state->font) DeleteObject(state->font);
        state->font = reinterpret_cast<HFONT>(wParam);
        state->ownsFont = false;
      }
      return 0;
    case WM_GETFONT:
      return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_NCDESTROY:
      RemoveDialogState(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
  if (proc) {
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    // Returned even when FALSE, because that answer says the procedure placed the focus itself.
    if (message == WM_INITDIALOG) return handled;
    if (handled) return AnswersDirectly(message) ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    if (!IsWindow(dialog)) return 0;  // the procedure destroyed the dialog
  } else if (message == WM_INITDIALOG) {
    return TRUE;  // no procedure: the first control takes the focus
  }
  return DialogDefault(dialog, message, wParam, lParam);
}
