// The clipboard between two windows, between two processes of one system
// root, and the memory blocks it trades in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/ui_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace clipboard_test {
namespace {

HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

bool CopyText(HWND from, UINT format, const std::string& text) {
  if (!OpenClipboard(from)) return false;
  EmptyClipboard();
  bool ok = SetClipboardData(format, TextBlock(text)) != nullptr;
  return CloseClipboard() && ok;
}

std::string PasteText(HWND to, UINT format) {
  if (!OpenClipboard(to)) return "<not open>";
  std::string text = "<none>";
  if (HANDLE block = GetClipboardData(format)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

HWND MakeWindow(const char* title) {
  static const std::string cls = dvr::testing::RegisterTestClass("ClipWindow", DefWindowProc);
  return CreateWindowEx(0, cls.c_str(), title, WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
}

TEST(GlobalMemory, LockSizeGrowAndFree) {
  HGLOBAL block = GlobalAlloc(GHND, 4);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes[3], 0);  // zeroed
  bytes[0] = 7;
  EXPECT_FALSE(GlobalReAlloc(block, 64, 0));  // locked: it may not move
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_ZEROINIT), block);  // a moveable block keeps its handle
  EXPECT_EQ(GlobalSize(block), 64u);
  bytes = static_cast<unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[63], 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalFree(block), block);  // a second free is refused, not a crash

  HGLOBAL fixed = GlobalAlloc(GPTR, 8);  // the handle is the address
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_EQ(GlobalHandle(fixed), fixed);
  GlobalFree(fixed);
}

TEST(Clipboard, TextGoesFromOneWindowToAnother) {
  HWND a = MakeWindow("a"), b = MakeWindow("b");
  ASSERT_TRUE(CopyText(a, CF_TEXT, "camera 7"));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_EQ(PasteText(b, CF_TEXT), "camera 7");

  // A registered format travels beside the text; emptying drops both.
  UINT rows = RegisterClipboardFormat("DVR grid rows");
  EXPECT_GE(rows, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("dvr GRID rows"), rows);
  ASSERT_TRUE(OpenClipboard(b));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, TextBlock("1\t2"));
  SetClipboardData(rows, TextBlock("binary rows"));
  EXPECT_EQ(CountClipboardFormats(), 2);
  CloseClipboard();
  EXPECT_EQ(GetClipboardOwner(), b);
  EXPECT_EQ(PasteText(a, rows), "binary rows");
  EXPECT_EQ(PasteText(a, CF_TEXT), "1\t2");
  DestroyWindow(a);
  DestroyWindow(b);
}

// Whoever owned the contents hears when a window empties the clipboard.
std::vector<HWND> g_destroyed;
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROYCLIPBOARD) g_destroyed.push_back(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Clipboard, ThePreviousOwnerHearsWhenAnotherEmptiesIt) {
  static const std::string cls = dvr::testing::RegisterTestClass("ClipOwner", OwnerProc);
  auto make = [&] {
    return CreateWindowEx(0, cls.c_str(), "owner", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
  };
  HWND a = make(), b = make();
  g_destroyed.clear();
  ASSERT_TRUE(CopyText(a, CF_TEXT, "first"));
  g_destroyed.clear();  // whoever owned it before this test
  ASSERT_TRUE(CopyText(b, CF_TEXT, "second"));
  EXPECT_EQ(g_destroyed, std::vector<HWND>{a});
  ASSERT_TRUE(CopyText(a, CF_TEXT, "third"));
  EXPECT_EQ(g_destroyed, (std::vector<HWND>{a, b}));
  // A gone owner is skipped.
  DestroyWindow(a);
  g_destroyed.clear();
  ASSERT_TRUE(CopyText(b, CF_TEXT, "fourth"));
  EXPECT_TRUE(g_destroyed.empty());
  DestroyWindow(b);
}

TEST(Clipboard, CallsOutsideAnOpenAreRefused) {
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  HGLOBAL block = TextBlock("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  GlobalFree(block);  // not taken, so still the caller's
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
}

TEST(Clipboard, OneOpenerAtATime) {
  HWND a = MakeWindow("a"), b = MakeWindow("b");
  ASSERT_TRUE(OpenClipboard(a));
  bool other = true;
  std::thread([&] { other = OpenClipboard(b); }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  CloseClipboard();
  std::thread([&] {
    other = OpenClipboard(b);
    CloseClipboard();
  }).join();
  EXPECT_TRUE(other);
  DestroyWindow(a);
  DestroyWindow(b);
}

}  // namespace

DVR_TEST_CHILD(PasteAndCopyBack) {
  HWND w = MakeWindow("child");
  if (PasteText(w, CF_TEXT) != args.at(0)) return 1;
  return CopyText(w, CF_TEXT, "from the child") ? 0 : 2;
}

TEST(Clipboard, SharedWithAnotherProcessOfTheRoot) {
  HWND a = MakeWindow("a");
  ASSERT_TRUE(CopyText(a, CF_TEXT, "site list"));
  pid_t child = dvr::testing::SpawnChild("PasteAndCopyBack", {"site list"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChild(child), 0);
  EXPECT_EQ(PasteText(a, CF_TEXT), "from the child");
  EXPECT_NE(GetClipboardOwner(), a);
  DestroyWindow(a);
}

}  // namespace clipboard_test
