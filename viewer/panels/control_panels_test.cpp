// The main window's control panels over the default skin, each in a test
// parent that records what the panels ask of their host. Buttons are
// pressed and released by id (the mouse at the display, over the button),
// held buttons repeat on virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/golden_picture.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "viewer/panels/dlg_color_panel.h"
#include "viewer/panels/dlg_pacing_panel.h"
#include "viewer/panels/dlg_preset_pad.h"
#include "viewer/panels/dlg_ptz_panel.h"
#include "viewer/panels/dlg_view_option_panel.h"
#include "viewer/panels/panel_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

using dvr::testing::PumpPending;
using Calls = std::vector<std::string>;

// The main window's side of the panels: every request written down.
class RecordingHost : public IPanelHost {
 public:
  Calls calls;

  int SetColour(int v1, int v2, int v3, int v4) override {
    return Note("colour " + Join({v1, v2, v3, v4})), 1;
  }
  int SendPtz(int command, int value1, int value2) override {
    return Note("ptz " + Join({command, value1, value2})), 1;
  }
  void SetPtzPacing(int level, int divisor) override { Note("pacing " + Join({level, divisor})); }
  void SetSwitchInterval(int ms) override { Note("interval " + std::to_string(ms)); }
  void SetOverlayFlags(int flags) override { Note("flags " + std::to_string(flags)); }
  void SetQuiet(int quiet) override { Note("quiet " + std::to_string(quiet)); }
  void ShowPresetPad(int show) override { Note("keypad " + std::to_string(show)); }

  Calls Take() { return std::exchange(calls, {}); }

 private:
  void Note(std::string call) { calls.push_back(std::move(call)); }
  static std::string Join(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
  }
};

class ControlPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\DezAded.ini", nullptr, kViewerSkinSet), 1)
        << vizedod::LastLoadError();
    dvr::script::Reset();
    // Large enough for the panels' places beside the video area.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))),
                                "main", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 770, HWND(), nullptr));
  }
  void TearDown() override {
    panels.clear();
    parent.DestroyWindow();
    PumpPending();
    vizedod::UnloadSkin();
  }

  template <class Panel>
  Panel& Open() {
    auto panel = std::make_unique<Panel>();
    Panel& p = *panel;
    EXPECT_TRUE(p.Create(&parent, &host));
    p.ShowWindow(SW_SHOW);
    PumpPending();
    panels.push_back(std::move(panel));
    return p;
  }

  static void Press(CSkinnedPanel& panel, int id) {
    SCOPED_TRACE(id);
    dvr::testing::PressOn(panel.GetButton(id));
    PumpPending();
  }
  static void Release(CSkinnedPanel& panel, int id) {
    SCOPED_TRACE(id);
    dvr::testing::ReleaseOn(panel.GetButton(id));
    PumpPending();
  }
  static void Click(CSkinnedPanel& panel, int id) {
    Press(panel, id);
    Release(panel, id);
  }
  // One repeat period of virtual time.
  static void Tick() {
    dvr::clock::Advance(CSkinnedPanel::kRepeatMs);
    PumpPending();
  }
  static std::string Text(CSkinDisplay& display) {
    CString text;
    display.GetWindowText(text);
    return std::string(text);
  }
  static std::vector<std::string> Texts(CSkinnedPanel& panel, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(Text(panel.Display(i)));
    return texts;
  }
  // What `display` shows now and after each of `ticks` repeat periods.
  static std::vector<std::string> TextsOverTicks(CSkinDisplay& display, int ticks) {
    std::vector<std::string> texts{Text(display)};
    for (int tick = 0; tick < ticks; ++tick) {
      Tick();
      texts.push_back(Text(display));
    }
    return texts;
  }

  dvr::testing::VirtualClock clock;
  CWnd parent;
  RecordingHost host;
  std::vector<std::unique_ptr<CSkinnedPanel>> panels;
};

using Shown = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Colour

