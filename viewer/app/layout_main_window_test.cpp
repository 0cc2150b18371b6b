// Lyskor's main window and its panels opened headless in the default skin
// and looked at as a person meets them (layout_test_support.h).
#include <gtest/gtest.h>

#include "viewer/app/layout_test_support.h"
#include "viewer/app/main_window_test_support.h"

namespace lyskor::testing {
namespace {

class LyskorMainLayout : public MainWindowFixture {};

TEST_F(LyskorMainLayout, MainWindowAndEachPanel) {
  OpenIdle(StoreProfile());
  ASSERT_TRUE(dlg && dlg->GetSafeHwnd());
  Expect(dlg->m_hWnd, "main-window");
  const std::pair<int, const char*> panels[] = {
      {kPanelSpeed, "speed-panel"}, {kPanelColour, "colour-panel"}, {kPanelPtz, "ptz-panel"},
      {kPanelDisplay, "display-panel"}};
  for (const auto& [panel, name] : panels) {
    dlg->ShowPanel(panel);
    dvr::testing::PumpPending();
    Expect(dlg->m_hWnd, name);
  }
  dlg->ShowPanel(kPanelPtz);
  dlg->ShowPresetPad(1);
  dvr::testing::PumpPending();
  Expect(dlg->m_hWnd, "ptz-panel-keypad");
}

}  // namespace
}  // namespace lyskor::testing
