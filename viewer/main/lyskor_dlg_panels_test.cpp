// The main window with its control panels: the panel buttons, where the
// panels stand, what their buttons reach (the recorder simulator for the
// colour, pacing and PTZ requests), the overlay switch and the mute.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netclient/protocol/frame_layouts.h"
#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/sound/message_beep.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/main/main_window_test_support.h"
#include "viewer/panels/panel_ids.h"
#include "viewer/profile/dlg_site_choice.h"

namespace {

using dvr::testing::ClickOn;
using dvr::testing::MiddleOf;
using dvr::testing::PumpPending;
using lyskor::testing::WaitPumping;
using recorder_sim::Port;
using namespace std::chrono_literals;

class MainWindowPanelsTest : public lyskor::testing::MainWindowFixture {
 protected:
  static void Press(CWnd& button) {
    dvr::testing::PressOn(&button);
    PumpPending();
  }
  static void Release(CWnd& button) {
    dvr::testing::ReleaseOn(&button);
    PumpPending();
  }
  // A quick click: press and release queued together, nothing handled
  // between them. The held button repeats on real time every 200 ms, and
  // pumping while live pictures keep arriving can outlast that on a slow
  // (sanitized) build.
  static void Click(CWnd& button) {
    ClickOn(&button);
    PumpPending();
  }
  void ClickMain(int id) { Click(dlg->Button(id)); }
  static void ClickPanel(CSkinnedPanel& panel, int id) {
    ASSERT_NE(panel.GetButton(id), nullptr) << id;
    Click(*panel.GetButton(id));
  }
  static std::string Text(CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return std::string(text);
  }

  // The panels that show, by their number; 5 for the keypad.
  std::vector<int> Shown() {
    std::vector<int> shown;
    CSkinnedPanel* panels[] = {&dlg->PacingPanel(), &dlg->ColorPanel(), &dlg->PtzPanel(), &dlg->ViewPanel(),
                               &dlg->PresetPad()};
    for (int i = 0; i < 5; ++i)
      if (panels[i]->IsWindowVisible()) shown.push_back(i + 1);
    return shown;
  }

  // Every visible child of the window inside its client area and apart
  // from every other one.
  void ExpectNothingOverlaps() {
    CRect client;
    dlg->GetClientRect(&client);
    std::vector<std::pair<int, CRect>> areas;
    for (CWnd* child = dlg->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
      if (!child->IsWindowVisible()) continue;
      CRect area;
      child->GetWindowRect(&area);
      dlg->ScreenToClient(&area);
      EXPECT_TRUE(area.left >= 0 && area.top >= 0 && area.right <= client.right && area.bottom <= client.bottom)
          << child->GetDlgCtrlID();
      areas.emplace_back(child->GetDlgCtrlID(), area);
    }
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&areas[i].second, &areas[j].second))
            << areas[i].first << " and " << areas[j].first;
      }
  }
};

// Runs the thread's message loop, its PreTranslateMessage pass included,
// over every message waiting, as the running program handles its input.
void RunLoop() {
  MSG waiting;
  while (::PeekMessage(&waiting, HWND(), 0, 0, PM_NOREMOVE))
    if (!AfxPumpMessage()) break;
}

// Next-picture requests with this pace (level x 10, divisor).
int PacedRequests(const recorder_sim::RecorderSim& sim, int value1, int value2) {
  int count = 0;
  for (const auto& m : sim.Messages()) {
    if (m.code != "IR" || m.header.size() < quorvel::kIrRequestBody) continue;
    const quorvel::IrRequest r = quorvel::ReadIrRequestBody(m.header.data());
    if (r.value1 == value1 && r.value2 == value2) ++count;
  }
  return count;
}

std::vector<std::string> Requests(const recorder_sim::RecorderSim& sim, const char* code) {
  std::vector<std::string> requests;
  for (const auto& m : sim.Messages())
    if (m.code == code) requests.emplace_back(m.header.begin(), m.header.end());
  return requests;
}

}  // namespace

// ---------------------------------------------------------------------------
// Over an idle client

