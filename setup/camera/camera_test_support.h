// Test support for every test of the camera pages and popups: the default
// skin, the settings file's helpers and the control driver under this
// folder's test namespace, and the start the popups' tests share.
#pragma once

#include <gtest/gtest.h>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/answer_script.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_test_support.h"

namespace corvane::camera::testing {

using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::kSkin;
using corvane::testing::PutFile;
using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::Enabled;
using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;
using dvr::testing::TextOf;

// A camera popup's test starts with no answers scripted and the default
// skin in the camera pages' set, in program mode 0.
class CameraPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::testing::StartWithSkin(0);
    theApp.m_nProgramMode = 0;
  }
  void TearDown() override { CWnd::DeleteTempMap(); }
};

}  // namespace corvane::camera::testing
