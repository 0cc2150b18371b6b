// CLyskorDlg: the viewer's main window (template 102), a borderless window
// shaped and drawn by the skin. It holds the current site profile, the
// live view (CLiveViewWnd) with its 36 tiles over the skin's video area,
// the profile's event log, the tray icon, ten skinned displays and the 81
// skinned buttons (control ids 1000-1080). It starts the connection one
// second after it opens (timer 103), shows a clock and the frame
// statistics (timer 101), runs the activity indicator (timer 102), beeps
// for events, lives on in the tray, and shows, logs and beeps for the
// status and event records the live view sends.
//
// The control panels (one of four at a time beside the video area, the
// preset keypad below it with the PTZ panel) ask the window through
// IPanelHost and are fed by the Panels* lines (lyskor_dlg_panels.cpp).
//
// Threads: the window thread. The live view's callbacks reach it with
// SendMessage from the network client's threads.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc.h"
#include "viewer/main/activity_indicator.h"
#include "viewer/panels/dlg_color_panel.h"
#include "viewer/panels/dlg_pacing_panel.h"
#include "viewer/panels/dlg_preset_pad.h"
#include "viewer/panels/dlg_ptz_panel.h"
#include "viewer/panels/dlg_view_option_panel.h"
#include "viewer/main/dlg_wait.h"
#include "viewer/panels/panel_host.h"
#include "viewer/live/live_view_wnd.h"
#include "viewer/profile/profile_records.h"
#include "viewer/live/sarrowener.h"
#include "viewer/records/site_log.h"
#include "viewer/skin/skin_display.h"
#include "viewer/skin/skin_image_button.h"
#include "viewer/main/tray_icon.h"

class CLyskorDlg : public CDialog, public IPanelHost {
 public:
  // A null client: the Quorvel library's.
  explicit CLyskorDlg(CWnd* parent = nullptr, std::unique_ptr<CLiveViewClient> client = nullptr);
  ~CLyskorDlg() override;

  // Before the modal run: the profile to open (loaded here) and whether the
  // window starts in the tray.
  void SetStartProfile(int profileIndex, int startHidden);
  // Before the modal run: the one-site profile of a complete command line;
  // ports 1 to 4 and 7.
  void SetStartSite(const char* name, const char* address, const char* user, const char* password,
                    const int ports[5]);
  // 0 hides the window into the tray (channels stopped, their flags kept);
  // 1 shows a hidden window again and starts the channels.
  void ShowMain(int show);
  // "NET_<profile>.log" in the profile's log folder; text 63 and logging off
  // when it does not open.
  int OpenSiteLog();

  CLiveViewWnd& LiveView() { return m_live; }
  const PROFILE_INFO& Profile() const { return m_profile; }
  // IPanelHost: the panels' requests, for the selected tile, passed
  // straight to the live view; SetQuiet sets the quiet flag (no beeps and
  // no restore from the tray on events).
  int SetColour(int value1, int value2, int value3, int value4) override;
  int SendPtz(int command, int value1, int value2) override;
  void SetPtzPacing(int level, int divisor) override;
  void SetSwitchInterval(int milliseconds) override;
  void SetOverlayFlags(int flags) override;
  void SetQuiet(int quiet) override { m_bQuiet = quiet; }
  void ShowPresetPad(int show) override;
  BOOL IsQuiet() const { return m_bQuiet; }

