// The main window: start, layout, timers, painting, the tray and the end.
#include "viewer/main/lyskor_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "platform/profile/profile.h"
#include "platform/shell/notify_icon.h"
#include "platform/sound/message_beep.h"
#include "viewer/links/program_folder.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/main/about_box.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/main/main_window_resources.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

namespace {

const CRect kStatisticsArea(0, 0, 200, 20);
constexpr WPARAM kKeyBreak = 0x03;  // Ctrl+Pause arrives as Break

// The skin id of each display and the text it starts with (0: none).
constexpr UINT kDisplayTexts[kDisplayCount] = {0, kTextDisplay1, 0, kTextDisplay3, 0, kTextDisplay5, 0,
                                               kTextDisplay7, 0, kTextDisplay9};

// Sorts a button by its id. The ranges have to agree with the ON_CONTROL_RANGE entries of the
// message map: seven split buttons, twice eight relay buttons and three talk buttons. An id not
// listed here becomes a push button.
int ButtonKind(int id) {
  if (id >= kButtonSplit1 && id < kButtonSplit1 + 7) return CSkinImageButton::kLatch;
  if ((id >= kRelayButtonsLow && id < kRelayButtonsLow + 8) || (id >= kRelayButtonsHigh && id < kRelayButtonsHigh + 8))
    return CSkinImageButton::kToggle;
  if (id >= kButtonSpeak && id < kButtonSpeak + 3) return CSkinImageButton::kLatch;
  if (id == kButtonEnlarge || id == kButtonPtzMouse || id == kButtonRecordAll) return CSkinImageButton::kToggle;
  return CSkinImageButton::kPush;
}


// A split the window knows, else the first of the list.
int KnownSplit(int split) {
  return std::find(std::begin(kSplitCounts), std::end(kSplitCounts), split) != std::end(kSplitCounts) ? split : kSplitCounts[0];
}

}  // namespace

