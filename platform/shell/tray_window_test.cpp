// Tray icons as windows on the SDL display (ctest's platform_shell_tray_sdl_smoke
// runs these under a virtual X server); the headless display shows none.
#include "platform/shell/tray_window.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/shell/notify_icon.h"
#include "platform/ui/queue/pump.h"

namespace {

constexpr UINT kCallback = WM_APP + 3;
LPARAM g_mouse = 0;

LRESULT CALLBACK Owner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The callback message carries the icon's id in wParam (5, as set in Icon) and the mouse message
  // in lParam.
  if (message == kCallback && wParam == 5) g_mouse = lParam;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeOwner() {
  WNDCLASS wc{};
  wc.lpfnWndProc = Owner;
  wc.lpszClassName = "TrayOwner";
  RegisterClass(&wc);
  return CreateWindowEx(0, "TrayOwner", "owner", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
}

NOTIFYICONDATA Icon(HWND owner, const char* tip) {
  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 5;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kCallback;
  std::snprintf(data.szTip, sizeof data.szTip, "%s", tip);
  return data;
}

// Runs the message loop until the condition holds; false when the five seconds pass first. Posted
// messages reach the popup and the owner only while this pumps.
bool PumpUntil(const std::function<bool()>& done) {
  return dvr::PumpUntil(done, dvr::clock::DeadlineAfter(5000)) == dvr::PumpResult::kDone;
}

TEST(HeadlessTray, ShowsNoWindows) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kHeadless) GTEST_SKIP() << "the display is not headless";
  HWND owner = MakeOwner();
  NOTIFYICONDATA data = Icon(owner, "viewer");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  // Adding the icon succeeds all the same; only the popup is absent.
  EXPECT_EQ(dvr::shell::TrayWindowOf(owner, 5), HWND());
  Shell_NotifyIcon(NIM_DELETE, &data);
  DestroyWindow(owner);
}

TEST(SdlTray, EachIconIsASmallWindowThatTakesTheTraysClicks) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  HWND owner = MakeOwner();
  NOTIFYICONDATA data = Icon(owner, "Lyskor viewer");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  HWND shown = dvr::shell::TrayWindowOf(owner, 5);
  ASSERT_TRUE(IsWindowVisible(shown));
  char text[64] = {};
  GetWindowText(shown, text, sizeof text);
  EXPECT_STREQ(text, "Lyskor viewer");

  std::snprintf(data.szTip, sizeof data.szTip, "%s", "recording");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  // Read through the handle obtained before the change, so this also shows that NIM_MODIFY keeps
  // the popup and does not replace it.
  GetWindowText(shown, text, sizeof text);
  EXPECT_STREQ(text, "recording");

  for (UINT mouse : {WM_LBUTTONDBLCLK, WM_RBUTTONUP}) {
    g_mouse = 0;
    // The click takes two steps: TrayProc receives the posted message and calls ClickTrayIcon,
    // then the icon's callback message brings it to Owner, which stores it in g_mouse. Clearing
    // g_mouse first makes each round wait for its own message.
    PostMessage(shown, mouse, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return g_mouse == static_cast<LPARAM>(mouse); })) << mouse;
  }
  // Removed on the window's own thread, it is gone at once: a program that
  // removes its icon as it ends pumps no more.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  // Checked without pumping in between, so a removal that merely posted WM_CLOSE would fail here.
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(dvr::shell::TrayWindowOf(owner, 5), HWND());
  DestroyWindow(owner);
}

}  // namespace