TEST_F(ControlPanelsTest, ColourPanelStepsHeldValuesAndSendsOnlyOnRelease) {
  auto& colour = Open<CDlgColorPanel>();
  EXPECT_EQ(Texts(colour, 4), Shown({"*", "*", "*", "*"}));  // waiting from the start
  colour.Update(3, 1);
  colour.Enable(1, 0);  // waiting: the recorder is asked
  EXPECT_EQ(host.Take(), Calls({"colour -1 -1 -1 -1"}));
  colour.SetValues(255, 0, 0x180, 7);  // the low bytes, as they are
  EXPECT_EQ(Texts(colour, 4), Shown({"255", "0", "128", "7"}));
  colour.Enable(1, 0);  // not waiting: no question
  EXPECT_TRUE(host.Take().empty());

  // Up at 255 stays 255, held or not; only the release sends, once.
  Press(colour, IDC_COLOR_UP[0]);
  Tick();
  Tick();
  EXPECT_EQ(Text(colour.Display(0)), "255");
  EXPECT_TRUE(host.calls.empty());
  Release(colour, IDC_COLOR_UP[0]);
  EXPECT_EQ(host.Take(), Calls({"colour 255 0 128 7"}));

  // Down at 0 stays 0; hue down held steps at once and every 200 ms.
  Click(colour, IDC_COLOR_DOWN[1]);
  EXPECT_EQ(host.Take(), Calls({"colour 255 0 128 7"}));
  Press(colour, IDC_COLOR_DOWN[3]);
  EXPECT_EQ(Text(colour.Display(3)), "6");
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(Text(colour.Display(3)), "3");
  EXPECT_TRUE(host.calls.empty());
  Release(colour, IDC_COLOR_DOWN[3]);
  Tick();  // the repeat ended with the release
  EXPECT_EQ(host.Take(), Calls({"colour 255 0 128 3"}));
  EXPECT_EQ(Text(colour.Display(3)), "3");
}

TEST_F(ControlPanelsTest, ColourPanelChangesAndSendsNothingWhileWaitingOrDisabled) {
  auto& colour = Open<CDlgColorPanel>();
  colour.Update(2, 1);
  colour.SetValues(10, 20, 30, 40);
  ASSERT_EQ(Texts(colour, 4), Shown({"10", "20", "30", "40"}));

  // Another tile: waiting until its values come; the buttons do nothing.
  colour.Update(5, 1);
  EXPECT_EQ(colour.Channel(), 5);
  EXPECT_TRUE(colour.IsWaiting());
  EXPECT_EQ(Texts(colour, 4), Shown({"*", "*", "*", "*"}));
  Press(colour, IDC_COLOR_UP[0]);
  Tick();
  Release(colour, IDC_COLOR_UP[0]);
  EXPECT_TRUE(host.Take().empty());
  colour.Enable(1, 1);  // no question asked
  EXPECT_TRUE(host.Take().empty());
  colour.SetValues(1, 2, 3, 4);
  EXPECT_EQ(Texts(colour, 4), Shown({"1", "2", "3", "4"}));

  // The same tile without the image right: disabled, "*", nothing sent.
  colour.Update(5, 0);
  EXPECT_FALSE(colour.IsWaiting());
  EXPECT_FALSE(colour.GetButton(IDC_COLOR_UP[2])->IsWindowEnabled());
  EXPECT_EQ(Texts(colour, 4), Shown({"*", "*", "*", "*"}));
  Click(colour, IDC_COLOR_UP[2]);
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(colour.Values()[2], 0);

  // A channel beyond the 36 tiles is kept as 0.
  colour.Update(0x10000 | 40, 1);
  EXPECT_EQ(colour.Channel(), 0);
}

// The release of a held button does not come when the panel is hidden or
// the button loses the mouse: the repeat stops and nothing is sent, also
// when a release comes later.
TEST_F(ControlPanelsTest, HeldButtonsStopRepeatingWhenHiddenOrWithoutTheMouse) {
  auto& colour = Open<CDlgColorPanel>();
  colour.Update(1, 1);
  colour.SetValues(100, 100, 100, 100);

  Press(colour, IDC_COLOR_UP[1]);
  Tick();
  EXPECT_EQ(Text(colour.Display(1)), "102");
  colour.ShowWindow(SW_HIDE);
  PumpPending();
  EXPECT_EQ(colour.HeldButton(), 0);
  Tick();
  Tick();
  EXPECT_EQ(colour.Values()[1], 102);
  colour.ShowWindow(SW_SHOW);
  Release(colour, IDC_COLOR_UP[1]);
  EXPECT_TRUE(host.Take().empty());

  // The main window hidden to the tray: the panel is no longer visible.
  Press(colour, IDC_COLOR_UP[2]);
  parent.ShowWindow(SW_HIDE);
  Tick();
  Tick();
  EXPECT_EQ(colour.Values()[2], 101);
  EXPECT_EQ(colour.HeldButton(), 0);
  parent.ShowWindow(SW_SHOW);
  PumpPending();
  Release(colour, IDC_COLOR_UP[2]);
  EXPECT_TRUE(host.Take().empty());

  // The mouse captured elsewhere. One side panel shows at a time, as in
  // the main window: the colour panel stands where the pacing panel does.
  colour.ShowWindow(SW_HIDE);
  auto& pacing = Open<CDlgPacingPanel>();
  Press(pacing, IDC_PACING_LEVEL_UP);
  EXPECT_EQ(pacing.Level(), 1);
  ::SetCapture(parent.GetSafeHwnd());
  Tick();
  Tick();
  ::ReleaseCapture();
  EXPECT_EQ(pacing.Level(), 1);
  Release(pacing, IDC_PACING_LEVEL_UP);
  EXPECT_TRUE(host.Take().empty());
}

