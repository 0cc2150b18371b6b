// Test support: the camera page's tests start from the default skin in
// program mode 0 and leave the program mode as they found it.
#pragma once

#include <gtest/gtest.h>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera::testing {

// A click in the middle of a control.
inline void Click(CWnd* w) {
  ASSERT_NE(w, nullptr);
  CRect r;
  w->GetWindowRect(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

class CameraPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
  }
  void TearDown() override { theApp.m_nProgramMode = 0; }
};

}  // namespace corvane::camera::testing
