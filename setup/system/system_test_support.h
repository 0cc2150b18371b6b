// Test support for the system pages and popups: the shared helpers of the
// pages' tests (setup/core/windows/popup_test_support.h) under this folder's
// test namespace, the default skin loaded in the system pages' set, and the
// skin's texts there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "outside/vizedod/ordinals.h"
#include "platform/mfc.h"
#include "setup/core/windows/page_opening_test_support.h"
#include "setup/core/windows/popup_test_support.h"

namespace corvane::system::testing {

using namespace corvane::testing;

// A system popup's test starts with the default skin in set 1.
class PopupTest : public corvane::testing::PopupTest {
 protected:
  void SetUp() override { LoadSkin(1); }
};

inline CRect WindowSize(CWnd* window) {
  CRect r;
  window->GetWindowRect(&r);
  return CRect(0, 0, r.Width(), r.Height());
}

inline std::string SkinText(int id) { return Vizedod_54(id, 1); }

}  // namespace corvane::system::testing
