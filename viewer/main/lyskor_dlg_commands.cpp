// The main window's commands: its buttons (but the four panel buttons,
// lyskor_dlg_panels.cpp), the megapixel viewer and the starts of the
// sibling programs.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/file_api.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/working_set.h"
#include "platform/shell/shell_open.h"
#include "platform/profile/profile.h"
#include "viewer/main/dlg_profile_login.h"
#include "viewer/profile/dlg_site_choice.h"
#include "viewer/site_setup/dlg_site_setup.h"
#include "viewer/profile/login_ids.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/profile/profile_store.h"
#include "viewer/links/fennick_launch.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/main/lyskor_dlg.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/links/program_folder.h"
#include "viewer/skin/skin_text.h"

namespace {
// Both launchers and OnRemoteSetup declare their address buffer with this size and zero it first;
// GetSiteAddress is given only the pointer, so a smaller buffer could be overrun.
constexpr int kSiteAddressBuffer = 128;  // GetSiteAddress writes up to 128 bytes
}  // namespace

// ---------------------------------------------------------------------------
// The megapixel viewer

void CLyskorDlg::OnMegaPixel() { m_sarrowener.Execute(); }

// Messages are told apart by dwData alone. A null structure or another kind goes to the base
// class, whose answer is returned to the sender.
BOOL CLyskorDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct && pCopyDataStruct->dwData == kMegaPixelDataKind) {
    OutputDebugString("CLyskorDlg::OnCopyData() => Received MEGA PIXEL ID\n");
    return m_sarrowener.OnCopyData(pWnd, pCopyDataStruct);
  }
  OutputDebugString("CLyskorDlg::OnCopyData() => Received OTHER ID\n");
  return CDialog::OnCopyData(pWnd, pCopyDataStruct);
}

// ---------------------------------------------------------------------------
// Sibling programs

namespace {

// The remote setup program of each recorder family; 9, 10 and other
// values have none.
struct BoardFamily {
  int board;
  // Used twice in a path, for the folder and the program: board 11 gives "fe" and so
  // Setup_fe\Welkir_fe.exe.
  const char* suffix;
};
constexpr BoardFamily kBoardFamilies[] = {{0, "ka"},  {1, "ro"},  {2, "ve"},  {3, "su"},  {4, "pi"},
                                          {5, "ta"},  {6, "lo"},  {7, "mu"},  {8, "ne"},  {11, "fe"},
                                          {12, "gi"}, {13, "bo"}, {14, "wy"}, {15, "zo"}};

// Searches by number instead of indexing, because the numbers have a gap at 9 and 10. A null
// result makes StartRemoteSetup refuse the board.
const char* SetupSuffix(int board) {
  for (const BoardFamily& family : kBoardFamilies)
    if (family.board == board) return family.suffix;
  return nullptr;
}

// A value the receivers read as one switch's text.
bool OneWord(const char* value) { return value && !std::strpbrk(value, "/ \t\""); }

// "/x<value>" words of a recorder login, empty when one is refused.
bool LoginFits(const char* address, const SITE_INFO& site) {
  // Only the text values need the test; the launchers print ports and the window handle with %u,
  // which cannot yield a blank or a slash.
  return OneWord(address) && OneWord(site.user) && OneWord(site.password);
}

}  // namespace

// Moves the viewer's own current directory to the program folder, then starts the file with
// `folder` as the new program's directory. It does not wait for the program, so 1 means only that
// the launch was accepted.
int CLyskorDlg::StartSibling(const std::string& folder, const std::string& file, const std::string& parameters) {
  const std::string programFolder = LyskorProgramFolder();
  SetCurrentDirectory(programFolder.c_str());
  const auto result = reinterpret_cast<std::intptr_t>(ShellExecute(
      GetSafeHwnd(), "open", (folder + "\\" + file).c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL));
  // ShellExecute reports success with a value above 32; 32 and lower are error codes.
  return result > 32 ? 1 : 0;
}

int CLyskorDlg::StartRemoteSearch(int site) {
  char address[kSiteAddressBuffer] = {};
  // The order matters: the range test protects the index into sites, and GetSiteAddress must fill
  // the buffer before LoginFits looks at it.
  if (site < 0 || site >= m_profile.siteCount || !m_live.GetSiteAddress(site, address) ||
      !LoginFits(address, m_profile.sites[site])) {
    AfxMessageBox(GetSkinText(kTextSearchFailed));
    return 0;
  }
  const SITE_INFO& info = m_profile.sites[site];
  char parameters[512];
  std::snprintf(parameters, sizeof parameters, "/r%s /h%u /p%u /a%s /b%s", address,
                static_cast<unsigned>(GetSafeHwnd().value), static_cast<unsigned>(info.ports[0]), info.user,
                info.password);
  if (StartSibling(LyskorProgramFolder(), "Lanthor.exe", parameters)) return 1;
  AfxMessageBox(GetSkinText(kTextSearchFailed));
  return 0;
}

