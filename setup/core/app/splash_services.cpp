// The start-up splash of the application module: one window at a time.
#include "platform/gdi/text.h"
#include "platform/ui/dialog/resources.h"
#include "setup/core/app/app_services.h"
#include "setup/core/windows/splash_screen.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr RECT kTextRect{20, 34, 240, 56};
constexpr int kFontTenths = 100;
// The text stands centred on one line within its rectangle.
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// No time-out: the splash stays until the start-up closes it.
constexpr DWORD kSplashStyle = CSplashScreenEx::kFadeIn | CSplashScreenEx::kFadeOut | CSplashScreenEx::kCenterScreen;

CSplashScreenEx* g_splash = nullptr;

void RegisterSplashPicture() {
  dvr::ResourceTable table;
  table.bitmaps.emplace_back(kSplashBitmapId, kSplashBitmapFile);
  dvr::RegisterResources(table);
}

}  // namespace

BOOL ShowSplashScreen(CWnd* parent) {
  CloseSplashScreen();
  RegisterSplashPicture();
  auto* splash = new CSplashScreenEx;
  if (!splash->Create(parent, "Loading...", 0, kSplashStyle)) {
    delete splash;
    return FALSE;
  }
  if (!splash->SetBitmap("splash.bmp", kTransparent)) splash->SetBitmap(kSplashBitmapId, kTransparent);
  splash->SetTextFont("Impact", kFontTenths, 0);
  splash->SetTextRect(kTextRect);
  splash->SetTextColor(kTextColour);
  splash->SetTextFormat(kTextFormat);
  splash->Show();
  g_splash = splash;
  return TRUE;
}

void SetSplashText(const char* text) {
  if (g_splash) g_splash->SetText(text);
}

void CloseSplashScreen() {
  if (!g_splash) return;
  CSplashScreenEx* splash = g_splash;
  g_splash = nullptr;
  splash->DestroyWindow();  // deletes the object
}