// ON_CONTROL_RANGE includes both ends: kButtonSplit1 + 6 covers seven buttons and
// kButtonFirstCamera + 35 covers 36. A button added to a range needs its upper end moved here, and
// in ButtonKind() where that names the range too.
BEGIN_MESSAGE_MAP(CLyskorDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_MOVE()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEWHEEL()
  ON_COMMAND(kCmdTrayExit, &CLyskorDlg::OnTrayExit)
  ON_MESSAGE(WM_TRAY_NOTIFY, &CLyskorDlg::OnTrayNotify)
  ON_MESSAGE(WM_LIVE_TILE_SELECTED, &CLyskorDlg::OnTileSelected)
  ON_MESSAGE(WM_LIVE_LAYOUT, &CLyskorDlg::OnLayoutChanged)
  ON_MESSAGE(WM_LIVE_RELAY, &CLyskorDlg::OnRelayAnswer)
  ON_MESSAGE(WM_LIVE_COLOUR, &CLyskorDlg::OnColourAnswer)
  ON_MESSAGE(WM_LIVE_RECORD, &CLyskorDlg::OnSiteRecord)
  ON_MESSAGE(WM_LIVE_AUDIO_REFUSED, &CLyskorDlg::OnAudioRefused)
  ON_BN_CLICKED(kButtonSpeedPanel, &CLyskorDlg::OnSpeedPanel)
  ON_BN_CLICKED(kButtonColourPanel, &CLyskorDlg::OnColourPanel)
  ON_BN_CLICKED(kButtonPtzPanel, &CLyskorDlg::OnPtzPanel)
  ON_BN_CLICKED(kButtonDisplayPanel, &CLyskorDlg::OnDisplayPanel)
  ON_WM_COPYDATA()
  ON_BN_CLICKED(kButtonMegaPixel, &CLyskorDlg::OnMegaPixel)
  ON_BN_CLICKED(kButtonRemoteSearch, &CLyskorDlg::OnRemoteSearch)
  ON_BN_CLICKED(kButtonRemoteSetup, &CLyskorDlg::OnRemoteSetup)
  ON_BN_CLICKED(kButtonEventViewer, &CLyskorDlg::OnEventViewer)
  ON_MESSAGE(WM_LIVE_SETUP_LOGIN, &CLyskorDlg::OnSetupLogin)
  ON_BN_CLICKED(kButtonExit, &CLyskorDlg::OnExit)
  ON_BN_CLICKED(kButtonConfiguration, &CLyskorDlg::OnConfiguration)
  ON_BN_CLICKED(kButtonLogout, &CLyskorDlg::OnLogout)
  ON_BN_CLICKED(kButtonNextPage, &CLyskorDlg::OnNextPage)
  ON_CONTROL_RANGE(BN_CLICKED, kButtonSplit1, kButtonSplit1 + 6, &CLyskorDlg::OnSplit)
  ON_BN_CLICKED(kButtonMinimize, &CLyskorDlg::OnMinimize)
  ON_CONTROL_RANGE(BN_CLICKED, kRelayButtonsLow, kRelayButtonsLow + 7, &CLyskorDlg::OnRelay)
  ON_CONTROL_RANGE(BN_CLICKED, kRelayButtonsHigh, kRelayButtonsHigh + 7, &CLyskorDlg::OnRelay)
  ON_CONTROL_RANGE(BN_CLICKED, kButtonSpeak, kButtonSpeak + 2, &CLyskorDlg::OnTalk)
  ON_BN_CLICKED(kButtonStopAudio, &CLyskorDlg::OnStopAudio)
  ON_BN_CLICKED(kButtonSingleUp, &CLyskorDlg::OnSingleUp)
  ON_BN_CLICKED(kButtonSingleDown, &CLyskorDlg::OnSingleDown)
  ON_BN_CLICKED(kButtonEnlarge, &CLyskorDlg::OnEnlarge)
  ON_CONTROL_RANGE(BN_CLICKED, kButtonFirstCamera, kButtonFirstCamera + 35, &CLyskorDlg::OnCamera)
  ON_BN_CLICKED(kButtonPtzMouse, &CLyskorDlg::OnPtzMouse)
  ON_BN_CLICKED(kButtonRecordAll, &CLyskorDlg::OnRecordAll)
END_MESSAGE_MAP()

CLyskorDlg::CLyskorDlg(CWnd* parent, std::unique_ptr<CLiveViewClient> client)
    : CDialog(kMainTemplate, parent),
      m_live(std::move(client)),
      m_hIcon(reinterpret_cast<HICON>(static_cast<UINT_PTR>(kMainIcon))) {
  // The base class has so far only noted the template's id; the template is looked up when the
  // window is created, so registering it here is early enough.
  RegisterMainWindowResources();
  m_siteLog.SetMode(kSiteLogAppend, nullptr, 0);
  m_sarrowener.SetOwner(this, &m_live, kMegaPixelProgramNumber);
}

// OnDestroy() frees the sites as well. This call covers a dialog that never got a window, as after
// a cancelled login.
CLyskorDlg::~CLyskorDlg() { CProfileStore().FreeSites(m_profile); }

void CLyskorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties the button objects to the template's controls. Their ids must run without a gap from
  // kFirstButton, because the index is the distance from it.
  for (int i = 0; i < kButtonCount; ++i) DDX_Control(pDX, kFirstButton + i, m_buttons[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------------------
// The profile

void CLyskorDlg::TakeProfileSettings() {
  // Copies what the window uses from m_profile, so it has to run again whenever m_profile is
  // filled anew.
  const GENERAL_INFO& g = m_profile.general;
  m_nLastSplit = g.split;
  m_szLogFolder = g.logPath;
  m_nLogLimitMb = g.logSize;
  m_bQuiet = g.eventMute;
  m_bHideTaskBar = g.autoHideTask;
  m_bShowStats = m_profile.frameCount;
}

// Called before DoModal(), since OnInitDialog() reads the profile and the settings. A negative
// index means no profile, and the sites held so far are freed.
void CLyskorDlg::SetStartProfile(int profileIndex, int startHidden) {
  m_nProfile = profileIndex;
  m_bStartHidden = startHidden;
  CProfileStore store;
  if (profileIndex >= 0)
    store.LoadProfile(profileIndex, m_profile, FALSE);
  else
    store.FreeSites(m_profile);
  TakeProfileSettings();
}

void CLyskorDlg::SetStartSite(const char* name, const char* address, const char* user, const char* password,
                              const int ports[5]) {
  // -1 marks a site without a stored profile; OnDestroy() then does not save its general settings.
  m_nProfile = -1;
  CProfileStore().MakeDirectProfile(m_profile, name, address, user, password, static_cast<DWORD>(ports[0]),
                                    static_cast<DWORD>(ports[1]), static_cast<DWORD>(ports[2]),
                                    static_cast<DWORD>(ports[3]), static_cast<DWORD>(ports[4]));
  TakeProfileSettings();
}

int CLyskorDlg::OpenSiteLog() {
  char name[64];
  std::snprintf(name, sizeof name, "NET_%s.log", m_profile.user);
  // Closed first, so the function can also move an open log to another folder or user. For the
  // user "bob" the file is NET_bob.log.
  m_siteLog.Close();
  // A negative answer is a failure. The user is told and the window goes on without a log, with
  // m_bLogOpen at 0.
  if (m_siteLog.Open(m_szLogFolder.c_str(), name, m_nLogLimitMb) < 0) {
    m_bLogOpen = 0;
    AfxMessageBox(GetSkinText(kTextLogFailed));
    return 0;
  }
  m_bLogOpen = 1;
  return 1;
}

// ---------------------------------------------------------------------------
// Start

int CLyskorDlg::OnCreate(LPCREATESTRUCT create) {
  if (CDialog::OnCreate(create) == -1) return -1;
  // Needed before OnInitDialog(), which hands the tooltip to the displays and buttons.
  m_tooltip.Create(this);
  // Mouse events on the icon come back as WM_TRAY_NOTIFY and end up in OnTrayNotify().
  m_tray.Add(GetSafeHwnd(), kTrayIconId, WM_TRAY_NOTIFY, m_hIcon, "");
  m_tray.SetTip(GetSkinText(kTextTrayTip));
  return 0;
}

// Builds the window in a fixed order: its shape from the skin, then the children and panels, then
// LayOut(), which moves and shows them, then texts, log and split. The timers start last, because
// their ticks use the displays and the live view.
BOOL CLyskorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddAboutItem(*this);
  const CRect face = lyskor::SkinRect(kSkinMainWindow);
  SetWindowPos(nullptr, 0, 0, face.Width(), face.Height(), SWP_NOMOVE | SWP_NOZORDER);
  Vizedod_14(kSkinMainWindow, GetSafeHwnd(), kViewerSkinSet);

  // Children: the live view, its idle pictures, the displays and buttons.
  m_live.Create(this, &m_profile);
  const std::string folder = LyskorProgramFolder();
  m_live.SetAllLogos((folder + "\\logo.bmp").c_str());
  // The logo is the one display that comes from a file, which is why the loop over the displays
  // starts at 1.
  m_displays[kDisplayLogo].CreateFromFile(this, kSkinFirstDisplay + kDisplayLogo, (folder + "\\slogo.bmp").c_str(),
                                          &m_tooltip, 0, 0);
  for (int i = 1; i < kDisplayCount; ++i)
    m_displays[static_cast<std::size_t>(i)].Create(this, kSkinFirstDisplay + i, &m_tooltip, 0, 0);
  for (int i = 0; i < kButtonCount; ++i) {
    const int id = kFirstButton + i;
    Button(id).Attach(this, ButtonKind(id), id, &m_tooltip, kButtonTipBase + id, 0, 0);
  }
  // Joins the places of all indicator positions into one rectangle, so that a tick can invalidate
  // the old and the new position together.
  m_rcIndicator.SetRectEmpty();
  for (int i = 0; i < kIndicatorPositions; ++i) m_rcIndicator.UnionRect(&m_rcIndicator, lyskor::SkinRect(kSkinFirstIndicator + i));
  m_wait.Create(this);
  PanelsCreate();
  LayOut();

  for (int i = 1; i < kDisplayCount; ++i)
    if (kDisplayTexts[i]) m_displays[static_cast<std::size_t>(i)].SetText(GetSkinText(kDisplayTexts[i]));
  // Tiles count from 0, the display from 1.
  m_displays[kDisplayTile].SetNumber(m_live.GetSelectedTile() + 1);
  m_displays[kDisplayProfile].SetText(m_profile.user);
  PanelsApplySettings();

  m_siteLog.SetMode(kSiteLogAppend, nullptr, 0);
  // Without a user name no profile is loaded, and there is nothing to name the log after.
  if (m_profile.user[0]) OpenSiteLog();

  PanelsOpenStart();
  // A page below 0 lays the first page out even when the live view already
  // stands at this split.
  m_live.SetLayout(KnownSplit(m_nLastSplit), -1);
  ShowSplitButton(m_live.GetSplit());
  // Shown again because the selection is read from the live view, which has just been laid out
  // anew.
  m_displays[kDisplayTile].SetNumber(m_live.GetSelectedTile() + 1);

  // The clock waits for the indicator's next tick rather than waking the
  // thread for itself.
  ::SetCoalescableTimer(m_hWnd, kTimerClock, kClockMs, nullptr, kIndicatorMs);
  SetTimer(kTimerIndicator, kIndicatorMs, nullptr);
  // Connecting is left to a timer, so that this function can return and the window appear first.
  // OnTimer() lets it fire once.
  SetTimer(kTimerConnect, kConnectMs, nullptr);
  SetWindowText("Lyskor");
  if (m_bHideTaskBar) HideTaskBar();
  return TRUE;
}

// Switches between the normal and the enlarged face. Enlarged, the video takes its larger skin
// rectangle, and the displays and buttons are hidden. Displays and buttons without a window yet
// are passed over.
void CLyskorDlg::LayOut() {
  const BOOL enlarged = m_bEnlarged != 0;
  CRect video = lyskor::SkinRect(enlarged ? kSkinVideoEnlarged : kSkinVideoArea);
  m_live.MoveWindow(&video, TRUE);
  for (auto& display : m_displays)
    if (display.GetSafeHwnd()) display.ShowWindow(enlarged ? SW_HIDE : SW_SHOW);
  for (auto& button : m_buttons)
    if (button.GetSafeHwnd()) button.ShowWindow(enlarged ? SW_HIDE : SW_SHOW);
  PanelsLayOut(enlarged);
}

// Keeps one split button pressed. The place of the split in kSplitCounts gives the button, so both
// must stand in the same order; an unknown split presses the first. The button pressed before is
// released unless it is the same one.
void CLyskorDlg::ShowSplitButton(int split) {
  const auto at = std::find(std::begin(kSplitCounts), std::end(kSplitCounts), split);
  CSkinImageButton* button = &Button(kButtonSplit1 + static_cast<int>(at == std::end(kSplitCounts) ? 0 : at - std::begin(kSplitCounts)));
  if (m_pSplitButton && m_pSplitButton != button) m_pSplitButton->SetCheck(0);
  button->SetCheck(1);
  m_pSplitButton = button;
}

void CLyskorDlg::HideTaskBar() {
  // -1 means that the task bar has not been touched. The test keeps a second call from saving the
  // hidden state over the user's own.
  if (m_hAppBar != -1) return;
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  m_hAppBar = static_cast<int>(SHAppBarMessage(ABM_GETSTATE, &bar));
  bar.lParam = ABS_AUTOHIDE;
  SHAppBarMessage(ABM_SETSTATE, &bar);
}

void CLyskorDlg::RestoreTaskBar() {
  if (m_hAppBar == -1) return;
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  // Puts back the state read in HideTaskBar(). The -1 below makes a repeated call do nothing and
  // allows hiding again.
  bar.lParam = m_hAppBar;
  SHAppBarMessage(ABM_SETSTATE, &bar);
  m_hAppBar = -1;
}

// ---------------------------------------------------------------------------
// Showing and hiding

void CLyskorDlg::ShowMain(int show) {
  // Hiding closes the panels and stops the view as well; the connections are left alone here.
  if (!show) {
    PanelsClose();
    ShowWindow(SW_HIDE);
    m_live.RunView(0);
    return;
  }
  if (IsWindowVisible()) return;
  m_live.RunView(1);
  // Cleared before the window is shown, because OnPaint() hides the window again as long as this
  // is set.
  m_bStartHidden = 0;
  ShowWindow(SW_SHOW);
}

void CLyskorDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if (!HandleAboutCommand(nID)) CDialog::OnSysCommand(nID, lParam);
}

HCURSOR CLyskorDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

// OnPaint() draws the skin's face over the client area, so erasing it first would only make it
// flicker.
BOOL CLyskorDlg::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CLyskorDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return CDialog::OnMouseWheel(nFlags, zDelta, pt); }