// ---------------------------------------------------------------------------
// Pacing

TEST_F(ControlPanelsTest, PacingLevelWrapsDivisorStaysInRangeAndChangesAreSentOnce) {
  auto& pacing = Open<CDlgPacingPanel>();
  EXPECT_EQ(Texts(pacing, 2), Shown({"*", "*"}));  // shown at the start, not sent
  EXPECT_TRUE(host.calls.empty());

  Press(pacing, IDC_PACING_LEVEL_DOWN);
  EXPECT_EQ(TextsOverTicks(pacing.Display(0), 10), Shown({"90", "80", "70", "60", "50", "40", "30", "20", "10", "*", "90"}));
  EXPECT_TRUE(host.calls.empty());
  Release(pacing, IDC_PACING_LEVEL_DOWN);
  EXPECT_EQ(host.Take(), Calls({"pacing 9 0"}));

  // Back to the level last sent: nothing to send.
  Click(pacing, IDC_PACING_LEVEL_UP);
  EXPECT_EQ(host.Take(), Calls({"pacing 0 0"}));
  Click(pacing, IDC_PACING_LEVEL_DOWN);
  EXPECT_EQ(host.Take(), Calls({"pacing 9 0"}));
  Press(pacing, IDC_PACING_LEVEL_UP);
  Release(pacing, IDC_PACING_LEVEL_UP);
  Press(pacing, IDC_PACING_LEVEL_DOWN);
  Release(pacing, IDC_PACING_LEVEL_DOWN);
  EXPECT_EQ(host.Take(), Calls({"pacing 0 0", "pacing 9 0"}));
  Click(pacing, IDC_PACING_DIVISOR_DOWN);  // already 0: the divisor did not change
  EXPECT_TRUE(host.Take().empty());

  Press(pacing, IDC_PACING_DIVISOR_UP);
  EXPECT_EQ(TextsOverTicks(pacing.Display(1), 3), Shown({"1/2", "1/4", "1/8", "1/8"}));
  Release(pacing, IDC_PACING_DIVISOR_UP);
  EXPECT_EQ(host.Take(), Calls({"pacing 9 3"}));
  Press(pacing, IDC_PACING_DIVISOR_DOWN);
  for (int tick = 0; tick < 4; ++tick) Tick();
  EXPECT_EQ(pacing.Divisor(), 0);
  EXPECT_EQ(Text(pacing.Display(1)), "*");
  Release(pacing, IDC_PACING_DIVISOR_DOWN);
  EXPECT_EQ(host.Take(), Calls({"pacing 9 0"}));
}

// ---------------------------------------------------------------------------
// Preset keypad

TEST_F(ControlPanelsTest, KeypadBuildsNumbersMovesAndAsksBeforeSaving) {
  auto& pad = Open<CDlgPresetPad>();
  Shown shown;
  for (int digit : {1, 2, 3, 4}) {
    Click(pad, IDC_PRESET_DIGIT_FIRST + digit - 1);
    shown.push_back(Text(pad.Display(0)));
  }
  EXPECT_EQ(shown, Shown({"1", "12", "123", "4"}));
  Click(pad, IDC_PRESET_ZERO);
  EXPECT_EQ(pad.Number(), 40);
  Click(pad, IDC_PRESET_MOVE);
  EXPECT_EQ(host.Take(), Calls({"ptz 18 0 39"}));

  Click(pad, IDC_PRESET_DIGIT_FIRST);
  Click(pad, IDC_PRESET_DIGIT_FIRST + 1);
  Click(pad, IDC_PRESET_MOVE);
  EXPECT_EQ(host.Take(), Calls({"ptz 18 0 11"}));
  EXPECT_EQ(Text(pad.Display(0)), "");

  // Save with no number: asked, nothing sent.
  dvr::script::AnswerMessageBox(IDYES);
  Click(pad, IDC_PRESET_SAVE);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, std::string(GetSkinText(kTextSavePreset)));
  EXPECT_TRUE(host.Take().empty());
  Click(pad, IDC_PRESET_MOVE);  // Move with no number sends nothing either
  EXPECT_TRUE(host.Take().empty());

  // "No" keeps the number; "Yes" saves it.
  Click(pad, IDC_PRESET_DIGIT_FIRST + 4);
  dvr::script::AnswerMessageBox(IDNO);
  Click(pad, IDC_PRESET_SAVE);
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(Text(pad.Display(0)), "5");
  dvr::script::AnswerMessageBox(IDYES);
  Click(pad, IDC_PRESET_SAVE);
  EXPECT_EQ(host.Take(), Calls({"ptz 19 0 4"}));
  EXPECT_EQ(pad.Number(), 0);

  // MoveBy: the element's rectangle moved.
  pad.MoveBy(-20, 5);
  CRect window;
  pad.GetWindowRect(&window);
  parent.ScreenToClient(&window);
  CRect element;
  Vizedod_9(kSkinPresetPad, &element, kViewerSkinSet);
  element.OffsetRect(-20, 5);
  EXPECT_EQ(window, element);
}

