// Test support for the network popups: the default skin loaded for a test,
// the operator's hands on a popup's controls (the suite's control driver)
// and the skin's rectangles.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/answer_script.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/skin_test_support.h"

namespace corvane::network::testing {

// Loads the default skin (Corvane.ini beside the test) and forgets the
// scripted answers; unloads it after the test.
class PopupTest : public ::testing::Test {
 protected:
  void LoadSkin(int set) { corvane::testing::StartWithSkin(set); }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

// A popup over the system record of a settings model without a file (the
// defaults), as the system page hands it to its popups.
class SystemRecordTest : public PopupTest {
 protected:
  void LoadSystemRecord(int set) {
    LoadSkin(set);
    model_.Init("Tobrin.dat", FALSE);
    model_.LoadSystem();
    r_ = model_.GetSystemData();
    ASSERT_NE(r_, nullptr);
  }

  CConfigData model_;
  SYSTEMREC* r_ = nullptr;
};

using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::Enabled;
using dvr::testing::TextOf;

// Sets the control's text (its change notification follows, as typing gives).
inline void SetText(CWnd& dialog, int id, const std::string& text) {
  dialog.GetDlgItem(id)->SetWindowText(text.c_str());
}

// The texts of the message boxes shown since the script was reset, in order.
inline std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& question : dvr::script::Asked()) texts.push_back(question.text);
  return texts;
}

// Enter and Escape pressed in the control `id`.
inline void PressEnterAndEscape(CWnd& dialog, int id) {
  dialog.GetDlgItem(id)->SetFocus();
  for (BYTE key : {VK_RETURN, VK_ESCAPE}) {
    dvr::inject::KeyDown(key);
    dvr::inject::KeyUp(key);
  }
}

// Every listed control stands in the skin's rectangle of its id (its top
// left corner: lists and combos size parts of themselves).
inline void ExpectAtSkinRectangles(CWnd& dialog, const std::vector<int>& ids, int set) {
  dvr::testing::ExpectAtRectangles(
      dialog, ids, [set](int id, RECT* rect) { return Vizedod_9(id, rect, set) != FALSE; },
      dvr::testing::Fit::kTopLeftInside);
}

// Saves the popup's picture as `name` in DVR_PICTURES_DIR (the README's
// pictures are made so), else in the test's root.
inline void SavePicture(CWnd& dialog, const char* name) {
  const char* dir = std::getenv("DVR_PICTURES_DIR");
  const std::string path = std::string(dir ? dir : std::getenv("DVR_ROOT")) + "/" + name;
  EXPECT_TRUE(dvr::SaveWindowPng(dialog.GetSafeHwnd(), path.c_str()));
}

}  // namespace corvane::network::testing