void CLyskorDlg::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  // The panels do not move with the window by themselves and are told to follow.
  PanelsMove();
}

LRESULT CLyskorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A task bar that started again has no icons: ours goes back.
  if (g_uTaskbarCreatedMessage && message == g_uTaskbarCreatedMessage) {
    m_tray.Restore();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CLyskorDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  // For a tray icon lParam carries the mouse message. A double click brings a hidden window back,
  // and the right button opens the menu.
  if (lParam == WM_LBUTTONDBLCLK) {
    if (!IsWindowVisible()) ShowMain(1);
  } else if (lParam == WM_RBUTTONUP) {
    CMenu menu;
    if (!menu.LoadMenu(kTrayMenu)) return 0;
    // The window has to be in the foreground while the menu is up; otherwise the menu would stay
    // open when the user clicks elsewhere.
    CPoint at;
    ::GetCursorPos(&at);
    ::SetForegroundWindow(GetSafeHwnd());
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    ::SetForegroundWindow(GetSafeHwnd());
  }
  return 0;
}

void CLyskorDlg::OnTrayExit() { EndDialog(IDOK); }

BOOL CLyskorDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_ESCAPE:
      case VK_F1:
      case VK_SPACE:
      case VK_RETURN:
        // Swallows the key. Without this, Escape and Return would end the dialog as Cancel and OK
        // do.
        return TRUE;
      case kKeyBreak:
      case VK_PAUSE:
        // The high bit of the key state makes the value negative while Ctrl is held; Pause alone
        // passes on.
        if (::GetKeyState(VK_CONTROL) < 0) return TRUE;
        break;
      default:
        break;
    }
  }
  if (pMsg->message == WM_LBUTTONDOWN) {
    // Cast to short first, because coordinates can be negative, for example on a screen to the
    // left of the main one. They belong to the window that was hit and are turned into screen
    // coordinates for HitTest().
    CPoint at(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    ::ClientToScreen(pMsg->hwnd, &at);
    // Outside the video area the window is dragged by its face, read-outs
    // included. Presses on other windows pass here too (the buttons, the
    // panels and their keypad, a dialog this thread runs): they keep their
    // clicks.
    const bool onFace =
        pMsg->hwnd == m_hWnd || std::any_of(m_displays.begin(), m_displays.end(), [&](const CSkinDisplay& d) {
          return d.GetSafeHwnd() == pMsg->hwnd;
        });
    if (onFace && m_live.GetSafeHwnd() && !m_live.HitTest(at)) {
      // Pretends the press fell on a title bar, so Windows itself moves the window. The original
      // click is swallowed.
      PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Timers and painting

void CLyskorDlg::ConnectNow() {
  // The wait window goes away once ConnectAll() has returned.
  m_live.ConnectAll();
  m_wait.Hide();
}

void CLyskorDlg::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerConnect:
      // Stopped before connecting, so that it fires once and a long connect is not started again
      // by a later tick.
      KillTimer(kTimerConnect);
      ConnectNow();
      break;
    case kTimerClock: {
      m_displays[kDisplayClock].SetText(CTime::GetCurrentTime().Format("%x %X"));
      // Erasing is not needed: OnPaint() draws the face again beneath the transparent text.
      if (m_bShowStats) InvalidateRect(&kStatisticsArea, FALSE);
      if (m_nBeepCount > 0) {
        // Counts down even when quiet, so beeps that were muted do not sound later.
        --m_nBeepCount;
        if (!m_bQuiet) MessageBeep(MB_ICONEXCLAMATION);
      }
      break;
    }
    case kTimerIndicator:
      // Tick() stands first in the condition so that the indicator moves on even while enlarged;
      // only the redraw is left out then.
      if (m_indicator.Tick(m_live.GetFrameCount()) && !m_bEnlarged) InvalidateRect(&m_rcIndicator, FALSE);
      break;
    default:
      CDialog::OnTimer(nIDEvent);
  }
}

void CLyskorDlg::OnPaint() {
  CPaintDC dc(this);
  // A window that starts hidden hides itself at its first paint instead of drawing. The paint DC
  // above has already marked the area as painted, so the message does not come back.
  if (m_bStartHidden) {
    ShowWindow(SW_HIDE);
    return;
  }
  CRect client;
  GetClientRect(&client);
  Vizedod_11(kSkinMainWindow, dc.GetSafeHdc(), CSkinImageButton::kImageUp, &client, kViewerSkinSet);
  // A negative position means that there is no indicator to draw.
  if (m_indicator.Position() >= 0 && !m_bEnlarged)
    Vizedod_5(kSkinFirstIndicator + m_indicator.Position(), dc.GetSafeHdc(), CSkinImageButton::kImageUp,
              kViewerSkinSet);
  if (!m_bShowStats) return;
  const DWORD frames = m_live.GetFrameCount(), bytes = m_live.GetByteCount();
  char text[160];
  // The average is bytes over frames, 0 while no frame has come: 1000 bytes in 4 frames give 250.
  std::snprintf(text, sizeof text, "%3.3ffps, count=%d, capa=%d, ave capa=%d ",
                static_cast<double>(m_live.GetFrameRate()), static_cast<int>(frames), static_cast<int>(bytes),
                frames ? static_cast<int>(bytes / frames) : 0);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(0, 0, text);
  for (int slot = 0; slot < kProfilePositions; ++slot) {
    std::snprintf(text, sizeof text, "%3.1f", static_cast<double>(m_live.GetChannelFrameRate(slot)));
    // Two rows with 50 pixels a slot. Slot 17 ends the first row at x = 850; slot 18 starts the
    // second at 50 * 18 - 900 = 0.
    if (slot < 18)
      dc.TextOut(50 * slot, 728, text);
    else
      dc.TextOut(50 * slot - 900, 748, text);
  }
}

// ---------------------------------------------------------------------------
// The end

void CLyskorDlg::OnDestroy() {
  // The timers go first, so that no tick works on connections and displays being taken down.
  KillTimer(kTimerClock);
  KillTimer(kTimerIndicator);
  KillTimer(kTimerConnect);
  {
    // The talk state is read and reset under the lock, as one step. The block ends before
    // DisconnectAll(), which therefore does not run with this lock held.
    CSingleLock hold(&m_critSect, TRUE);
    if (m_nTalkState) m_live.SetTalkMode(-1, kTalkOffQuiet);
    m_nTalkState = 0;
  }
  m_live.DisconnectAll();
  m_sarrowener.CloseAll();
  m_nBeepCount = 0;
  CProfileStore store;
  // Keeps the split in use now, not the one the profile was loaded with. It is written back only
  // for a stored profile.
  m_profile.general.split = static_cast<uint8_t>(m_live.GetSplit());
  if (m_nProfile >= 0) store.SaveGeneral(m_nProfile, m_profile.general, FALSE);
  // Despite its key the value is the user name, not a number; ChooseStartProfile() compares it
  // with the stored names at the next start.
  WritePrivateProfileString("SYSTEM", "PROFILEINDEX", m_profile.user, LyskorSettingsFile().c_str());
  m_siteLog.Close();
  m_bLogOpen = 0;
  store.FreeSites(m_profile);
  if (m_tooltip.GetSafeHwnd()) m_tooltip.DestroyWindow();
  m_tray.Remove();
  // Does nothing unless HideTaskBar() changed the task bar.
  RestoreTaskBar();
  CDialog::OnDestroy();
}