// ---------------------------------------------------------------------------
// PTZ

TEST_F(ControlPanelsTest, PtzPanelStartsAndStopsCommandsAndKeepsToggleStates) {
  auto& ptz = Open<CDlgPtzPanel>();
  Press(ptz, IDC_PTZ_NORTH_EAST);
  EXPECT_EQ(host.Take(), Calls({"ptz 2 0 -1"}));
  Release(ptz, IDC_PTZ_NORTH_EAST);
  EXPECT_EQ(host.Take(), Calls({"ptz 2 1 -1"}));

  Click(ptz, IDC_PTZ_AUTO_PAN);
  Click(ptz, IDC_PTZ_AUTO_PAN);
  EXPECT_EQ(host.Take(), Calls({"ptz 9 0 -1", "ptz 9 1 -1"}));
  Click(ptz, IDC_PTZ_P1);
  Click(ptz, IDC_PTZ_P1);
  Click(ptz, IDC_PTZ_TOUR);
  Click(ptz, IDC_PTZ_SECOND_P2);
  EXPECT_EQ(host.Take(), Calls({"ptz 14 1 -1", "ptz 14 0 -1", "ptz 17 1 -1", "ptz 16 1 -1"}));

  // Preset shows the keypad; hiding the panel unchecks it and hides the keypad.
  Click(ptz, IDC_PTZ_PRESET);
  EXPECT_EQ(host.Take(), Calls({"keypad 1"}));
  EXPECT_EQ(ptz.GetButton(IDC_PTZ_PRESET)->GetCheck(), 1);
  ptz.Show(0);
  EXPECT_EQ(host.Take(), Calls({"keypad 0"}));
  EXPECT_EQ(ptz.GetButton(IDC_PTZ_PRESET)->GetCheck(), 0);
  EXPECT_FALSE(ptz.IsWindowVisible());
  ptz.Show(1);
  ptz.SetPresetCheck(1);
  EXPECT_EQ(host.Take(), Calls({"keypad 1"}));

  // Hidden while a direction is held: the camera is stopped, once.
  Press(ptz, 1008);  // WW
  ptz.Show(0);
  Release(ptz, 1008);
  EXPECT_EQ(host.Take(), Calls({"ptz 7 0 -1", "keypad 0", "ptz 7 1 -1"}));

  ptz.Update(0x10000 | 7, 0);
  EXPECT_EQ(ptz.Channel(), 7);
  EXPECT_FALSE(ptz.GetButton(1023)->IsWindowEnabled());  // Z+
}

// ---------------------------------------------------------------------------
// View options

TEST_F(ControlPanelsTest, ViewOptionsSendFlagsIntervalWithinLimitsAndMute) {
  auto& view = Open<CDlgViewOptionPanel>();
  view.SetMask(0x05);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(view.GetButton(IDC_VIEW_OPTION[i])->GetCheck(), i == 0 || i == 2 ? 1 : 0) << i;

  Click(view, IDC_VIEW_OPTION[5]);  // the recorder's text overlay on
  Click(view, IDC_VIEW_OPTION[0]);  // the position number off
  EXPECT_EQ(host.Take(), Calls({"flags 37", "flags 36"}));

  view.SetInterval(1000);
  Click(view, IDC_VIEW_FAST);
  EXPECT_TRUE(host.Take().empty());
  Click(view, IDC_VIEW_SLOW);
  EXPECT_EQ(host.Take(), Calls({"interval 2000"}));
  view.SetInterval(30000);
  Click(view, IDC_VIEW_SLOW);
  EXPECT_TRUE(host.Take().empty());
  Click(view, IDC_VIEW_FAST);
  EXPECT_EQ(host.Take(), Calls({"interval 29000"}));

  Click(view, IDC_VIEW_MUTE);
  Click(view, IDC_VIEW_MUTE);
  EXPECT_EQ(host.Take(), Calls({"quiet 1", "quiet 0"}));
  view.SetMute(1);
  EXPECT_EQ(view.GetButton(IDC_VIEW_MUTE)->GetCheck(), 1);
  EXPECT_TRUE(host.calls.empty());
}

