// A probe control for the dialog tests: its style's low byte says what it
// is to the dialog manager (what WM_GETDLGCODE answers), and it clicks and
// keeps a check like a button. The dialog code must work with any control
// that answers these messages, so the tests use one whose answers they
// choose.
#pragma once

#include <string>

#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace dvr::testing {

enum ProbeKind : DWORD { kPlain = 0, kPush = 1, kDefPush = 2, kRadio = 3, kTextField = 4 };

inline LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      switch (GetWindowLong(hwnd, GWL_STYLE) & 0xFF) {
        case kPush: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case kDefPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case kRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case kTextField: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        default: return 0;
      }
    case BM_CLICK:
      SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                  static_cast<LPARAM>(hwnd.value));
      return 0;
    case BM_SETCHECK:
      SetWindowLongPtr(hwnd, 0, static_cast<LONG_PTR>(wParam));
      return 0;
    case BM_GETCHECK:
      return GetWindowLongPtr(hwnd, 0);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The probe's window class, registered once per process.
inline const std::string& ProbeClass() {
  static const std::string name = RegisterTestClass("Probe", &ProbeProc, sizeof(LONG_PTR));
  return name;
}

}  // namespace dvr::testing
