// Test support for the system page: the page over a real Tobrin.dat with
// the stand-ins of its two sibling programs beside the test (Tarvisk with
// its "Pell64" window, Briscan), each ended by the test that started it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "platform/files/system_root.h"
#include "platform/kernel/shell_execute.h"
#include "platform/mfc.h"
#include "platform/testing/eventually.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/system/sibling_programs.h"
#include "setup/system/system_test_support.h"
#include "setup/system/tarvisk_command.h"

namespace corvane::system::testing {

// The settings file's [SYSTEM] value of `key`.
inline std::string Key(std::string key) {
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return IniAsMap(FileText())["system"][key];
}

inline HWND TarviskWindow() { return FindWindow(nullptr, kTarviskTitle); }

inline void StartTarviskStandIn() {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpFile = "Tarvisk.exe";
  info.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteEx(&info));
  ASSERT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() != HWND(); }));
}

inline void EndTarviskStandIn() {
  if (HWND window = TarviskWindow()) PostMessage(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(dvr::testing::Eventually([] { return TarviskWindow() == HWND(); }));
}

inline void TellBriscanToEnd() { std::ofstream(dvr::SystemRoot() / "briscan_end") << "end"; }

class SystemPage : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::testing::StartWithSkin(1);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_strUserId = "admin";
    theApp.m_strConfigFileName = "Tobrin.dat";
    SetCurrentDirToProgramFolder();
  }
  void TearDown() override {
    TellBriscanToEnd();
    EndProcessesWithModule("Briscan.exe");
    EndTarviskStandIn();
    // A stand-in the page started may not have shown its window yet, or a
    // failed test left it running: ended by its id, so none outlives the
    // test.
    EndProcessesWithModule("Tarvisk.exe");
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_nAllUser = 0;
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
  // A settings file with Tarvisk already running, as on a recorder.
  static void Put(const std::string& system) {
    PutFile("[SYSTEM]\nBD_CHANNEL=8\nRELAYCOUNT=4\n" + system);
    StartTarviskStandIn();
  }
};

}  // namespace corvane::system::testing