// Reached directly from OnRemoteSetup when the board is already known, or later from OnSetupLogin.
// It therefore checks site, board and address itself and shows its own failure text, so callers
// can ignore the result.
int CLyskorDlg::StartRemoteSetup(int site, int board) {
  const char* suffix = SetupSuffix(board);
  char address[kSiteAddressBuffer] = {};
  if (!suffix || site < 0 || site >= m_profile.siteCount || !m_live.GetSiteAddress(site, address) ||
      !LoginFits(address, m_profile.sites[site])) {
    AfxMessageBox(GetSkinText(kTextSetupFailed));
    return 0;
  }
  const SITE_INFO& info = m_profile.sites[site];
  char parameters[512];
  // The switches differ from those of the remote search: here ports[0] goes out as /G and /p
  // carries ports[3], while StartRemoteSearch sends ports[0] as /p.
  std::snprintf(parameters, sizeof parameters, "/r%s /a%s /b%s /G%u /T%u /S%u /p%u", address, info.user,
                info.password, static_cast<unsigned>(info.ports[0]), static_cast<unsigned>(info.ports[1]),
                static_cast<unsigned>(info.ports[2]), static_cast<unsigned>(info.ports[3]));
  const std::string folder = LyskorProgramFolder() + "\\Setup_" + suffix;
  if (!StartSibling(folder, std::string("Welkir_") + suffix + ".exe", parameters)) {
    AfxMessageBox(GetSkinText(kTextSetupFailed));
    return 0;
  }
  // With both sizes at -1 Windows removes as many pages as it can from the working set; they
  // return on demand, so no data is lost. A failed start never gets here.
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
  return 1;
}

int CLyskorDlg::StartEventViewer() {
  // The folder and the profile's name may hold blanks: each word is quoted.
  const std::string folder = "/d" + m_szLogFolder;
  // The switch letters sit inside the quoted word, so a profile named "Gate 2" stays one argument,
  // /fNET_Gate 2.log. The name must match the one OpenSiteLog gives the log.
  const std::string file = std::string("/fNET_") + m_profile.user + ".log";
  // A quote inside a value would end its word early, so such a value is refused before anything
  // starts and shows the same text as a failed start.
  if (folder.find('"') == std::string::npos && file.find('"') == std::string::npos &&
      StartSibling(LyskorProgramFolder(), "Ilvery.exe", QuoteWord(folder) + " " + QuoteWord(file)))
    return 1;
  AfxMessageBox(GetSkinText(kTextEventViewerFailed));
  return 0;
}

void CLyskorDlg::OnRemoteSearch() {
  CDlgSiteChoice choice(this);
  choice.SetProfile(&m_profile);
  if (choice.DoModal() != IDOK || choice.GetSelection() < 0) return;
  StartRemoteSearch(choice.GetSelection());
}

void CLyskorDlg::OnRemoteSetup() {
  CDlgSiteChoice choice(this);
  choice.SetProfile(&m_profile);
  if (choice.DoModal() != IDOK || choice.GetSelection() < 0) return;
  const int site = choice.GetSelection();
  char address[kSiteAddressBuffer] = {};
  // Tested before CheckBoard so that a site without an address starts no setup login.
  // StartRemoteSetup fetches the address again for its own use.
  if (!m_live.GetSiteAddress(site, address)) {
    AfxMessageBox(GetSkinText(kTextSetupFailed));
    return;
  }
  // -1: a setup login was started; its answer comes as WM_LIVE_SETUP_LOGIN.
  const int board = m_live.CheckBoard(site);
  // Zero or more is a board number, which StartRemoteSetup may still refuse, as it does 9. Only
  // values below -1 show the failure here, since -1 means the answer is still to come.
  if (board >= 0)
    StartRemoteSetup(site, board);
  else if (board != -1)
    AfxMessageBox(GetSkinText(kTextSetupFailed));
}

// The second half of OnRemoteSetup, run when the setup login has answered. lParam packs the site
// in the high word and the board in the low word: 0x00020005 is site 2 with board 5, suffix "ta".
LRESULT CLyskorDlg::OnSetupLogin(WPARAM wParam, LPARAM lParam) {
  if (wParam == 1)
    StartRemoteSetup(HIWORD(lParam), LOWORD(lParam));
  else
    AfxMessageBox(GetSkinText(kTextSetupFailed));
  return 0;
}

void CLyskorDlg::OnEventViewer() { StartEventViewer(); }

