/*
 * Checks CCorvaneApp in three ways: the values a new object starts with, the limits CopySettings
 * puts on what it takes from a settings file, and the messages the Notify calls send to the
 * program that started it. The last test needs a real second process. The child shows the caller
 * window, records what reaches it and writes a log when it ends; the parent finds that window by
 * title, hands its handle over on a command line, and compares the log once the child is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/kernel/kernel_time.h"
#include "platform/testing/child_process.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "setup/core/app/app_services.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "platform/testing/eventually.h"

namespace corvane::core::testing {
namespace {

// The child writes this file and the parent reads it, so both have to run on the same system root.
std::filesystem::path CallerLog() { return dvr::SystemRoot() / "caller-messages.txt"; }

// Filled in the child process only; the parent's copy stays empty, as its own window uses
// DefWindowProc.
std::vector<std::string> g_received;

// A record is message, wParam and lParam in hex, so 0x4CA with 1 and 0 becomes "4ca 1 0". Messages
// below WM_USER, such as those of window creation, are handled as usual and leave no record.
LRESULT RecordPrivateMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    std::ostringstream line;
    line << std::hex << message << ' ' << wParam << ' ' << lParam;
    g_received.push_back(line.str());
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Waits (real time) for a top-level window of that title.
HWND WaitForWindow(const char* title) {
  // Assigned inside the condition; it is still null when the wait gives up, which the test asserts
  // against.
  HWND hwnd{};
  dvr::testing::Eventually([&] { return (hwnd = FindWindowByTitle(title)) != HWND(); });
  return hwnd;
}

}  // namespace

// The program that started Corvane: shows a window titled args[0], records
// the private messages that reach it, and writes them out once 0x406 came.
DVR_TEST_CHILD(CallerProgram) {
  std::string cls = dvr::testing::RegisterTestClass("Caller", RecordPrivateMessages);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), args.at(0).c_str(), WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr,
                             nullptr);
  if (!hwnd) return 10;
  // Looks at the newest record only. The blank after 406 keeps a longer number such as 4060 from
  // matching.
  auto done = [] { return !g_received.empty() && g_received.back().rfind("406 ", 0) == 0; };
  const bool got = dvr::PumpUntil(done, dvr::clock::DeadlineAfter(20000)) == dvr::PumpResult::kDone;
  std::ofstream out(CallerLog());
  for (const auto& line : g_received) out << line << '\n';
  // The parent expects 0; 10 means no window, 11 that the deadline passed without 0x406.
  return got ? 0 : 11;
}

TEST(CorvaneApp, StartsWithTheDocumentedValues) {
  CCorvaneApp app;
  EXPECT_EQ(app.m_nProgramMode, 0);
  EXPECT_EQ(app.m_nPortP, 3003);
  EXPECT_EQ(app.m_nPortT, 3001);
  EXPECT_EQ(app.m_nPortG, 3000);
  EXPECT_EQ(app.m_nPortS, 8800);
  EXPECT_EQ(std::string(app.m_strConfigFileName.GetString()), "Tobrin.dat");
  EXPECT_FALSE(app.m_hCallerWnd);
  EXPECT_EQ(app.m_bSettingsChanged, 0);
  EXPECT_EQ(app.m_nRemoteChannelMode, 0);
  EXPECT_TRUE(app.m_strUserId.IsEmpty());
  EXPECT_EQ(app.m_szVersionType[0], '\0');
}

// BD_CHANNEL=64 and SensorCount=99 both come out as 32. The relay count of 16 fits 12 + 9 = 21 cut
// at 16; RelayCount alone would stay at 12.
TEST(CorvaneApp, CopySettingsTakesTheFileValuesWithinTheirLimits) {
  const std::string longVersion(60, 'v');
  corvane::testing::PutFile(
      "[SYSTEM]\nVideoSort=1\nBD_TYPE=7\nAllUser=1\nOVR_INTER_UPDATE=5\nRelayCount=12\nRelayExCount=9\n"
      "Version_type=" + longVersion + "\nBD_CHANNEL=64\nSensorCount=99\n[CMS]\nUSECMS=1\n");
  CConfigData config;
  config.Init("Tobrin.dat", FALSE);
  CCorvaneApp app;
  app.CopySettings(&config);
  EXPECT_STRCASEEQ(app.m_strConfigPath.GetString(), corvane::testing::WindowsFile().c_str());
  EXPECT_EQ(app.m_nVideoSort, 1);
  EXPECT_EQ(app.m_nBoardType, 7);
  EXPECT_EQ(app.m_nChannelCount, 32);
  EXPECT_EQ(app.m_nSensorCount, 32);
  EXPECT_EQ(app.m_nRelayCount, 16);
  EXPECT_EQ(app.m_nAllUser, 1);
  EXPECT_EQ(app.m_nUseCms, 1);
  EXPECT_EQ(app.m_nOverlayUpdate, 5);
  EXPECT_EQ(std::string(app.m_szVersionType), std::string(47, 'v'));  // the array keeps its terminator
}

TEST(CorvaneApp, MessagesReachTheCallerWindowOfAnotherProcess) {
  const char* title = "Caller of Corvane";
  pid_t child = dvr::testing::SpawnChild("CallerProgram", {title});
  ASSERT_GT(child, 0);
  HWND caller = WaitForWindow(title);
  ASSERT_TRUE(caller);
  std::string cls = dvr::testing::RegisterTestClass("SetupMain", DefWindowProc);
  HWND mainWindow = CreateWindowEx(0, cls.c_str(), "setup", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);

  CCorvaneApp app;
  EXPECT_FALSE(app.NotifyCallerAlreadyOpen());  // no caller yet: nothing is sent
  // /H takes the window handle as a decimal number.
  const std::string line = "/M /H" + std::to_string(static_cast<std::uint32_t>(caller));
  app.ParseCommandLine(line.c_str());
  ASSERT_EQ(app.m_hCallerWnd, caller);
  EXPECT_TRUE(app.NotifyCallerAlreadyOpen());
  EXPECT_TRUE(app.NotifyCallerMainWindow(mainWindow));
  EXPECT_FALSE(app.NotifyCallerSettingsSent());  // only in remote setup
  // With both change flags set, the closing message carries 3 in its wParam, the record "7fe 3 0"
  // below.
  app.m_bSettingsChanged = 1;
  app.m_bUsersChanged = 1;
  EXPECT_TRUE(app.NotifyCallerClosing());
  app.m_nProgramMode = 2;
  EXPECT_FALSE(app.NotifyCallerClosing());  // only in mode 3
  // This call sends the 0x406 that ends the child's wait, so it has to be the last one.
  EXPECT_TRUE(app.NotifyCallerSettingsSent());

  // The log is written only after the child stops pumping, so it must not be read before the child
  // has ended.
  ASSERT_EQ(dvr::testing::WaitChild(child), 0);
  std::ifstream in(CallerLog());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::ostringstream mainHex;
  mainHex << std::hex << static_cast<std::uint32_t>(mainWindow);
  // Five records from four accepted calls: NotifyCallerMainWindow accounts for both "4ca 1 0" and
  // the 0x600 that carries the window handle. The refused calls leave nothing.
  const std::vector<std::string> want = {"4ca 0 0", "4ca 1 0", "600 0 " + mainHex.str(), "7fe 3 0", "406 0 0"};
  EXPECT_EQ(lines, want);
  DestroyWindow(mainWindow);
}
}  // namespace corvane::core::testing
