// Test support for the system pages and popups: the default skin loaded in
// Corvane's set, the control driver's hands on a popup's controls, and
// what the pages leave behind (message boxes, change-log records).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/answer_script.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_test_support.h"
#include "setup/core/windows/page_opening_test_support.h"

namespace corvane::system::testing {

using corvane::testing::DrawnText;
using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::kSkin;
using corvane::testing::PutFile;
using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { corvane::testing::StartWithSkin(1); }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

inline CRect WindowSize(CWnd* window) {
  CRect r;
  window->GetWindowRect(&r);
  return CRect(0, 0, r.Width(), r.Height());
}

using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::ClientRectOf;
using dvr::testing::Enabled;
using dvr::testing::TextOf;

inline BOOL Ticked(CWnd* button) { return button->SendMessage(BM_GETCHECK) == BST_CHECKED; }

// The texts of the message boxes shown.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
  return texts;
}

inline std::string SkinText(int id) { return Vizedod_54(id, 1); }

// The popup a page opened, once it is the active window; null before.
template <class Popup>
Popup* Nested() {
  return dynamic_cast<Popup*>(CWnd::FromHandle(::GetActiveWindow()));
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

}  // namespace corvane::system::testing
