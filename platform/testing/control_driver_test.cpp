// The control driver against the platform's real controls: its choice
// tells the parent what a choice from the dropped list tells it, its click
// lands on the control it names, and its rectangle check fails where a
// control stands off its place.
#include "platform/testing/control_driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/mfc_test_support.h"

namespace dvr::testing {
namespace {

constexpr int kComboId = 40;
constexpr int kLeftId = 41;
constexpr int kRightId = 42;

class CPanel : public CWnd {
 public:
  std::vector<std::string> heard;
  CComboBox combo;
  CButton left, right;
  bool destroyOnChoice = false;

  BOOL Make() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "panel", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), nullptr))
      return FALSE;
    ::SetForegroundWindow(m_hWnd);
    if (!combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 130, 110), this, kComboId))
      return FALSE;
    for (const char* s : {"Camera 1", "Camera 2", "Camera 3"}) combo.AddString(s);
    // Side by side, one pixel apart: a click off the middle of either
    // lands on the other or on neither.
    return left.Create("Left", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 150, 60, 170), this, kLeftId) &&
           right.Create("Right", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(61, 150, 111, 170), this, kRightId);
  }
  ~CPanel() override {
    if (m_hWnd) DestroyWindow();
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kComboId && (code == CBN_SELENDOK || code == CBN_SELCHANGE)) {
      heard.push_back(std::string(code == CBN_SELENDOK ? "selendok " : "selchange ") +
                      std::to_string(combo.GetCurSel()));
      if (destroyOnChoice) combo.DestroyWindow();
    } else if (code == BN_CLICKED) {
      heard.push_back("clicked " + std::to_string(id));
    }
    return CWnd::OnCommand(wParam, lParam);
  }
};

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

class ControlDriver : public dvr::mfc::testing::MfcTest {};

TEST_F(ControlDriver, AChoiceTellsTheParentWhatTheDroppedListTellsIt) {
  CPanel panel;
  ASSERT_TRUE(panel.Make());
  Choose(panel, kComboId, 2);
  EXPECT_EQ(panel.combo.GetCurSel(), 2);
  EXPECT_EQ(panel.heard, (std::vector<std::string>{"selendok 2", "selchange 2"}));
  EXPECT_EQ(TextOf(panel, kComboId), "Camera 3");

  // A handler that ends the combo on the first notification gets no second.
  panel.heard.clear();
  panel.destroyOnChoice = true;
  Choose(&panel.combo, 0);
  EXPECT_EQ(panel.heard, (std::vector<std::string>{"selendok 0"}));
}

TEST_F(ControlDriver, AClickLandsOnTheControlItNames) {
  CPanel panel;
  ASSERT_TRUE(panel.Make());
  ClickOn(panel, kRightId);
  Pump();
  ClickOn(&panel.left);
  Pump();
  EXPECT_EQ(panel.heard, (std::vector<std::string>{"clicked 42", "clicked 41"}));

  panel.right.EnableWindow(FALSE);
  EXPECT_FALSE(Enabled(panel, kRightId));
  EXPECT_TRUE(Enabled(&panel.left));
  EXPECT_FALSE(Enabled(panel, 999)) << "no such control";
  EXPECT_EQ(TextOf(panel, 999), "");
}

// A press acts only with its release, as an operator's hold does; a click
// at a point lands on what stands there.
TEST_F(ControlDriver, APressClicksOnItsReleaseAndAPointClickLandsWhereItPoints) {
  CPanel panel;
  ASSERT_TRUE(panel.Make());
  PressOn(&panel.left);
  Pump();
  EXPECT_TRUE(panel.heard.empty());
  ReleaseOn(&panel.left);
  Pump();
  EXPECT_EQ(panel.heard, (std::vector<std::string>{"clicked 41"}));

  panel.heard.clear();
  ClickOn(&panel, CPoint(70, 160));  // the panel's point over the right button
  ClickOn(&panel.left, CPoint(49, 19));  // the left button's last pixel
  Pump();
  EXPECT_EQ(panel.heard, (std::vector<std::string>{"clicked 42", "clicked 41"}));
}

TEST_F(ControlDriver, ARectangleCheckFailsForAControlOffItsPlace) {
  CPanel panel;
  ASSERT_TRUE(panel.Make());
  const auto places = [](int id, RECT* rect) {
    if (id != kLeftId) return false;
    *rect = RECT{9, 149, 60, 170};  // one pixel left of and above the button
    return true;
  };
  ExpectAtRectangles(panel, {kLeftId}, places, Fit::kTopLeftInside);
  EXPECT_NONFATAL_FAILURE(ExpectAtRectangles(panel, {kLeftId}, places, Fit::kExactly), "CRect(expected)");
}

}  // namespace
}  // namespace dvr::testing
