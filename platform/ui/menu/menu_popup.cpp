// A menu on screen: a pop-up window with its own message loop, as a person
// uses it (pointer, arrows, Enter, Escape; a click elsewhere dismisses).
#include <algorithm>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/ui/controls/control_support.h"
#include "platform/ui/menu/menu_table.h"

namespace dvr::menus {
namespace {

// In pixels: the heights of an item and of a separator, and the margin on each side of the text,
// where the check mark and the sub-menu arrow are drawn.
constexpr int kRow = 20, kSeparator = 8, kPad = 24;
constexpr const char* kPopupClass = "#32768";

// What one open menu shows. It lives on ShowPopup's stack while the window holds a bare pointer to
// it, so the window must be destroyed first. `items` is a copy, so changes to the menu after
// opening do not appear.
struct Popup {
  std::vector<Item> items;
  // The item under the pointer or reached by the arrow keys, -1 for none. The pointer may put it
  // on a separator or grayed item, so users of it test Choosable as well.
  int hot = -1;
  std::vector<int> tops;  // each item's top
  int width = 0;
};

// The item at a client point, or -1. Each item ends where the next begins; the last has no
// successor and counts as a full row. With tops 2 and 22, y = 21 is item 0, y = 22 is item 1 and y
// = 1 is none.
int ItemAt(const Popup& p, POINT pt) {
  if (pt.x < 0 || pt.x >= p.width) return -1;
  for (size_t i = 0; i < p.items.size(); ++i) {
    int bottom = i + 1 < p.tops.size() ? p.tops[i + 1] : p.tops[i] + kRow;
    if (pt.y >= p.tops[i] && pt.y < bottom) return static_cast<int>(i);
  }
  return -1;
}

bool Choosable(const Item& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void PaintPopup(HWND hwnd, const Popup& p) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client = ctl::ClientRect(hwnd);
  ctl::FillRectColor(dc, client, GetSysColor(COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (size_t i = 0; i < p.items.size(); ++i) {
    const Item& item = p.items[i];
    RECT r{0, p.tops[i], p.width, p.tops[i] + ((item.flags & MF_SEPARATOR) ? kSeparator : kRow)};
    if (item.flags & MF_SEPARATOR) {
      ctl::FillRectColor(dc, RECT{2, r.top + kSeparator / 2, p.width - 2, r.top + kSeparator / 2 + 1}, 0x00808080);
      continue;
    }
    bool hot = static_cast<int>(i) == p.hot && Choosable(item);
    if (hot) ctl::FillRectColor(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, !Choosable(item) ? GetSysColor(COLOR_GRAYTEXT) : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT));
    RECT text{r.left + kPad, r.top, r.right - kPad, r.bottom};
    DrawText(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (item.flags & MF_CHECKED) {
      RECT mark{r.left + 4, r.top, r.left + kPad, r.bottom};
      DrawText(dc, "v", 1, &mark, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
    if (item.flags & MF_POPUP) {
      RECT arrow{r.right - kPad + 8, r.top, r.right, r.bottom};
      DrawText(dc, ">", 1, &arrow, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
  }
  // The stock font is taken out again before EndPaint gives the device context back.
  SelectObject(dc, old);
  ctl::FrameRectColor(dc, client, 0x00808080);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until MakeWindow stores it, so messages that arrive during creation go to DefWindowProc.
  auto* p = reinterpret_cast<Popup*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_PAINT && p) {
    PaintPopup(hwnd, *p);
    return 0;
  }
  // A click on the menu must not take activation from the owner.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A menu opened near the right or bottom edge opens to the left of or
// above the point instead, so that every item can be seen and reached; a
// sub-menu (`beside` its parent menu) then opens on the parent's left.
void KeepOnScreen(int* x, int* y, int width, int height, const RECT* beside) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 800 wide, a menu 100 wide asked for at x = 750 opens at 650, its right edge on the
  // point. A sub-menu whose parent starts at 600 opens at 500.
  if (*x + width > screenWidth) *x = std::max(0, (beside ? beside->left : std::min(*x, screenWidth)) - width);
  if (*y + height > screenHeight) *y = std::max(0, std::min(*y, screenHeight) - height);
  *x = std::max(*x, 0);
  *y = std::max(*y, 0);
}

// Fills `p` from the menu, lays the items out and opens the window. A handle that is no menu
// leaves `p` without items.
HWND MakeWindow(Popup& p, HMENU menu, int x, int y, const RECT* beside) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
  });
  {
    // The lock covers only the copy, so it is not held while the window is created and shown.
    std::lock_guard guard(Lock());
    if (Menu* m = Find(menu)) p.items = m->items;
  }
  ctl::MeasureDc measure(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  int y0 = 2;
  p.width = 80;
  for (const Item& item : p.items) {
    // Two items, a separator and an item get the tops 2, 22, 42 and 50; with the edge below, the
    // height is 72.
    p.tops.push_back(y0);
    y0 += (item.flags & MF_SEPARATOR) ? kSeparator : kRow;
    p.width = std::max(p.width, measure.Width(item.text) + 2 * kPad);
  }
  const int height = y0 + 2;
  KeepOnScreen(&x, &y, p.width, height, beside);
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_BORDER, x, y, p.width,
                             height, HWND(), HMENU(), HINSTANCE(), nullptr);
  if (!hwnd) return hwnd;
  // Stored before the window is shown, so that the first paint finds the items.
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&p));
  SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return hwnd;
}

void SetHot(HWND hwnd, Popup& p, int index) {
  if (index == p.hot) return;
  p.hot = index;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves the highlight to the next choosable item, wrapping at the ends. With none highlighted,
// down starts at item 0 and up at the last: among 4 items, (0 - 1) % 4 + 4 gives 3. If nothing can
// be chosen the highlight stays.
void Step(HWND hwnd, Popup& p, int direction) {
  int count = static_cast<int>(p.items.size());
  for (int n = 1; n <= count; ++n) {
    int i = ((std::max(p.hot, direction > 0 ? -1 : 0) + direction * n) % count + count) % count;
    if (Choosable(p.items[i])) return SetHot(hwnd, p, i);
  }
}

}  // namespace

// Runs the menu until something is chosen or it is dismissed, and returns the command id or 0.
// Sub-menus run in a nested call of this function.
UINT ShowPopup(HMENU menu, int x, int y, HWND owner, const RECT* beside) {
  Popup p;
  HWND hwnd = MakeWindow(p, menu, x, y, beside);
  if (!hwnd) return 0;
  // Capture brings clicks outside the window here, which is how they dismiss the menu. The loop
  // also ends when another window takes the capture.
  SetCapture(hwnd);
  // `chosen` stays -1 while the menu is open; 0 means dismissed.
  long chosen = -1;
  auto pick = [&](int index) {
    if (index < 0 || !Choosable(p.items[index])) return;
    const Item& item = p.items[index];
    if (!(item.flags & MF_POPUP)) {
      // An item whose id is 0 closes the menu too, but the caller cannot tell it from a dismissal.
      chosen = item.id;
      return;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    // Sent before the sub-menu opens, because ShowPopup copies its items at once and the owner's
    // checks and grays must be in place by then.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.sub), MAKELPARAM(static_cast<WORD>(index), 0));
    UINT sub = ShowPopup(item.sub, r.right, r.top + p.tops[index], owner, &r);
    // A choice below closes this level as well. A dismissed sub-menu has given up the capture, so
    // it is taken back here, or the loop would end.
    if (sub) chosen = sub;
    else SetCapture(hwnd);
  };
  MSG msg;
  while (chosen < 0 && IsWindow(owner) && GetCapture() == hwnd && GetMessage(&msg, HWND(), 0, 0) > 0) {
    // Keys are taken whichever window they are addressed to, since the pop-up is shown without
    // being activated.
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) chosen = 0;
      else if (msg.wParam == VK_UP) Step(hwnd, p, -1);
      else if (msg.wParam == VK_DOWN) Step(hwnd, p, 1);
      else if (msg.wParam == VK_RETURN || msg.wParam == VK_RIGHT) pick(p.hot);
      continue;
    }
    if (msg.hwnd == hwnd && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
                             msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)) {
      POINT pt = ctl::PointOf(msg.lParam);
      // A release outside gives -1, which `pick` ignores, so letting go of the button that opened
      // the menu does not dismiss it; only a press outside does.
      int index = ItemAt(p, pt);
      RECT client = ctl::ClientRect(hwnd);
      bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < client.right && pt.y < client.bottom;
      if (msg.message == WM_MOUSEMOVE) SetHot(hwnd, p, index);
      else if (!inside && (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)) chosen = 0;
      else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) pick(index);
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  DestroyWindow(hwnd);
  // A loop that ended without a choice leaves -1, reported as 0 like a dismissal.
  return chosen > 0 ? static_cast<UINT>(chosen) : 0;
}

}  // namespace dvr::menus
