/*
 * Checks the small services against fixed inputs and, for folders, waiting and the keyboard,
 * against the state the platform calls report. The hex parsing and path tests run tables of cases
 * through one loop. The window tests share CountingProc as window procedure; the wait test reads
 * its counter to see whether a message was dispatched.
 */
#include "setup/core/app/small_utils.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "outside/murrik/murrik.h"
#include "platform/files/file_api.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel_time.h"
#include "platform/ui/ui.h"

namespace corvane::core::testing {
namespace {

TEST(SmallUtils, ParseHexBytes) {
  struct Case {
    std::string text;
    int length;
    std::vector<BYTE> want;
  };
  const Case cases[] = {
      {"1B 02  FF", 9, {27, 2, 255}},
      {"1B 123 04", 9, {27}},
      {"", 0, {}},
      {"1B 02  FF", 4, {27, 0}},        // only the first `length` characters: "1B 0"
      {"a b", 3, {10, 11}},
      {"1B ZZ 04", 8, {27}},            // a token that is no number ends the list
      {std::string("1B\0 04", 6), 6, {27}},  // the text ends at its terminator
  };
  for (const Case& c : cases) {
    // The buffer is larger than the longest expected list, and the vector takes just the n bytes
    // reported, so values and count are compared together.
    BYTE out[16] = {};
    const int n = ParseHexBytes(c.length, c.text.c_str(), out);
    EXPECT_EQ(std::vector<BYTE>(out, out + n), c.want) << c.text;
  }
  EXPECT_EQ(ParseHexBytes(5, nullptr, nullptr), 0);
}

TEST(SmallUtils, FormatHexBytes) {
  const BYTE bytes[] = {27, 2, 255};
  char out[16];
  // Six digits plus one, as the result counts the terminator; two blanks make it 9 below.
  EXPECT_EQ(FormatHexBytes(bytes, 3, FALSE, out), 7);
  EXPECT_STREQ(out, "1B02FF");
  EXPECT_EQ(FormatHexBytes(bytes, 3, TRUE, out), 9);
  EXPECT_STREQ(out, "1B 02 FF");
  // The old text shows that a count of 0 still writes an empty string.
  std::strcpy(out, "junk");
  EXPECT_EQ(FormatHexBytes(bytes, 0, TRUE, out), 1);
  EXPECT_STREQ(out, "");
}

TEST(SmallUtils, ProgramFolderOfAPath) {
  struct Case {
    const char* path;
    const char* want;  // null: FALSE with out untouched
  };
  const Case cases[] = {{"D:\\DVR\\Setup.exe", "D:\\DVR"},
                        {"D:\\Setup.exe", "D:"},
                        {"Setup.exe", nullptr},
                        {"\\Setup.exe", nullptr},
                        {"D:/DVR/Setup.exe", nullptr}};
  for (const Case& c : cases) {
    // Refilled for each case, so a refused path can be seen to leave the buffer alone.
    char out[256] = "untouched";
    EXPECT_EQ(corvane::detail::ProgramFolderOfPath(c.path, out), c.want ? TRUE : FALSE) << c.path;
    EXPECT_STREQ(out, c.want ? c.want : "untouched") << c.path;
  }
}

TEST(SmallUtils, ProgramFolderIsTheFolderOfTheExecutable) {
  char folder[256];
  ASSERT_TRUE(GetProgramFolderPath(folder));
  EXPECT_STREQ(folder, "C:\\Program Files\\DVR");
  CString text;
  ASSERT_TRUE(GetProgramFolder(text));
  EXPECT_STREQ(static_cast<const char*>(text), folder);
  // Moves elsewhere first, so that the later comparison cannot pass merely because the folder was
  // current already.
  ASSERT_TRUE(SetCurrentDirectory("C:\\"));
  ASSERT_TRUE(SetCurrentDirToProgramFolder());
  char current[MAX_PATH];
  GetCurrentDirectory(sizeof current, current);
  EXPECT_STREQ(current, folder);
}

TEST(SmallUtils, PathHasDrive) {
  const std::pair<const char*, BOOL> cases[] = {
      {"D:\\x", TRUE}, {"c:", TRUE}, {"\\\\server\\share\\x", FALSE}, {"dir\\x", FALSE}, {"\\x", FALSE}, {"", FALSE}};
  for (const auto& [path, want] : cases) EXPECT_EQ(PathHasDrive(path), want) << path;
}

int g_handled;
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) ++g_handled;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(SmallUtils, WaitWithMessagesDispatchesAndZeroLeavesTheQueue) {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "WaitWithMessagesTest";
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, "WaitWithMessagesTest", "", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr,
                               nullptr);
  ASSERT_NE(window, nullptr);
  g_handled = 0;
  PostMessage(window, WM_USER + 5, 0, 0);
  WaitWithMessages(0);
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so the wait below still has it to dispatch.
  EXPECT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) << "0 does not touch the queue";
  EXPECT_EQ(g_handled, 0);
  const DWORD start = GetTickCount();
  WaitWithMessages(30);
  // The unsigned difference stays right even if the tick count wraps between the two readings.
  EXPECT_GE(GetTickCount() - start, 30u);
  EXPECT_EQ(g_handled, 1);
  DestroyWindow(window);
}

TEST(SmallUtils, OnScreenKeyboardOpensForTheActiveWindowAndCloses) {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "KeyboardOwnerTest";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "KeyboardOwnerTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(), nullptr,
                              nullptr, nullptr);
  // The keyboard types into the active window, so the owner is made active before it opens.
  SetActiveWindow(owner);
  ShowOnScreenKeyboard(262, 568, 0);
  ASSERT_TRUE(IsWindow(murrik::KeyboardWindow()));
  EXPECT_EQ(murrik::KeyTarget(), owner);
  ShowOnScreenKeyboard(0, 0, 1);
  EXPECT_EQ(murrik::KeyboardWindow(), nullptr);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace corvane::core::testing