// ---------------------------------------------------------------------------
// Window, layout and pages

void CLyskorDlg::OnExit() {
  // Set before the question because the message box keeps dispatching messages, so the live view
  // goes on working behind it. Answering No takes the flag back; otherwise it stays set while the
  // dialog ends.
  m_live.m_bClosing = 1;
  if (AfxMessageBox(GetSkinText(kTextExitQuestion), MB_YESNO | MB_ICONQUESTION) == IDNO) {
    m_live.m_bClosing = 0;
    return;
  }
  EndDialog(IDOK);
}

void CLyskorDlg::OnNextPage() {
  if (m_nTalkState) {
    AfxMessageBox(GetSkinText(kTextAudioBusy));
    return;
  }
  m_live.NextPage();
}

void CLyskorDlg::OnSplit(UINT id) {
  CSkinImageButton& pressed = Button(static_cast<int>(id));
  if (m_nTalkState) {
    // The click has already changed the button's check, so the refusal restores it: checked only
    // if this is the current split's button. Without a current button the comparison is with a
    // null handle, which no created button has.
    pressed.SetCheck(pressed.GetSafeHwnd() == (m_pSplitButton ? m_pSplitButton->GetSafeHwnd() : HWND()) ? 1 : 0);
    AfxMessageBox(GetSkinText(kTextAudioBusy));
    return;
  }
  // Drops a press that arrives while an earlier one is still laying out; the buttons are disabled
  // for the same time.
  if (m_bLayoutBusy) return;
  m_bLayoutBusy = 1;
  for (int i = 0; i < 7; ++i) Button(kButtonSplit1 + i).EnableWindow(FALSE);
  // The current split's button lays its first page out again.
  const int split = kSplitCounts[id - kButtonSplit1];
  // The last argument is -1 only when the pressed split is already in force at page 0. Pressing 4
  // while split 4 shows page 2 passes 0.
  m_live.SetLayout(split, split == m_live.GetSplit() && m_live.GetPage() == 0 ? -1 : 0);
  // Reads the split back from the live view, so the marked button follows the layout in force and
  // not merely the press.
  ShowSplitButton(m_live.GetSplit());
  for (int i = 0; i < 7; ++i) Button(kButtonSplit1 + i).EnableWindow(TRUE);
  m_bLayoutBusy = 0;
  // Disabling the pressed button can leave the keyboard focus on a window that takes no keys, so
  // the dialog takes it over.
  SetFocus();
}

