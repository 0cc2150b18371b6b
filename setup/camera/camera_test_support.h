// Test support for every test of the camera pages and popups: the shared
// helpers of the pages' tests (setup/core/windows/popup_test_support.h)
// under this folder's test namespace, and the start the popups' tests share.
#pragma once

#include <gtest/gtest.h>

#include "platform/mfc.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/popup_test_support.h"

namespace corvane::camera::testing {

using namespace corvane::testing;

// A camera popup's test starts with no answers scripted and the default
// skin in the camera pages' set, in program mode 0.
class CameraPopupTest : public PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(0);
    theApp.m_nProgramMode = 0;
  }
};

}  // namespace corvane::camera::testing
