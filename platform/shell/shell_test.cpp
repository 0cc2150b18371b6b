// The shell: opening documents and addresses through a stand-in opener
// (a real program that records its arguments, so no browser starts),
// special folders, the tray icon, the absent task bar, and deleting
// registry trees.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/shell/opener_test_support.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui_test_support.h"

namespace {

namespace fs = std::filesystem;

// Checks the shell calls by their effects: what the opener received, which codes and last errors a
// failure gives, which folders appear on the host, what the tray table holds and posts, and which
// registry keys survive. The opener tests hold a RecordingOpener, which puts a recording script in
// the opener's place until it is destroyed. Tray clicks reach a window procedure that stores them
// in a global vector. Result turns ShellExecute's handle into a number to compare with 32 and the
// SE_ERR codes.
std::intptr_t Result(HINSTANCE h) { return reinterpret_cast<std::intptr_t>(h); }

using dvr::testing::RecordingOpener;

TEST(ShellExecute, DocumentsAndAddressesGoToTheOpenerAsOneArgument) {
  RecordingOpener opener;
  fs::path host;
  ASSERT_TRUE(dvr::HostPath("C:\\Reports\\day 1.txt", &host));
  fs::create_directories(host.parent_path());
  // The document has to exist, or OpenDocument would answer SE_ERR_FNF before any opener ran.
  std::ofstream(host) << "report";

  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      {"C:\\Reports\\day 1.txt", host.string()},
      {"c:/reports/DAY 1.TXT", host.string()},
      {"http://recorder.local/live?ch=1&x=$(reboot);rm -rf ~", "http://recorder.local/live?ch=1&x=$(reboot);rm -rf ~"},
      {"www.example.com/a b", "http://www.example.com/a b"},
      {"mailto:ops@example.com", "mailto:ops@example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_GT(Result(ShellExecute(HWND(), "open", c.file, nullptr, nullptr, SW_SHOW)), 32);
    // The record starts with the argument count, so "1" proves that text with spaces was not
    // split. Arguments waits for the run and then clears the records, so each case sees only its
    // own.
    EXPECT_EQ(opener.Arguments(), (std::vector<std::string>{"1", c.expected}));
  }
  // A null verb must work like "open".
  EXPECT_GT(Result(ShellExecute(HWND(), nullptr, "https://example.com", nullptr, nullptr, SW_SHOW)), 32);
  // Two lines: the count and the address.
  EXPECT_EQ(opener.Arguments().size(), 2u);
}

TEST(ShellExecute, FailuresAnswerTheOldCodes) {
  RecordingOpener opener;
  fs::path host;
  ASSERT_TRUE(dvr::HostPath("C:\\Reports\\x.txt", &host));
  // Makes the folder but no file, so the first case lacks only its file while "C:\Nowhere" lacks
  // the folder too.
  fs::create_directories(host.parent_path());
  struct Case {
    const char* verb;
    const char* file;
    std::intptr_t code;
    DWORD error;
  } cases[] = {
      {"open", "C:\\Reports\\missing.txt", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"open", "C:\\Nowhere\\missing.txt", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {"open", "Missing.exe", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"print", "http://example.com", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {"open", "", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Result(ShellExecute(HWND(), c.verb, c.file, nullptr, nullptr, SW_SHOW)), c.code);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // None of the failures above may have started the opener.
  EXPECT_FALSE(opener.Ran());

  // No opener installed on the machine.
  dvr::shell::SetOpener((dvr::SystemRoot() / "no-such-opener").string());
  // The name set above contains a slash, so FindOpener tests that one path and does not search
  // PATH. RecordingOpener still restores the opener that was set before this test.
  EXPECT_EQ(Result(ShellExecute(HWND(), "open", "http://example.com", nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
}

TEST(SpecialFolders, LiveInTheSystemRootAndAreMadeWhenAsked) {
  char path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPath(HWND(), path, CSIDL_WINDOWS, FALSE));
  EXPECT_STREQ(path, "C:\\Windows");
  ASSERT_TRUE(SHGetSpecialFolderPath(HWND(), path, CSIDL_PROGRAM_FILES, FALSE));
  EXPECT_STREQ(path, "C:\\Program Files");

  // The path is filled in although the folder is missing; the lines below rely on that. This needs
  // a root where no earlier step has made the folder.
  EXPECT_EQ(SHGetFolderPath(HWND(), CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE) << "not made yet";
  std::string appData = path;
  EXPECT_NE(appData.find("\\Application Data"), std::string::npos);
  EXPECT_EQ(SHGetFolderPath(HWND(), CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  // The create flag must not change the path that is named.
  EXPECT_EQ(path, appData);
  fs::path host;
  ASSERT_TRUE(dvr::HostPath(path, &host));
  EXPECT_TRUE(fs::is_directory(host));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(host.string().rfind(dvr::SystemRoot().string(), 0), 0u) << "inside the system root";

  // FolderOf has no case for 0x7F, so both calls fail, even when asked to create.
  EXPECT_EQ(SHGetFolderPath(HWND(), 0x7F, nullptr, 0, path), E_INVALIDARG);
  EXPECT_FALSE(SHGetSpecialFolderPath(HWND(), path, 0x7F, TRUE));
}

std::vector<std::pair<WPARAM, LPARAM>> g_callbacks;
// Stores the parameters of the one message the icon is registered with, then leaves every message
// to the default handling.
LRESULT CALLBACK TrayOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 3) g_callbacks.emplace_back(wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(TrayIcon, KeptObservableAndClickable) {
  // Static, so the class is registered once even if the test is repeated in the same process.
  static const std::string cls = dvr::testing::RegisterTestClass("TrayOwner", TrayOwner);
  HWND owner = CreateWindowEx(0, cls.c_str(), "viewer", WS_OVERLAPPED, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_ICON;
  data.uCallbackMessage = WM_APP + 3;
  // The test only compares this handle and never draws with it, so a made-up value will do.
  data.hIcon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(128));
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data)) << "one icon per window and id";
  auto icons = dvr::shell::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, "");
  EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_APP + 3));

  // With NIF_TIP alone, the callback message and the icon set by NIM_ADD must survive the change.
  data.uFlags = NIF_TIP;
  std::snprintf(data.szTip, sizeof data.szTip, "%s", "Site A - connected");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  icons = dvr::shell::TrayIcons();
  EXPECT_EQ(icons[0].tip, "Site A - connected");
  EXPECT_EQ(icons[0].icon, reinterpret_cast<HICON>(static_cast<std::uintptr_t>(128))) << "untouched without NIF_ICON";

  g_callbacks.clear();
  EXPECT_TRUE(dvr::shell::ClickTrayIcon(owner, 1, WM_LBUTTONDBLCLK));
  EXPECT_TRUE(dvr::shell::ClickTrayIcon(owner, 1, WM_RBUTTONUP));
  // No icon has uID 2, so nothing is posted and only two callbacks are expected below.
  EXPECT_FALSE(dvr::shell::ClickTrayIcon(owner, 2, WM_RBUTTONUP));
  // Clicks are posted, not sent, so TrayOwner sees them only once the queue is pumped.
  dvr::testing::PumpPending();
  EXPECT_EQ(g_callbacks, (std::vector<std::pair<WPARAM, LPARAM>>{{1, WM_LBUTTONDBLCLK}, {1, WM_RBUTTONUP}}));

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  // The icon is already gone, so a second delete and a modify both have nothing to find.
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_TRUE(dvr::shell::TrayIcons().empty());

  // A window that goes leaves no icon behind.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  // No NIM_DELETE comes first: TrayIcons itself must drop the icon, because IsWindow now fails for
  // its owner.
  DestroyWindow(owner);
  EXPECT_TRUE(dvr::shell::TrayIcons().empty());
  data.hWnd = owner;
  // The dead handle is refused by the window check, before the table is looked at.
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
}

TEST(AppBar, AnswersAsIfThereWereNone) {
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &bar), 0u);
  bar.lParam = ABS_AUTOHIDE;
  SHAppBarMessage(ABM_SETSTATE, &bar);
  // Still 0 after ABM_SETSTATE asked for auto-hide, so the request was accepted but not kept.
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &bar), 0u);
  EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &bar), static_cast<UINT_PTR>(FALSE));
  EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &bar), 0u);
}

TEST(SHDeleteKey, RemovesAWholeTree) {
  // "A\Cameras\1" makes the deletion recurse through several levels, and "Keep" is a neighbour of
  // "Sites" that must survive.
  const char* keys[] = {"Software\\DVR\\Sites\\A", "Software\\DVR\\Sites\\A\\Cameras\\1", "Software\\DVR\\Sites\\B",
                        "Software\\DVR\\Keep"};
  for (const char* name : keys) {
    HKEY key{};
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, name, &key), ERROR_SUCCESS);
    DWORD value = 7;
    // Each key also gets a value, so the deletion is tried on keys that are not empty.
    RegSetValueEx(key, "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\DVR\\Sites"), ERROR_SUCCESS);
  HKEY key{};
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\DVR\\Sites", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\DVR\\Keep", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // The tree is gone, so opening it fails and that error comes back unchanged.
  EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\DVR\\Sites"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
  // Neither the deletion nor the refused empty name may have removed the parent key.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\DVR", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
