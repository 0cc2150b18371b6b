/*
 * Keeps one small popup window per tray icon on the SDL display, found through a map from owner
 * window and icon id to the popup. ShowTrayWindow creates the popup or changes its text; TrayProc
 * then paints it, passes clicks on to ClickTrayIcon and checks by timer that the owner still
 * exists. The map is shared between threads under g_lock, while the heap Target belongs to its
 * popup and is freed on WM_NCDESTROY. No window is created or destroyed with the lock held, since
 * Forget takes it again while a popup is being destroyed.
 */
#include "platform/shell/tray_window.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/thread.h"
#include "platform/shell/notify_icon.h"
#include "platform/ui/paint/paint.h"

namespace dvr::shell {
namespace {

constexpr char kClassName[] = "DvrTrayIcon";
constexpr int kWidth = 160;
constexpr int kHeight = 24;
constexpr int kGap = 4;
constexpr UINT_PTR kOwnerCheckTimer = 1;
constexpr UINT kOwnerCheckMs = 1000;

struct Target {
  HWND owner;
  UINT id;
};

std::mutex g_lock;
std::map<std::pair<HWND, UINT>, HWND> g_windows;

void Forget(HWND window) {
  std::lock_guard guard(g_lock);
  // Matches by popup, not by key: when another thread hid the icon and it was shown again, the old
  // popup's late destruction must not remove the new one's entry.
  std::erase_if(g_windows, [&](const auto& entry) { return entry.second == window; });
}

void Paint(HWND window) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(window, &ps);
  RECT area{};
  GetClientRect(window, &area);
  HBRUSH back = CreateSolidBrush(RGB(32, 36, 48));
  FillRect(dc, &area, back);
  DeleteObject(back);
  char tip[128] = {};
  GetWindowText(window, tip, sizeof tip);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(230, 230, 235));
  DrawText(dc, tip, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  EndPaint(window, &ps);
}

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Still null for messages that come before WM_CREATE has stored it, hence the checks below.
  auto* target = reinterpret_cast<Target*>(GetWindowLongPtr(window, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
      SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      SetTimer(window, kOwnerCheckTimer, kOwnerCheckMs, nullptr);
      return 0;
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
      if (target) ClickTrayIcon(target->owner, target->id, message);
      return 0;
    case WM_TIMER:
      // An icon whose window is gone leaves the tray.
      if (wParam == kOwnerCheckTimer && target && !IsWindow(target->owner)) DestroyWindow(window);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_NCDESTROY:
      Forget(window);
      delete target;
      SetWindowLongPtr(window, GWLP_USERDATA, 0);
      break;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterTrayClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    // Without this style a second click arrives as another button press, and WM_LBUTTONDBLCLK is
    // not sent.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TrayProc;
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
  }();
  return registered;
}

}  // namespace

void ShowTrayWindow(HWND owner, UINT id, const std::string& tip) {
  if (CurrentDisplayKind() != DisplayKind::kSdl) return;
  if (HWND shown = TrayWindowOf(owner, id)) {
    SetWindowText(shown, tip.c_str());
    InvalidateRect(shown, nullptr, TRUE);
    return;
  }
  if (!RegisterTrayClass()) return;
  std::size_t count = 0;
  {
    std::lock_guard guard(g_lock);
    count = g_windows.size();
  }
  // Popups line up leftwards from the right edge. On a 1920 wide screen the first is at 1920 - 164
  // = 1756, the second at 1920 - 328 = 1592.
  const int x = GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(count + 1) * (kWidth + kGap);
  const int y = GetSystemMetrics(SM_CYSCREEN) - kHeight - kGap;
  HWND window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, tip.c_str(), WS_POPUP | WS_VISIBLE, x,
                               y, kWidth, kHeight, HWND(), nullptr, nullptr, new Target{owner, id});
  if (!window) return;
  std::lock_guard guard(g_lock);
  g_windows[{owner, id}] = window;
}

void HideTrayWindow(HWND owner, UINT id) {
  HWND shown = TrayWindowOf(owner, id);
  if (!shown) return;
  // The owner's own thread destroys it at once: a program that removes its
  // icon as it ends pumps no more messages, and a posted close would leave
  // the window (and its target) behind. Another thread's window is asked to
  // close, by its own thread.
  if (GetWindowThreadProcessId(shown, nullptr) == GetCurrentThreadId())
    DestroyWindow(shown);
  else
    PostMessage(shown, WM_CLOSE, 0, 0);
  // For another thread's popup the entry goes now, before its WM_CLOSE is handled. After a direct
  // DestroyWindow, Forget has already removed it and this erases nothing.
  std::lock_guard guard(g_lock);
  g_windows.erase({owner, id});
}

HWND TrayWindowOf(HWND owner, UINT id) {
  std::lock_guard guard(g_lock);
  const auto it = g_windows.find({owner, id});
  return it == g_windows.end() ? HWND() : it->second;
}

}  // namespace dvr::shell
