// Lyskor's main window and its panels opened headless in the default skin
// and looked at as a person meets them (layout_test_support.h).
#include <gtest/gtest.h>

#include "viewer/main/layout_test_support.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/main/main_window_test_support.h"

namespace lyskor::testing {
namespace {

class LyskorMainLayout : public MainWindowFixture {};

TEST_F(LyskorMainLayout, MainWindowAndEachPanel) {
  OpenIdle(StoreProfile());
  ASSERT_TRUE(dlg && dlg->GetSafeHwnd());
  // A second after its start the window's clock has ticked and its
  // read-out shows the time: the look runs that tick first.
  dlg->SendMessage(WM_TIMER, kTimerClock);
  CString time;
  dlg->Display(kDisplayClock).GetWindowText(time);
  EXPECT_FALSE(time.IsEmpty()) << "the clock shows no time";
  Expect(dlg->m_hWnd, "main-window");
  // Each panel is looked at as a window of its own, whether or not the
  // main window managed to show it.
  const std::pair<int, CSkinnedPanel*> panels[] = {{kPanelSpeed, &dlg->PacingPanel()},
                                                   {kPanelColour, &dlg->ColorPanel()},
                                                   {kPanelPtz, &dlg->PtzPanel()},
                                                   {kPanelDisplay, &dlg->ViewPanel()}};
  const char* names[] = {"", "speed-panel", "colour-panel", "ptz-panel", "display-panel"};
  for (const auto& [panel, window] : panels) {
    dlg->ShowPanel(panel);
    dvr::testing::PumpPending();
    ASSERT_TRUE(window->GetSafeHwnd()) << names[panel];
    // Shown here as well: whether the window shows it is its own test's
    // business, its layout this one's.
    window->ShowWindow(SW_SHOW);
    dvr::testing::PumpPending();
    Expect(window->m_hWnd, names[panel]);
    window->ShowWindow(SW_HIDE);
  }
  dlg->ShowPanel(kPanelPtz);
  dlg->ShowPresetPad(1);
  dvr::testing::PumpPending();
  ASSERT_TRUE(dlg->PresetPad().GetSafeHwnd());
  dlg->PresetPad().ShowWindow(SW_SHOW);
  dvr::testing::PumpPending();
  Expect(dlg->PresetPad().m_hWnd, "ptz-keypad");
}

}  // namespace
}  // namespace lyskor::testing
