/*
 * Filters a message loop's traffic for one dialog. Messages for other windows are refused; for its
 * own, key presses go to HandleKey first, then characters are tried as mnemonics, and what remains
 * is translated and dispatched here. Each step asks a control for its WM_GETDLGCODE answer before
 * taking a key from it. No state is kept between calls: focus and default button are looked up
 * afresh.
 */
#include "platform/ui/dialog/dialog_manager.h"

#include "platform/ui/window/input_port.h"
#include "platform/ui/dialog/dialog_mnemonic.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace {

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

UINT CodeOf(HWND control, MSG* msg) {
  return control ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)))
                 : 0u;
}

// TRUE in lParam marks wParam as the window to focus, not as a next or previous direction.
void Focus(HWND dialog, HWND target) {
  SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(target.value), TRUE);
}

// Sends the button's click to the dialog when the button can be pressed.
void Command(HWND dialog, int id) {
  // Only a disabled button blocks the command. With no such button it is still sent, with a null
  // handle, so Escape works in a dialog without a cancel button.
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(button.value));
}

int EnterTarget(HWND dialog, HWND focus, UINT code) {
  if (focus && (code & DLGC_DEFPUSHBUTTON)) return GetDlgCtrlID(focus);
  if (focus && (code & DLGC_UNDEFPUSHBUTTON)) return GetDlgCtrlID(focus);
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The high word tells a real id from no answer: 0x534B0005 gives 5, and 0 falls back to IDOK.
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

bool HandleKey(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  // Focus outside this dialog counts as none, so Tab starts afresh and arrows are left alone.
  if (focus && focus != dialog && !IsChild(dialog, focus)) focus = HWND();
  const UINT code = CodeOf(focus ? focus : msg->hwnd, msg);
  if (code & DLGC_WANTMESSAGE) return false;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, focus, ShiftDown());
      if (next) Focus(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) || !focus) return false;
      HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
      // A group with no other control still uses up the arrow key, but nothing is clicked.
      if (!next || next == focus) return true;
      Focus(dialog, next);
      if (CodeOf(next, msg) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN:
      Command(dialog, EnterTarget(dialog, focus, code));
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // A key taken here never reaches TranslateMessage, so it produces no WM_CHAR.
  if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg)) return TRUE;
  // Alt+letter, or a letter typed where the focus takes no characters.
  if (msg->message == WM_SYSCHAR && dvr::ui::HandleMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
  if (msg->message == WM_CHAR && !(CodeOf(GetFocus() ? GetFocus() : msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) &&
      dvr::ui::HandleMnemonic(dialog, static_cast<char>(msg->wParam))) {
    return TRUE;
  }
  // The characters of keys the manager took are not typed anywhere.
  if (msg->message == WM_CHAR && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
    HWND focus = GetFocus();
    const UINT code = CodeOf(focus ? focus : msg->hwnd, msg);
    // Tab has its own test because a control may want tabs without asking for other characters.
    if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTCHARS)) && !(msg->wParam == '\t' && (code & DLGC_WANTTAB))) {
      return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  // TRUE tells the caller that the message is already dispatched and must not be dispatched again.
  return TRUE;
}