  // Shows panel kPanelSpeed, kPanelColour, kPanelPtz or kPanelDisplay
  // (main_window_ids.h) and hides the others; 0 hides them all.
  void ShowPanel(int panel);
  int GetShownPanel() const { return m_nPanel; }
  CDlgPacingPanel& PacingPanel() { return m_pacingPanel; }
  CDlgColorPanel& ColorPanel() { return m_colorPanel; }
  CDlgPtzPanel& PtzPanel() { return m_ptzPanel; }
  CDlgViewOptionPanel& ViewPanel() { return m_viewPanel; }
  CDlgPresetPad& PresetPad() { return m_presetPad; }
  int GetBeepCount() const { return m_nBeepCount; }
  int GetTalkState() const { return m_nTalkState; }
  BOOL IsLogOpen() const { return m_bLogOpen; }
  const CActivityIndicator& Indicator() const { return m_indicator; }
  const std::vector<std::string>& StatusList() const { return m_statusList; }
  CSkinDisplay& Display(int index) { return m_displays[static_cast<std::size_t>(index)]; }
  CSkinImageButton& Button(int controlId) { return m_buttons[static_cast<std::size_t>(controlId - 1000)]; }
  CSiteLog& SiteLog() { return m_siteLog; }
  CSarrowener& MegaPixel() { return m_sarrowener; }
  // The sibling programs beside the viewer, started from the program
  // folder; each answers 1 when started, else shows its failure text (60,
  // 61, 62) and answers 0. The recorder login of the site goes on the
  // command line and is refused when a value holds "/", a blank, a tab or
  // a quote, which would split it or start another switch.
  // Lanthor, the remote search, for site `site`.
  int StartRemoteSearch(int site);
  // Setup_<suffix>\Welkir_<suffix> of the board family of `board` for site
  // `site`; the viewer trims its memory after the start.
  int StartRemoteSetup(int site, int board);
  // Ilvery, the event viewer, over this profile's log.
  int StartEventViewer();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnMove(int x, int y);
  BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnTrayExit();
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnTileSelected(WPARAM wParam, LPARAM lParam);
  LRESULT OnLayoutChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnRelayAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnColourAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnSiteRecord(WPARAM wParam, LPARAM lParam);
  LRESULT OnAudioRefused(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The panel lines: where the five control panels take part.
  // Creates the panels (the children exist by then).
  void PanelsCreate();
  // The profile's caption flags, switching interval and mute.
  void PanelsApplySettings();
  // The speed panel opens at start.
  void PanelsOpenStart();
  void PanelsMove();
  // A tile selected and whether its picture may be adjusted.
  void PanelsTileSelected(int tile, BOOL adjustable);
  // The recorder's colour values of the selected tile.
  void PanelsColourAnswer(int tile, BOOL imageRight, const BYTE* values);
  // The window goes to the tray: every panel hides.
  void PanelsClose();
  // The enlarged layout covers the panels: they hide and come back after.
  void PanelsLayOut(BOOL enlarged);
  void OnSpeedPanel();
  void OnColourPanel();
  void OnPtzPanel();
  void OnDisplayPanel();
  // The commands (lyskor_dlg_commands.cpp).
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  void OnMegaPixel();
  void OnRemoteSearch();
  void OnRemoteSetup();
  void OnEventViewer();
  LRESULT OnSetupLogin(WPARAM wParam, LPARAM lParam);
  void OnExit();
  void OnNextPage();
  void OnSplit(UINT id);
  void OnMinimize();
  void OnRelay(UINT id);
  void OnTalk(UINT id);
  void OnStopAudio();
  void OnSingleUp();
  void OnSingleDown();
  void OnEnlarge();
  void OnCamera(UINT id);
  void OnPtzMouse();
  void OnRecordAll();
  // Stops two-way audio and releases its buttons (under m_critSect).
  void StopTalk();
  void OnConfiguration();
  void OnLogout();
  // Disconnects, loads profile `index` and connects again a second later.
  void Reconnect(int index);
  int StartSibling(const std::string& folder, const std::string& file, const std::string& parameters);

 private:
  void TakeProfileSettings();
  void LayOut();
  void ShowSplitButton(int split);
  void ConnectNow();
  void HideTaskBar();
  void RestoreTaskBar();

  CSarrowener m_sarrowener;
  CToolTipCtrl m_tooltip;
  CDlgWait m_wait;
  int m_nBeepCount = 0;
  int m_hAppBar = -1;
  CSiteLog m_siteLog;
  int m_bLogOpen = 0;
  CTrayIcon m_tray;
  int m_bStartHidden = 0;
  PROFILE_INFO m_profile;
  int m_nLastSplit = 4;
  std::string m_szLogFolder;
  int m_nLogLimitMb = 0;
  int m_bQuiet = 0;
  int m_bHideTaskBar = 0;
  int m_bShowStats = 0;
  int m_nProfile = -1;
  int m_bLayoutBusy = 0;
  BYTE m_bEnlarged = 0;
  BYTE m_nTalkState = 0;
  std::array<CSkinDisplay, 10> m_displays;
  CSkinImageButton* m_pSplitButton = nullptr;
  CRect m_rcIndicator;
  CActivityIndicator m_indicator;
  CCriticalSection m_critSect;
  std::array<CSkinImageButton, 81> m_buttons;
  CLiveViewWnd m_live;
  CDlgPacingPanel m_pacingPanel;
  CDlgColorPanel m_colorPanel;
  CDlgPtzPanel m_ptzPanel;
  CDlgViewOptionPanel m_viewPanel;
  CDlgPresetPad m_presetPad;
  int m_nPanel = 0;  // the panel shown, 0 none
  std::vector<std::string> m_statusList;
  HICON m_hIcon;
};
