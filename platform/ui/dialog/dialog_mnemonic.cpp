// The dialog manager's mnemonics: a control whose text marks a letter with
// '&' is reached by that letter.
#include "platform/ui/dialog/dialog_mnemonic.h"

#include <strings.h>

#include <cctype>
#include <string>

#include "platform/ui/dialog/dialog_nav.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

constexpr DWORD kStaticNoPrefix = 0x00000080L;  // SS_NOPREFIX: '&' shows as is

// The letter after the text's single '&', or 0.
char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    ++i;  // "&&" is an ampersand
  }
  return 0;
}

bool Reachable(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

bool ShowsAmpersands(HWND control) {
  char cls[16] = {};
  GetClassName(control, cls, sizeof cls);
  return strcasecmp(cls, "STATIC") == 0 && (static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & kStaticNoPrefix);
}

HWND FindMnemonic(HWND dialog, char letter) {
  for (HWND c : DialogOrder(dialog)) {
    if (!Reachable(c)) continue;
    if (ShowsAmpersands(c)) continue;
    char text[256] = {};
    GetWindowText(c, text, sizeof text);
    if (MnemonicOf(text) == letter) return c;
  }
  return HWND();
}

void FocusMnemonicTarget(HWND dialog, HWND target) {
  SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(target.value), TRUE);
}

}  // namespace

bool HandleMnemonic(HWND dialog, char typed) {
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
  if (!std::isalnum(static_cast<unsigned char>(letter))) return false;
  HWND control = FindMnemonic(dialog, letter);
  if (!control) return false;
  const UINT code = static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, 0));
  if (code & DLGC_STATIC) {
    // A label or group box hands its letter to the control after it.
    if (HWND next = GetNextDlgTabItem(dialog, control, FALSE)) FocusMnemonicTarget(dialog, next);
  } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED), static_cast<LPARAM>(control.value));
  } else if (code & DLGC_BUTTON) {
    FocusMnemonicTarget(dialog, control);
    SendMessage(control, BM_CLICK, 0, 0);
  } else {
    FocusMnemonicTarget(dialog, control);
  }
  return true;
}

}  // namespace dvr::ui
