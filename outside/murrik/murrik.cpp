/*
 * Draws a grid of keys in a popup window and turns a click on a key into a message posted to
 * another window. One table, kKeys, feeds painting and hit testing through RectOf, so a key is
 * clicked exactly where it is drawn. RunOSK chooses the target window, creates or moves the popup,
 * and keeps both handles in globals that the window procedure reads on a click.
 */
#include "outside/murrik/murrik.h"

#include "platform/ui/paint/paint.h"

#include <array>
#include <cstring>
#include <string>

namespace murrik {
namespace {

constexpr int kKeyWidth = 40, kKeyHeight = 34, kGap = 4, kMargin = 6;
constexpr const char* kClassName = "MurrikKeyboard";

// Row, column and span count key cells, not pixels. A span of 0 marks the filler entry that brings
// the table to 40; the loops over the table skip it.
struct Key {
  int vk;
  const char* label;
  int row, column, span;
};

// Four rows of ten key widths.
constexpr std::array<Key, 40> kKeys = {{
    {'1', "1", 0, 0, 1}, {'2', "2", 0, 1, 1}, {'3', "3", 0, 2, 1}, {'4', "4", 0, 3, 1}, {'5', "5", 0, 4, 1},
    {'6', "6", 0, 5, 1}, {'7', "7", 0, 6, 1}, {'8', "8", 0, 7, 1}, {'9', "9", 0, 8, 1}, {'0', "0", 0, 9, 1},
    {'Q', "Q", 1, 0, 1}, {'W', "W", 1, 1, 1}, {'E', "E", 1, 2, 1}, {'R', "R", 1, 3, 1}, {'T', "T", 1, 4, 1},
    {'Y', "Y", 1, 5, 1}, {'U', "U", 1, 6, 1}, {'I', "I", 1, 7, 1}, {'O', "O", 1, 8, 1}, {'P', "P", 1, 9, 1},
    {'A', "A", 2, 0, 1}, {'S', "S", 2, 1, 1}, {'D', "D", 2, 2, 1}, {'F', "F", 2, 3, 1}, {'G', "G", 2, 4, 1},
    {'H', "H", 2, 5, 1}, {'J', "J", 2, 6, 1}, {'K', "K", 2, 7, 1}, {'L', "L", 2, 8, 1}, {8, "<-", 2, 9, 1},
    {'Z', "Z", 3, 0, 1}, {'X', "X", 3, 1, 1}, {'C', "C", 3, 2, 1}, {'V', "V", 3, 3, 1}, {'B', "B", 3, 4, 1},
    {'N', "N", 3, 5, 1}, {'M', "M", 3, 6, 1}, {0, "Clr", 3, 7, 1}, {13, "Enter", 3, 8, 2}, {-1, "", 3, 10, 0},
}};

// A wide key also covers the gaps between its cells. Enter (row 3, column 8, span 2) gets left 6 +
// 8 * 44 = 358 and right 358 + 80 + 4 = 442, which leaves the 6-pixel margin in a window 448 wide.
RECT RectOf(const Key& key) {
  const int left = kMargin + key.column * (kKeyWidth + kGap);
  const int top = kMargin + key.row * (kKeyHeight + kGap);
  return RECT{left, top, left + key.span * kKeyWidth + (key.span - 1) * kGap, top + kKeyHeight};
}

HWND g_keyboard;
HWND g_target;

LRESULT KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int vk = KeyAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // The test is >= 0 because 0 is the code of the Clr key; only -1 means no key. The target
      // may have been destroyed since the keyboard was shown, hence IsWindow.
      if (vk >= 0 && IsWindow(g_target)) PostMessage(g_target, kMurrikKeyMessage, vk, 0);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      DrawKeyboard(dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      // Covers a window destroyed by other means than RunOSK, so that no stale handle stays
      // behind.
      if (hwnd == g_keyboard) g_keyboard = HWND(), g_target = HWND();
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterOnce() {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, kClassName, &existing)) return true;
  WNDCLASS wc{};
  wc.lpfnWndProc = KeyboardProc;
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

HWND KeyboardWindow() { return g_keyboard; }
HWND KeyTarget() { return g_target; }

SIZE KeyboardSize() {
  return SIZE{2 * kMargin + 10 * kKeyWidth + 9 * kGap, 2 * kMargin + 4 * kKeyHeight + 3 * kGap};
}

int KeyAt(int x, int y) {
  for (const Key& key : kKeys) {
    if (key.span == 0) continue;
    const RECT r = RectOf(key);
    // Right and bottom edges are exclusive: the first key takes x from 6 to 45, the gap 46 to 49
    // gives -1, and the next key starts at 50.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return key.vk;
  }
  return -1;
}

BOOL KeyRect(int virtualKey, RECT* rect) {
  for (const Key& key : kKeys) {
    if (key.span == 0 || key.vk != virtualKey) continue;
    if (rect) *rect = RectOf(key);
    return TRUE;
  }
  return FALSE;
}

void DrawKeyboard(HDC dc) {
  const SIZE size = KeyboardSize();
  Fill(dc, RECT{0, 0, size.cx, size.cy}, RGB(44, 62, 80));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
  for (const Key& key : kKeys) {
    if (key.span == 0) continue;
    RECT r = RectOf(key);
    // Letters and digits get one colour; the codes 0, 8 and 13 fall through to the other.
    Fill(dc, r, key.vk >= 'A' || (key.vk >= '0' && key.vk <= '9') ? RGB(52, 101, 164) : RGB(22, 128, 118));
    DrawText(dc, key.label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace murrik

int CMurrikModule::RunOSK(int x, int y, int mode) {
  using namespace murrik;
  if (mode == 1) {
    if (IsWindow(g_keyboard)) DestroyWindow(g_keyboard);
    g_keyboard = HWND(), g_target = HWND();
    return 1;
  }
  HWND target = GetActiveWindow();
  if (!target || target == g_keyboard) target = GetForegroundWindow();
  // When the keyboard itself is in front, the earlier target is kept, so the keyboard never types
  // into itself.
  if (target == g_keyboard) target = g_target;
  if (!IsWindow(target)) return 0;
  g_target = target;
  const SIZE size = KeyboardSize();
  if (!IsWindow(g_keyboard)) {
    if (!RegisterOnce()) return 0;
    g_keyboard = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "Keyboard", WS_POPUP, x, y, size.cx,
                                size.cy, HWND(), nullptr, nullptr, nullptr);
    if (!g_keyboard) return 0;
  } else {
    SetWindowPos(g_keyboard, HWND(), x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Shown without taking the activation, so the keys keep going to the
  // window that asked for the keyboard.
  ShowWindow(g_keyboard, SW_SHOWNOACTIVATE);
  return 1;
}