TEST_F(MainWindowPanelsTest, PanelButtonsOpenTheirPanelsBesideTheVideoArea) {
  dvr::testing::VirtualClock clock;  // no clock tick, no connection: a still picture
  OpenIdle(StoreProfile());
  EXPECT_EQ(Shown(), std::vector<int>{kPanelSpeed});  // open at start
  ExpectNothingOverlaps();
  struct Case {
    int button;
    int panel;
  };
  for (const Case c : {Case{kButtonColourPanel, kPanelColour}, Case{kButtonPtzPanel, kPanelPtz},
                       Case{kButtonDisplayPanel, kPanelDisplay}, Case{kButtonSpeedPanel, kPanelSpeed}}) {
    SCOPED_TRACE(c.button);
    ClickMain(c.button);
    EXPECT_EQ(Shown(), std::vector<int>{c.panel});
    EXPECT_EQ(dlg->GetShownPanel(), c.panel);
    ExpectNothingOverlaps();
  }

  // The PTZ panel with its keypad; leaving it hides the keypad.
  ClickMain(kButtonPtzPanel);
  ClickPanel(dlg->PtzPanel(), IDC_PTZ_PRESET);
  EXPECT_EQ(Shown(), (std::vector<int>{kPanelPtz, 5}));
  ExpectNothingOverlaps();
  dlg->Display(kDisplayClock).SetText("05/17/24 12:34:56");
  dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpPending();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(dlg->GetSafeHwnd(),
                                                   std::string(LYSKOR_MAIN_TESTDATA "/main_window_ptz_panel.png")),
            "");
  ClickMain(kButtonDisplayPanel);
  EXPECT_EQ(Shown(), std::vector<int>{kPanelDisplay});
  EXPECT_EQ(dlg->PtzPanel().GetButton(IDC_PTZ_PRESET)->GetCheck(), 0);

  // To the tray: every panel hides.
  dlg->ShowMain(0);
  EXPECT_EQ(dlg->GetShownPanel(), 0);
  dlg->ShowMain(1);
  EXPECT_EQ(Shown(), std::vector<int>{});
}