void CLyskorDlg::OnMinimize() {
  if (!m_live.IsAnyRecording()) {
    ShowMain(0);
    return;
  }
  if (AfxMessageBox(GetSkinText(kTextMinimizeRecording), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  ShowMain(0);
  CSkinImageButton& recordAll = Button(kButtonRecordAll);
  // OnRecordAll takes its direction from the button's check, so the check has to change before the
  // call.
  recordAll.SetCheck(recordAll.GetCheck() ? 0 : 1);
  OnRecordAll();
}

void CLyskorDlg::OnSingleUp() { m_live.StepSingleMode(TRUE); }
void CLyskorDlg::OnSingleDown() { m_live.StepSingleMode(FALSE); }

void CLyskorDlg::OnEnlarge() {
  // LayOut takes no argument, so the new state must be stored before it runs.
  m_bEnlarged = Button(kButtonEnlarge).GetCheck() ? 1 : 0;
  LayOut();
  Invalidate(FALSE);
}

void CLyskorDlg::OnCamera(UINT id) { m_live.ShowTilePage(static_cast<int>(id) - kButtonFirstCamera); }

void CLyskorDlg::OnPtzMouse() { m_live.SetAllPtzMouse(Button(kButtonPtzMouse).GetCheck() ? TRUE : FALSE); }

void CLyskorDlg::OnRecordAll() {
  const BOOL on = Button(kButtonRecordAll).GetCheck() ? TRUE : FALSE;
  m_live.SetRecordAllState(on);
  m_live.SetAllRecording(on);
}

// ---------------------------------------------------------------------------
// Relays and two-way audio

void CLyskorDlg::OnRelay(UINT id) {
  const int button = static_cast<int>(id);
  // Relays are numbered from zero across two id ranges: kRelayButtonsLow + 3 is relay 3,
  // kRelayButtonsHigh + 3 is relay 11.
  const int relay = button >= kRelayButtonsHigh ? button - kRelayButtonsHigh + 8 : button - kRelayButtonsLow;
  const int state = Button(button).GetCheck() ? 1 : 0;
  // When the live view refuses the command, the button returns to its former state, so it does not
  // show a switch that was not made.
  if (!m_live.SetRelay(m_live.GetSelectedTile(), relay, state)) Button(button).SetCheck(!state);
}

// Also serves OnTalk's failure paths, where no audio may be running; it then just brings buttons,
// live view and m_nTalkState back to the off state together.
void CLyskorDlg::StopTalk() {
  for (int id = kButtonSpeak; id < kButtonSpeak + 3; ++id) Button(id).SetCheck(0);
  m_live.SetTalkMode(-1, kTalkOff);
  m_nTalkState = 0;
}

void CLyskorDlg::OnTalk(UINT id) {
  // Indexed by button order, not by mode. The first button gives state 1 and mode 2, the second
  // state 2 and mode 1; m_nTalkState keeps the state, not the mode.
  static constexpr int kModes[3] = {2, 1, 3};  // speak, listen, duplex
  CSingleLock hold(&m_critSect, TRUE);
  const int state = static_cast<int>(id) - kButtonSpeak + 1;
  if (m_nTalkState == state) return;
  if (m_live.IsSwitchingPosition(m_live.GetSelectedTile())) {
    StopTalk();
    AfxMessageBox(GetSkinText(kTextAudioOnSwitching));
    return;
  }
  // The three buttons act as one choice: the other two are released and the pressed one keeps its
  // check.
  for (int other = kButtonSpeak; other < kButtonSpeak + 3; ++other)
    if (other != static_cast<int>(id)) Button(other).SetCheck(0);
  if (!m_live.SetTalkMode(-1, kModes[state - 1])) {
    StopTalk();
    AfxMessageBox(GetSkinText(kTextAudioFailed));
    return;
  }
  // Stored only after the live view accepted the mode; from here on OnNextPage and OnSplit refuse
  // to change the picture until StopTalk clears it.
  m_nTalkState = static_cast<BYTE>(state);
}

void CLyskorDlg::OnStopAudio() {
  CSingleLock hold(&m_critSect, TRUE);
  if (m_nTalkState) StopTalk();
}

// ---------------------------------------------------------------------------
// Configuration and logout

void CLyskorDlg::Reconnect(int index) {
  m_wait.SetText(GetSkinText(kTextReconnecting));
  // Comes first because LoadProfile overwrites m_profile in place, and the log must be closed
  // before OpenSiteLog opens the next one.
  m_live.DisconnectAll();
  m_nBeepCount = 0;
  m_siteLog.Close();
  m_bLogOpen = 0;
  m_nProfile = index;
  CProfileStore().LoadProfile(index, m_profile, FALSE);
  TakeProfileSettings();
  m_displays[kDisplayProfile].SetText(m_profile.user);
  PanelsApplySettings();
  OpenSiteLog();
  // Nothing connects inside this method; the timer does it later, after control has returned to
  // the message loop.
  SetTimer(kTimerConnect, kConnectMs, nullptr);
}

void CLyskorDlg::OnConfiguration() {
  auto* app = dynamic_cast<CLyskorApp*>(AfxGetApp());
  if (app && app->m_bConfigLocked) {
    AfxMessageBox(GetSkinText(kTextConfigLocked));
    return;
  }
  CDlgSiteSetup setup(this);
  if (setup.DoModal(m_nProfile) != IDOK) return;
  // A deleted profile: no more configuration and no automatic login into it.
  if (setup.IsProfileDeleted()) {
    // Held in the application object, so the lock lasts until the program ends. The settings file
    // entry is what carries over to the next start.
    if (app) app->m_bConfigLocked = 1;
    WritePrivateProfileString("SYSTEM", "AUTOLOGIN", "0", LyskorSettingsFile().c_str());
  }
  m_live.Invalidate(FALSE);
  // A negative index marks the command line's site. Only its general settings are refreshed, and
  // the running connection stays up.
  if (m_nProfile < 0) {
    // The one-site profile of the command line is not stored.
    CProfileStore().LoadDefaultGeneral(m_profile.general);
    return;
  }
  Reconnect(m_nProfile);
  if (m_bHideTaskBar)
    HideTaskBar();
  else
    RestoreTaskBar();
}

// Cancelling the login leaves the present profile connected and unchanged.
void CLyskorDlg::OnLogout() {
  CDlgProfileLogin login(this);
  if (login.DoModal() != IDOK) return;
  // The old profile keeps its split.
  m_profile.general.split = static_cast<uint8_t>(m_live.GetSplit());
  // Must precede Reconnect, which replaces both m_profile and m_nProfile; afterwards the split
  // would be saved under the wrong profile. The command line's site has no stored record and is
  // skipped.
  if (m_nProfile >= 0) CProfileStore().SaveGeneral(m_nProfile, m_profile.general, FALSE);
  Reconnect(login.GetProfileIndex());
}
