/*
 * Builds two small modal dialogs in memory and runs them through DialogBoxIndirectParam.
 * AskButtons and AskText lay out a template on the base that Frame gives, then block until
 * ButtonsProc or TextProc ends the dialog with the id of the pressed button. Because the call
 * blocks, templates and data on the caller's stack stay valid for as long as the dialog uses them.
 */
#include "platform/ui/dialog/question_dialogs.h"

#include <algorithm>

#include "platform/ui/dialog/dialog.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

#define QD_STATIC 0x0000u  // SS_LEFT
#define QD_PUSH 0x0000u    // BS_PUSHBUTTON
#define QD_DEFPUSH 0x0001u // BS_DEFPUSHBUTTON
#define QD_EDIT_AUTOHSCROLL 0x0080u

constexpr int kTextId = 0xFFFF;
constexpr int kEditId = 100;

// Carries AskText's string to TextProc through the dialog's creation parameter. The pointer is
// borrowed, so the string must outlive the dialog.
struct TextBox {
  std::string* text;
};

// Size of the text in dialog units, roughly: four units a character.
SIZE TextSize(const std::string& text) {
  int lines = 1, longest = 0, run = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  // "Disk full" has 9 characters, so it measures 40 by 10. The width stops growing at 89
  // characters (89 * 4 + 4 = 360). An empty text still counts as one line.
  return SIZE{std::min(longest * 4 + 4, 360), lines * 10};
}

INT_PTR ButtonsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The default button starts with the focus, so Enter presses it.
    if (HWND button = GetDlgItem(dialog, static_cast<int>(lParam))) {
      SetFocus(button);
      // FALSE says the focus is already placed; TRUE would let the dialog manager move it to a
      // control of its own choice.
      return FALSE;
    }
    return TRUE;
  }
  // BN_CLICKED is 0, so the IDCANCEL command that Escape sends, with a zero high word, passes this
  // test as well.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    // Escape and the close box come as IDCANCEL; without a Cancel button
    // they do nothing.
    if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) return TRUE;
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

INT_PTR TextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Kept in the dialog's own slot because later WM_COMMAND messages do not carry the creation
    // parameter.
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    SetDlgItemText(dialog, kEditId, reinterpret_cast<TextBox*>(lParam)->text->c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    if (LOWORD(wParam) == IDOK) {
      auto* box = reinterpret_cast<TextBox*>(GetWindowLongPtr(dialog, DWLP_USER));
      HWND edit = GetDlgItem(dialog, kEditId);
      // GetWindowText writes a terminator too, hence one extra byte; the resize to the returned
      // count drops it again. For "cam" the buffer is 4 bytes and the result 3.
      std::string value(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
      value.resize(static_cast<size_t>(GetWindowText(edit, value.data(), static_cast<int>(value.size()))));
      *box->text = value;
    }
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// x and y stay 0, since DS_CENTER places the box.
DialogTemplate Frame(const std::string& title, short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.title = title;
  t.cx = cx;
  t.cy = cy;
  return t;
}

}  // namespace

int AskButtons(HWND owner, const std::string& title, const std::string& text,
               const std::vector<std::pair<int, std::string>>& buttons, int defaultId, int) {
  const SIZE size = TextSize(text);
  const short n = static_cast<short>(buttons.size());
  // Each button is 50 wide with a gap of 4, and the last has no gap after it: two buttons take
  // 104, three take 158. With "Disk full" and two buttons the box is max(60, 124) = 124 wide, and
  // the buttons start at 10 and 64.
  const short rowWidth = static_cast<short>(n * 54 - 4);
  const short cx = static_cast<short>(std::max<int>(size.cx + 20, rowWidth + 20));
  DialogTemplate t = Frame(title, cx, static_cast<short>(size.cy + 44));
  t.items.push_back(DialogItem{"STATIC", kTextId, text, WS_VISIBLE | QD_STATIC, 0, 10, 10,
                               static_cast<short>(cx - 20), static_cast<short>(size.cy)});
  short x = static_cast<short>((cx - rowWidth) / 2);
  for (const auto& [id, label] : buttons) {
    const DWORD kind = id == defaultId ? QD_DEFPUSH : QD_PUSH;
    // Only the first button starts a group, as x has moved on for the others. The arrow keys then
    // move among the buttons as one group.
    const DWORD group = x == (cx - rowWidth) / 2 ? WS_GROUP : 0u;
    t.items.push_back(DialogItem{"BUTTON", id, label, WS_VISIBLE | WS_TABSTOP | group | kind, 0, x,
                                 static_cast<short>(size.cy + 20), 50, 14});
    x = static_cast<short>(x + 54);
  }
  // defaultId travels as the creation parameter, which ButtonsProc reads in WM_INITDIALOG to place
  // the focus.
  return static_cast<int>(DialogBoxIndirectParam(nullptr, &t, owner, &ButtonsProc, defaultId));
}

bool AskText(HWND owner, const std::string& title, const std::string& prompt, std::string* text) {
  DialogTemplate t = Frame(title, 260, 70);
  t.items.push_back(DialogItem{"STATIC", kTextId, prompt, WS_VISIBLE | QD_STATIC, 0, 10, 8, 240, 10});
  t.items.push_back(DialogItem{"EDIT", kEditId, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | QD_EDIT_AUTOHSCROLL,
                               0, 10, 22, 240, 14});
  t.items.push_back(DialogItem{"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | QD_DEFPUSH, 0, 146, 48,
                               50, 14});
  t.items.push_back(DialogItem{"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | QD_PUSH, 0, 200, 48, 50, 14});
  TextBox box{text};
  // The dialog edits a copy, and *text is written only after IDOK. Cancel, or a dialog that could
  // not be made, leaves the caller's string as it was.
  std::string edited = *text;
  box.text = &edited;
  if (DialogBoxIndirectParam(nullptr, &t, owner, &TextProc, reinterpret_cast<LPARAM>(&box)) != IDOK) return false;
  *text = edited;
  return true;
}

}  // namespace dvr::ui