// What a panel button leaves on the window is the panel as it paints
// itself: the window's pending paint of the panel hidden before it must
// not cover a panel that showed and painted at once.
TEST_F(MainWindowPanelsTest, APanelShownByItsButtonIsWhatTheWindowShows) {
  dvr::testing::VirtualClock clock;
  OpenIdle(StoreProfile());
  // Pixels of the window's picture over `panel`, every few pixels.
  auto picture = [&](CWnd& panel) {
    CRect area;
    panel.GetWindowRect(&area);
    dlg->ScreenToClient(&area);
    std::vector<COLORREF> pixels;
    HDC dc = ::GetDC(dlg->GetSafeHwnd());
    for (int y = area.top + 1; y < area.bottom; y += 5)
      for (int x = area.left + 1; x < area.right; x += 5) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(dlg->GetSafeHwnd(), dc);
    return pixels;
  };
  struct Case {
    int button;
    CSkinnedPanel* panel;
  } cases[] = {{kButtonPtzPanel, &dlg->PtzPanel()},
               {kButtonDisplayPanel, &dlg->ViewPanel()},
               {kButtonColourPanel, &dlg->ColorPanel()},
               {kButtonSpeedPanel, &dlg->PacingPanel()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ClickMain(c.button);
    RunLoop();
    ASSERT_TRUE(c.panel->IsWindowVisible());
    const std::vector<COLORREF> shown = picture(*c.panel);
    c.panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(shown, picture(*c.panel));
  }
}

// A left press outside the video area drags the window only where it
// lands on the window's own face: the buttons of the panels, of the keypad
// and of a dialog the window runs keep their clicks. Real presses, through
// the thread's loop and the dialog's modal loop, where the window's
// PreTranslateMessage sees them all.
TEST_F(MainWindowPanelsTest, OnlyPressesOnTheWindowsFaceDragIt) {
  CWinApp app;
  OpenIdle(StoreProfile());
  app.m_pMainWnd = dlg.get();
  CRect placed;
  dlg->GetWindowRect(&placed);
  auto moved = [&] {
    CRect now;
    dlg->GetWindowRect(&now);
    return CPoint(now.left - placed.left, now.top - placed.top);
  };

  // The PTZ panel's Preset button opens the keypad; a digit of the keypad
  // shows in its number.
  ClickMain(kButtonPtzPanel);
  CWnd* preset = dlg->PtzPanel().GetButton(IDC_PTZ_PRESET);
  ASSERT_FALSE(dlg->LiveView().HitTest(MiddleOf(preset)));
  ClickOn(preset);
  RunLoop();
  EXPECT_EQ(Shown(), (std::vector<int>{kPanelPtz, 5}));
  ClickOn(dlg->PresetPad().GetButton(IDC_PRESET_DIGIT_FIRST + 2));
  RunLoop();
  EXPECT_EQ(dlg->PresetPad().Number(), 3);
  EXPECT_EQ(moved(), CPoint(0, 0));

  // The site choice over the window, its Cancel button beside the video
  // area: the press ends the dialog.
  CRect video;
  dlg->LiveView().GetWindowRect(&video);
  dvr::testing::Scripted<CDlgSiteChoice> choice(dlg.get());
  choice.SetProfile(const_cast<PROFILE_INFO*>(&dlg->Profile()));
  choice.steps = {[&](dvr::testing::Scripted<CDlgSiteChoice>& h) {
                    h.SetWindowPos(nullptr, video.right + 2, video.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                    ASSERT_FALSE(dlg->LiveView().HitTest(MiddleOf(h.GetDlgItem(IDCANCEL))));
                    ClickOn(h, IDCANCEL);
                  },
                  [](dvr::testing::Scripted<CDlgSiteChoice>&) {}};
  EXPECT_EQ(choice.DoModal(), IDCANCEL);
  RunLoop();
  EXPECT_EQ(moved(), CPoint(0, 0));

  // The face itself, and a read-out on it, still drag the window.
  CRect client;
  dlg->GetClientRect(&client);
  dlg->ClientToScreen(&client);
  CPoint bare(-1, -1);
  for (int y = client.top + 2; y < client.bottom && bare.x < 0; y += 4)
    for (int x = client.left + 2; x < client.right && bare.x < 0; x += 4)
      if (::WindowFromPoint(POINT{x, y}) == dlg->GetSafeHwnd() && !dlg->LiveView().HitTest(CPoint(x, y)))
        bare = CPoint(x, y);
  ASSERT_GE(bare.x, 0) << "no bare face outside the video area";
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE(drag);
    const CPoint from = drag == 1 ? bare : MiddleOf(&dlg->Display(kDisplayClock));
    ASSERT_FALSE(dlg->LiveView().HitTest(from));
    dvr::inject::Drag(from, POINT{from.x + 30, from.y + 20});
    RunLoop();
    EXPECT_EQ(moved(), CPoint(30 * drag, 20 * drag));
  }
  app.m_pMainWnd = nullptr;
}

TEST_F(MainWindowPanelsTest, ProfileSettingsReachTheViewPanelAndItsOptionsReachTheLiveView) {
  CProfileStore store;
  const int index = StoreProfile();
  GENERAL_INFO general{};
  store.LoadDefaultGeneral(general);
  general.caption = 0x03;
  general.switchInterval = 5000;
  general.eventMute = 0;
  general.split = 4;
  ASSERT_TRUE(store.SaveGeneral(index, general, FALSE));
  std::vector<std::string> calls;
  OpenIdle(index, &calls);
  ASSERT_TRUE(WaitPumping([&] { return dlg->LiveView().GetChannelCount() > 0; }));  // timer 103 connected
  CDlgViewOptionPanel& view = dlg->ViewPanel();
  EXPECT_EQ(view.Mask(), 0x03);
  EXPECT_EQ(view.Interval(), 5000);
  EXPECT_EQ(view.IsMuted(), 0);
  ClickMain(kButtonDisplayPanel);

  // Bit 0x20 switches the recorder's text overlay on every slot.
  const int slots = dlg->LiveView().GetChannelCount();
  auto overlays = [&] {
    std::vector<std::string> seen;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(seen),
                 [](const std::string& c) { return c.rfind("overlay", 0) == 0; });
    calls.clear();
    return seen;
  };
  auto everySlot = [&](int on) {
    std::vector<std::string> expected;
    for (int slot = 0; slot < slots; ++slot)
      expected.push_back("overlay " + std::to_string(slot) + " " + std::to_string(on));
    return expected;
  };
  calls.clear();
  ClickPanel(view, IDC_VIEW_OPTION[5]);
  EXPECT_EQ(overlays(), everySlot(1));
  EXPECT_EQ(dlg->Profile().general.caption, 0x23);
  ClickPanel(view, IDC_VIEW_OPTION[0]);  // a caption bit alone leaves the overlay
  EXPECT_EQ(overlays(), std::vector<std::string>{});
  EXPECT_EQ(dlg->Profile().general.caption, 0x22);
  ClickPanel(view, IDC_VIEW_OPTION[5]);
  EXPECT_EQ(overlays(), everySlot(0));

  // The switching interval goes to the profile the live view runs on.
  ClickPanel(view, IDC_VIEW_SLOW);
  EXPECT_EQ(dlg->Profile().general.switchInterval, 6000);
}

