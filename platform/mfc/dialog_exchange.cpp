// Dialog data exchange: members to controls and back.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/mfc/dialog.h"
#include "platform/ui/dialog/dialog_codes.h"

#ifndef CB_ERR
#define CB_ERR (-1)
#endif
#ifndef CB_GETCURSEL
#define CB_GETCURSEL 0x0147
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#endif

namespace {

// FromHandle lends a CWnd for the bare handle, so the text arrives in a CString of its own size,
// with no fixed buffer to cut it short.
CString TextOf(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

// Reads a whole decimal number in [lo, hi]; refuses anything else with a
// word to the operator.
long long ReadNumber(CDataExchange* pDX, HWND control, long long lo, long long hi) {
  const CString text = TextOf(control);
  const char* p = text.GetString();
  while (*p == ' ') ++p;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // refuse a good number.
  errno = 0;
  const long long n = std::strtoll(p, &end, 10);
  while (end && *end == ' ') ++end;
  // Leading spaces are already skipped, so end == p means no digits: an empty field or "many". "12
  // " passes because the loop above moved end to the terminator; "12x" stops at the x and is
  // refused.
  if (end == p || !end || *end || errno == ERANGE || n < lo || n > hi) {
    AfxMessageBox(lo < 0 ? "Please enter an integer." : "Please enter a positive integer.", MB_OK | MB_ICONEXCLAMATION);
    // Fail does not return, so the caller's member keeps its old value and the return below is
    // reached only with a number in range.
    pDX->Fail();
  }
  return n;
}

template <typename T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, const char* format) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<T>(ReadNumber(pDX, control, lo, hi));
  } else {
    // Widening to long long lets one format serve each T; the longest 64-bit value takes 20
    // characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    ::SetWindowText(control, text);
  }
}

// A control's one number (a check state, a selected index), read with
// `get` and set with `set` in its wParam.
void ExchangeState(CDataExchange* pDX, int nIDC, int& value, UINT get, UINT set) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // For a combo box with nothing selected this stores CB_ERR, -1.
    value = static_cast<int>(::SendMessage(control, get, 0, 0));
  } else {
    ::SendMessage(control, set, static_cast<WPARAM>(value), 0);
  }
}

bool IsRadio(HWND control) {
  return (::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(control);
  } else {
    ::SetWindowText(control, value.GetString());
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeNumber(pDX, nIDC, value, INT_MIN, INT_MAX, "%lld"); }
// The range check works on long long, so "-1" is refused here rather than wrapping to a large
// UINT.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeNumber(pDX, nIDC, value, 0, UINT_MAX, "%lld"); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  ExchangeNumber(pDX, nIDC, value, LONG_MIN, LONG_MAX, "%lld");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) { ExchangeState(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK); }

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND first = pDX->PrepareCtrl(nIDC);
  // Stays -1 unless the loop meets a checked button.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group: the first button and the radio buttons after it up to the
  // next control that starts a group.
  for (HWND c = first; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // The first button normally carries WS_GROUP itself, so without the c != first test the loop
    // would end at once.
    if (c != first && (::GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
    // Other controls inside the group take no index: radio, label, radio count as 0 and 1.
    if (!IsRadio(c)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // UpdateData can run many times over one dialog; only the first exchange binds the control.
  if (rControl.GetSafeHwnd()) return;
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(control)) {
    std::fprintf(stderr, "dialog data exchange: control %d is bound to another object\n", nIDC);
    pDX->Fail();
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  ExchangeState(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(control);
  } else if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    ::SetWindowText(control, value.GetString());  // not in the list: typed text
  }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  // Call this right after the DDX call for the same field: it tests the value just read, and Fail
  // puts the focus on the last prepared control. Exactly nChars characters still pass.
  if (!pDX->m_bSaveAndValidate || value.GetLength() <= nChars) return;
  char text[80];
  std::snprintf(text, sizeof text, "Enter no more than %d characters.", nChars);
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}
