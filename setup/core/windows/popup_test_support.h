// Test support for the tests of every subsystem's pages and popups: the
// default skin loaded for a test, the operator's hands on a popup's controls
// (the suite's control driver), the popup a page opened, the skin's
// rectangles, and what a page leaves behind (message boxes, change-log
// records). A subsystem's own test support takes these names into its test
// namespace, so its tests use them unqualified.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_test_support.h"

namespace corvane::testing {

using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::ClientRectOf;
using dvr::testing::Enabled;
using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;
using dvr::testing::TextOf;

// Loads the default skin into a set (LoadSkin, from the test's SetUp) with
// the answers an earlier test scripted forgotten; unloads it after the test.
class PopupTest : public ::testing::Test {
 protected:
  void LoadSkin(int set) { StartWithSkin(set); }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

inline BOOL Ticked(CWnd* button) { return button->SendMessage(BM_GETCHECK) == BST_CHECKED; }

// Sets the control's text (its change notification follows, as typing gives).
inline void SetText(CWnd& dialog, int id, const std::string& text) {
  dialog.GetDlgItem(id)->SetWindowText(text.c_str());
}

// Enter and Escape pressed in the control `id`.
inline void PressEnterAndEscape(CWnd& dialog, int id) {
  dialog.GetDlgItem(id)->SetFocus();
  for (BYTE key : {VK_RETURN, VK_ESCAPE}) {
    dvr::inject::KeyDown(key);
    dvr::inject::KeyUp(key);
  }
}

// The texts of the message boxes shown since the script was reset, in order.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& question : dvr::script::Asked()) texts.push_back(question.text);
  return texts;
}

// The popup a page opened, once it is the active window; null before.
template <class Popup>
Popup* Nested() {
  return dynamic_cast<Popup*>(CWnd::FromHandle(::GetActiveWindow()));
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

struct LogRecord {
  DWORD index;
  DWORD kind;
  std::string text;
};

// The records of c:\SettingLog.dat after its header.
inline std::vector<LogRecord> LogRecords() {
  std::vector<LogRecord> records;
  std::filesystem::path host;
  if (!dvr::HostPath("c:\\SettingLog.dat", &host) || !std::filesystem::exists(host)) return records;
  std::ifstream in(host, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at = kSettingLogRecordSize; at + kSettingLogRecordSize <= bytes.size(); at += kSettingLogRecordSize) {
    SETTINGLOGREC r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    records.push_back({r.itemIndex, r.kind, std::string(r.text, strnlen(r.text, sizeof r.text))});
  }
  return records;
}

}  // namespace corvane::testing