// ---------------------------------------------------------------------------
// The skin

// Every panel stands on its element, beside the video area, every button
// and read-out inside it, with its tooltip text in the skin.
TEST_F(ControlPanelsTest, PanelsStandOnTheirElementsWithTheirTooltips) {
  struct Case {
    CSkinnedPanel* panel;
    int background;
    int tools;  // buttons with a tooltip
  };
  const Case cases[] = {
      {&Open<CDlgColorPanel>(), kSkinColorPanel, 8},     {&Open<CDlgPtzPanel>(), kSkinPtzPanel, 18},
      {&Open<CDlgPacingPanel>(), kSkinPacingPanel, 4},   {&Open<CDlgViewOptionPanel>(), kSkinViewOptionPanel, 9},
      {&Open<CDlgPresetPad>(), kSkinPresetPad, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    CRect element, window;
    ASSERT_TRUE(Vizedod_9(c.background, &element, kViewerSkinSet));
    c.panel->GetWindowRect(&window);
    parent.ScreenToClient(&window);
    EXPECT_EQ(window, element);
    EXPECT_EQ(c.panel->Background(), CRect(0, 0, element.Width(), element.Height()));
    CRect client;
    c.panel->GetClientRect(&client);
    for (CWnd* child = c.panel->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
      CRect area;
      child->GetWindowRect(&area);
      c.panel->ScreenToClient(&area);
      EXPECT_TRUE(child->IsWindowVisible()) << child->GetDlgCtrlID();
      EXPECT_FALSE(area.IsRectEmpty()) << child->GetDlgCtrlID();
      EXPECT_TRUE(client.PtInRect(area.TopLeft()) && area.right <= client.right && area.bottom <= client.bottom)
          << child->GetDlgCtrlID();
    }
    EXPECT_EQ(c.panel->Tooltip().GetSafeHwnd() ? c.panel->Tooltip().GetToolCount() : 0, c.tools);
  }
  for (int text : {53, 54, 55, 56, 57, 58, 59, 74, 177, 178, 179, 180, 182, 183, 184, 185, 187, 188, 189, 190, 191,
                   192, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 1365, 1381})
    EXPECT_FALSE(std::string(GetSkinText(static_cast<UINT>(text))).empty()) << text;
}

// A picture of each panel as the skin draws it.
TEST_F(ControlPanelsTest, Pictures) {
  struct Case {
    const char* file;
    CSkinnedPanel* panel;
  };
  auto& colour = Open<CDlgColorPanel>();
  colour.Update(1, 1);
  colour.SetValues(128, 64, 200, 0);
  auto& pad = Open<CDlgPresetPad>();
  Click(pad, IDC_PRESET_DIGIT_FIRST + 1);
  Click(pad, IDC_PRESET_DIGIT_FIRST + 6);
  colour.ShowWindow(SW_HIDE);  // over the pacing panel's place
  auto& pacing = Open<CDlgPacingPanel>();
  Click(pacing, IDC_PACING_LEVEL_UP);
  Click(pacing, IDC_PACING_DIVISOR_UP);
  auto& view = Open<CDlgViewOptionPanel>();
  view.SetMask(0x22);
  auto& ptz = Open<CDlgPtzPanel>();
  const Case cases[] = {{"color_panel.png", &colour},
                        {"pacing_panel.png", &pacing},
                        {"view_option_panel.png", &view},
                        {"ptz_panel_and_keypad.png", &ptz}};
  for (const Case& c : cases) {
    // The keypad shows beside the PTZ panel.
    for (auto& p : panels) p->ShowWindow(p.get() == c.panel || (p.get() == &pad && c.panel == &ptz) ? SW_SHOW : SW_HIDE);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    EXPECT_EQ(dvr::testing::CompareWindowWithPicture(parent.GetSafeHwnd(),
                                                     std::string(LYSKOR_PANEL_TESTDATA "/") + c.file),
              "");
  }
}

}  // namespace