TEST_F(MainWindowPanelsTest, MuteSilencesTheBeepsAndKeepsTheWindowInTheTray) {
  dvr::testing::VirtualClock clock;
  OpenIdle(StoreProfile());
  ClickMain(kButtonDisplayPanel);
  ClickPanel(dlg->ViewPanel(), IDC_VIEW_MUTE);
  EXPECT_TRUE(dlg->IsQuiet());
  dlg->ShowMain(0);
  const int before = dvr::sound::MessageBeepCount();
  SITE_LOG_RECORD record{};
  SetRecordField(record.siteName, "S1");
  record.code = 102;
  for (int i = 0; i < 3; ++i) dlg->SendMessage(WM_LIVE_RECORD, 0, reinterpret_cast<LPARAM>(&record));
  for (int tick = 0; tick < 4; ++tick) {
    dvr::clock::Advance(1000);
    PumpPending();
  }
  EXPECT_EQ(dvr::sound::MessageBeepCount(), before);
  EXPECT_FALSE(dlg->IsWindowVisible());

  dlg->ShowMain(1);
  ClickMain(kButtonDisplayPanel);
  ClickPanel(dlg->ViewPanel(), IDC_VIEW_MUTE);
  EXPECT_FALSE(dlg->IsQuiet());
  dlg->SendMessage(WM_LIVE_RECORD, 0, reinterpret_cast<LPARAM>(&record));
  dvr::clock::Advance(1000);
  PumpPending();
  EXPECT_EQ(dvr::sound::MessageBeepCount(), before + 1);
}

// ---------------------------------------------------------------------------
// Against the recorder simulator

TEST_F(MainWindowPanelsTest, PanelRequestsReachTheRecorder) {
  recorder_sim::RecorderSim sim(PlainRecorder());
  ASSERT_TRUE(sim.Start());
  ConnectOver(sim);

  // Colour: the recorder's values of the selected tile show; a release
  // sends the four values once.
  ClickMain(kButtonColourPanel);
  CDlgColorPanel& colour = dlg->ColorPanel();
  WaitForColours(sim);
  EXPECT_EQ((std::vector<std::string>{Text(colour.Display(0)), Text(colour.Display(1)), Text(colour.Display(2)),
                                      Text(colour.Display(3))}),
            (std::vector<std::string>{"110", "120", "130", "140"}));
  ClickPanel(colour, IDC_COLOR_UP[0]);
  ClickPanel(colour, IDC_COLOR_DOWN[3]);
  ASSERT_TRUE(sim.WaitForMessages(Port::kTools, "CB", 2, 10s));
  EXPECT_EQ(Requests(sim, "CB"), (std::vector<std::string>{"00111120130140", "00111120130139"}));

  // Pacing: a release sends the pace with the next-picture requests; a
  // release that changed nothing sends nothing.
  ClickMain(kButtonSpeedPanel);
  CDlgPacingPanel& pacing = dlg->PacingPanel();
  ClickPanel(pacing, IDC_PACING_LEVEL_DOWN);     // 0 -> 9
  ClickPanel(pacing, IDC_PACING_DIVISOR_DOWN);   // stays 0: nothing
  ClickPanel(pacing, IDC_PACING_DIVISOR_UP);     // 1
  // 2: the last, seen when all before it arrived. Away from the first
  // click's point: two clicks at one point at once are a double click.
  ClickOn(pacing.GetButton(IDC_PACING_DIVISOR_UP), CPoint(1, 1));
  PumpPending();
  EXPECT_EQ(Text(pacing.Display(0)), "90");
  ASSERT_TRUE(WaitPumping([&] { return PacedRequests(sim, 90, 2) > 0; }));
  const int perChange = PacedRequests(sim, 90, 1);
  EXPECT_GT(perChange, 0);
  EXPECT_EQ(PacedRequests(sim, 90, 0), perChange);

  // PTZ: a direction starts on the press and stops on the release.
  ClickMain(kButtonPtzPanel);
  CDlgPtzPanel& ptz = dlg->PtzPanel();
  EXPECT_TRUE(ptz.IsEnabled());
  Press(*ptz.GetButton(IDC_PTZ_NORTH_EAST));
  Release(*ptz.GetButton(IDC_PTZ_NORTH_EAST));
  ClickPanel(ptz, IDC_PTZ_P1);
  ASSERT_TRUE(sim.WaitForMessages(Port::kTools, "PT", 3, 10s));
  EXPECT_EQ(Requests(sim, "PT"), (std::vector<std::string>{"01RU01", "01RU02", "01P102"}));
}
