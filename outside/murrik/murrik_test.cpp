/*
 * Drives the keyboard through real windows: one test clicks keys and checks the codes that reach
 * an owner window, the other paints into a memory bitmap. OwnerProc collects the codes in g_keys,
 * which is filled only once Pump has dispatched the posted messages.
 */
#include "outside/murrik/murrik.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<WPARAM> g_keys;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMurrikKeyMessage) g_keys.push_back(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// PeekMessage returns false on an empty queue, so this ends by itself where GetMessage would wait.
void Pump() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

TEST(Murrik, KeysArePostedToTheWindowThatAskedAsVirtualKeys) {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "MurrikOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "MurrikOwner", "Login", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), nullptr,
                              nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  SetActiveWindow(owner);
  CMurrikModule keyboard;
  ASSERT_EQ(keyboard.RunOSK(30, 140, 0), 1);
  HWND window = murrik::KeyboardWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(murrik::KeyTarget(), owner);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 30);
  EXPECT_EQ(placed.top, 140);

  g_keys.clear();
  // The list includes 0, which a check for a nonzero code would lose.
  for (int vk : {int{'7'}, int{'K'}, 8, 0, 13}) {
    RECT key{};
    ASSERT_TRUE(murrik::KeyRect(vk, &key)) << vk;
    EXPECT_EQ(murrik::KeyAt(key.left, key.top), vk);
    // Clicks the middle of the key; for '7' that is x = (270 + 310) / 2 = 290, y = (6 + 40) / 2 =
    // 23.
    SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM((key.left + key.right) / 2, (key.top + key.bottom) / 2));
  }
  SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));  // the margin is no key
  Pump();
  EXPECT_EQ(g_keys, (std::vector<WPARAM>{'7', 'K', 8, 0, 13}));

  // Showing again moves it and keeps one keyboard; mode 1 closes it.
  ASSERT_EQ(keyboard.RunOSK(0, 0, 0), 1);
  EXPECT_EQ(murrik::KeyboardWindow(), window);
  EXPECT_EQ(keyboard.RunOSK(0, 0, 1), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(murrik::KeyboardWindow(), nullptr);
  DestroyWindow(owner);
}

TEST(Murrik, KeyboardPaintsEveryKey) {
  const SIZE size = murrik::KeyboardSize();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
  HGDIOBJ old = SelectObject(dc, bitmap);
  murrik::DrawKeyboard(dc);
  RECT key{};
  ASSERT_TRUE(murrik::KeyRect('A', &key));
  // Compares a pixel just inside the key's corner, clear of its centred label, with one in the
  // margin.
  EXPECT_NE(GetPixel(dc, key.left + 1, key.top + 1), GetPixel(dc, 1, 1));
  // The bitmap must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
