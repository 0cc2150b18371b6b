// Test support: the operator's hands and eyes on a dialog's controls. One
// driver for every program's dialog tests, so a click, a choice or a look
// means the same thing in each of them.
//
// A control is given as a window, or as its dialog and id (the dialog's
// child with that id). Clicks enter at the display (input_injection.h), so
// hit testing, capture and focus apply; the caller's message loop then
// delivers them, as after any injected input. Header only: a test binary
// that compares pictures links dvr_golden_picture, as it does for
// CompareWindowWithPicture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "platform/testing/dialog_test_support.h"

namespace dvr::testing {

inline bool Exists(CWnd* control) { return control && control->GetSafeHwnd(); }

// The control's middle, and a point of its client area, on the screen.
inline CPoint MiddleOf(CWnd* control) {
  CRect r;
  control->GetWindowRect(&r);
  return r.CenterPoint();
}
inline CPoint ScreenPointOf(CWnd* control, CPoint at) {
  control->ClientToScreen(&at);
  return at;
}

// The mouse's `act` (x, y on the screen) at `at` in the control's client
// area, or in its middle without `at`. The control must exist; a click
// lands on it only where it shows (a modal dialog shows once its loop has
// run idle), a move or a release goes where the mouse is captured.
template <class Act>
void MouseOn(CWnd* control, const CPoint* at, Act act) {
  ASSERT_TRUE(Exists(control));
  const CPoint p = at ? ScreenPointOf(control, *at) : MiddleOf(control);
  act(p.x, p.y);
}

// A click in the middle of the control.
inline void ClickOn(CWnd* control) {
  MouseOn(control, nullptr, [](int x, int y) { dvr::inject::Click(x, y); });
}
inline void ClickOn(CWnd& dialog, int id) { ClickOn(dialog.GetDlgItem(id)); }
// A dialog known by its handle (found by its title, or as the active window).
inline void ClickOn(HWND dialog, int id) { ClickOn(CWnd::FromHandle(::GetDlgItem(dialog, id))); }

// A click, or a double click, at `at` in the control's client area: on a
// part of it (a list's line, one arrow of a spin, a button's edge).
inline void ClickOn(CWnd* control, CPoint at) {
  MouseOn(control, &at, [](int x, int y) { dvr::inject::Click(x, y); });
}
inline void DoubleClickOn(CWnd* control, CPoint at) {
  MouseOn(control, &at, [](int x, int y) { dvr::inject::DoubleClick(x, y); });
}

// The press of a click and, apart, its release, in the middle of the
// control: for a control that acts while it is held (a repeating button).
inline void PressOn(CWnd* control) {
  MouseOn(control, nullptr, [](int x, int y) { dvr::inject::ButtonDown(x, y); });
}
inline void ReleaseOn(CWnd* control) {
  MouseOn(control, nullptr, [](int x, int y) { dvr::inject::ButtonUp(x, y); });
}
// The same, and a move between them, at `at` in the control's client
// coordinates, which may lie off the control: a hold that leaves it. Each
// goes where the mouse is captured once the one before has been handled.
inline void PressOn(CWnd* control, CPoint at) {
  MouseOn(control, &at, [](int x, int y) { dvr::inject::ButtonDown(x, y); });
}
inline void MoveOn(CWnd* control, CPoint at) {
  MouseOn(control, &at, [](int x, int y) { dvr::inject::MoveTo(x, y); });
}
inline void ReleaseOn(CWnd* control, CPoint at) {
  MouseOn(control, &at, [](int x, int y) { dvr::inject::ButtonUp(x, y); });
}

// The control's window text; "" without a control.
inline std::string TextOf(CWnd* control) {
  CString text;
  if (Exists(control)) control->GetWindowText(text);
  return std::string(text.GetString());
}
inline std::string TextOf(CWnd& dialog, int id) { return TextOf(dialog.GetDlgItem(id)); }

inline bool Enabled(CWnd* control) {
  return Exists(control) && control->IsWindowEnabled() != FALSE;
}
inline bool Enabled(CWnd& dialog, int id) { return Enabled(dialog.GetDlgItem(id)); }

// Selects item `index` of a combo box and tells the combo's parent as a
// choice from its list does: CBN_SELENDOK, then CBN_SELCHANGE.
inline void Choose(CWnd* combo, int index) {
  ASSERT_NE(combo, nullptr);
  combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  const HWND hwnd = combo->GetSafeHwnd();
  const HWND parent = ::GetParent(hwnd);
  ASSERT_NE(parent, HWND());
  for (UINT code : {CBN_SELENDOK, CBN_SELCHANGE}) {
    if (!::IsWindow(hwnd)) return;
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), code),
                  static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)));
  }
}
inline void Choose(CWnd& dialog, int id, int index) { Choose(dialog.GetDlgItem(id), index); }

// A control's rectangle in its dialog's client area.
inline CRect ClientRectOf(CWnd* dialog, CWnd* control) {
  CRect r;
  control->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r;
}

// How closely a control must stand at its rectangle: exactly, or with its
// top left corner inside it (lists and combo boxes size parts of
// themselves).
enum class Fit { kExactly, kTopLeftInside };

// Every listed control of the dialog stands at the rectangle `rectOf`
// gives for its id (client coordinates; a skin's rectangles, say).
inline void ExpectAtRectangles(CWnd& dialog, const std::vector<int>& ids,
                               const std::function<bool(int id, RECT* rect)>& rectOf, Fit fit) {
  for (int id : ids) {
    SCOPED_TRACE(id);
    CWnd* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    RECT expected;
    ASSERT_TRUE(rectOf(id, &expected));
    const CRect at = ClientRectOf(&dialog, control);
    if (fit == Fit::kExactly) {
      EXPECT_EQ(at, CRect(expected));
    } else {
      EXPECT_TRUE(CRect(expected).PtInRect(at.TopLeft())) << at.left << "," << at.top;
    }
  }
}

// Runs the dialog's steps, then in one more step `prepare` (when given)
// and a comparison of the dialog's picture, drawn up to date, with
// `expectedPng` (golden_picture.h). Empty when they match, else why not;
// the dialog must still be open after its steps.
template <class Dialog>
std::string LooksLike(Scripted<Dialog>& dialog, const std::string& expectedPng,
                      const std::type_identity_t<std::function<void(Scripted<Dialog>&)>>& prepare = {}) {
  std::string compared = "the dialog closed before its picture was taken";
  dialog.steps.push_back([&](Scripted<Dialog>& d) {
    if (prepare) prepare(d);
    d.UpdateWindow();
    compared = CompareWindowWithPicture(d.GetSafeHwnd(), expectedPng);
  });
  EXPECT_EQ(dialog.DoModal(), kStayedOpen);
  return compared;
}

}  // namespace dvr::testing
