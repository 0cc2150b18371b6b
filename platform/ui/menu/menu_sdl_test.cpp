// The pop-up menu on the SDL display, under a virtual X server (ctest's
// platform_views_sdl_smoke); skipped on other displays.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/sdl_backend.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/menu/menu_table.h"
#include "platform/ui/ui_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace menu_sdl_test {
namespace {

constexpr UINT kOpen = 100, kSave = 101;
// Points of the SDL window, its 1-pixel border included: the middle of the
// second row (rows of 20 below a 2-pixel edge) and the separator's line.
constexpr int kSaveY = 33;
constexpr int kSeparatorY = 47;

bool g_clicked = false;
bool g_sawSeparator = false;
int g_ticks = 0;

// Once SDL shows the pop-up, a person clicks its second item.
void ClickWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = FindWindow("#32768", nullptr);
  std::vector<std::uint32_t> pixels;
  SIZE size{};
  if (!popup || !dvr::display::SdlReadWindow(popup, &pixels, &size) || size.cy <= kSeparatorY) return;
  g_sawSeparator = (pixels[static_cast<size_t>(kSeparatorY) * size.cx + 10] & 0xFFFFFF) == 0x808080u;
  // Until the menu's first paint reaches the screen, try again.
  if (!g_sawSeparator && ++g_ticks < 250) return;  // five seconds, as the display's own smoke test waits
  KillTimer(HWND(), id);
  g_clicked = dvr::display::SdlPushMouseButton(popup, 30, kSaveY, true) &&
              dvr::display::SdlPushMouseButton(popup, 30, kSaveY, false);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(SdlMenu, APopUpIsShownAndTakesTheClick) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  const std::string cls = dvr::testing::RegisterTestClass("SdlMenuOwner", OwnerProc);
  HWND owner = CreateWindowEx(0, cls.c_str(), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
  ASSERT_TRUE(owner);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, kOpen, "&Open");
  AppendMenu(menu, MF_STRING, kSave, "&Save");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, 102, "E&xit");
  SetTimer(HWND(), 0, 20, &ClickWhenShown);
  EXPECT_EQ(dvr::menus::ShowPopup(menu, 30, 30, owner), kSave);
  EXPECT_TRUE(g_clicked);
  EXPECT_TRUE(g_sawSeparator) << "the pop-up was drawn on the SDL window";
  DestroyMenu(menu);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace menu_sdl_test
