// Test support for subsystem 6's popups: the default skin loaded in
// Corvane's set, clicks on a popup's controls, and the rectangles of its
// children.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "platform/ui/answer_script.h"

namespace corvane::system::testing {

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dvr::script::Reset();
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

// A child's rectangle in its parent's client area.
inline CRect ClientRectOf(CWnd* parent, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return r;
}

inline CRect WindowSize(CWnd* window) {
  CRect r;
  window->GetWindowRect(&r);
  return CRect(0, 0, r.Width(), r.Height());
}

// Clicks the middle of a control, as the operator would.
inline void ClickOn(CWnd* control) {
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->GetSafeHwnd(), HWND());
  CRect r;
  control->GetWindowRect(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

inline BOOL Ticked(CWnd* button) { return button->SendMessage(BM_GETCHECK) == BST_CHECKED; }

// The texts of the message boxes shown.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
  return texts;
}

inline std::string SkinText(int id) { return Vizedod_54(id, 1); }

}  // namespace corvane::system::testing
