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
#include "viewer/app/dlg_site_choice.h"
#include "viewer/app/fennick_launch.h"
#include "viewer/app/live_view_ids.h"
#include "viewer/app/lyskor_dlg.h"
#include "viewer/app/main_window_ids.h"
#include "viewer/app/program_folder.h"
#include "viewer/app/skin_text.h"

namespace {
constexpr int kSiteAddressBuffer = 128;  // GetSiteAddress writes up to 128 bytes
}  // namespace

// ---------------------------------------------------------------------------
// The megapixel viewer

void CLyskorDlg::OnMegaPixel() { m_sarrowener.Execute(); }

// dwData tells the megapixel viewer's messages from others. A null structure or another kind goes
// on to the base class.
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
  const char* suffix;
};
// Searched by value, not indexed, so the gap at 9 and 10 does no harm and the order is free. A
// suffix names both a folder and a program there.
constexpr BoardFamily kBoardFamilies[] = {{0, "ka"},  {1, "ro"},  {2, "ve"},  {3, "su"},  {4, "pi"},
                                          {5, "ta"},  {6, "lo"},  {7, "mu"},  {8, "ne"},  {11, "fe"},
                                          {12, "gi"}, {13, "bo"}, {14, "wy"}, {15, "zo"}};

// Board 11 gives "fe"; board 9 gives nullptr, which StartRemoteSetup takes as a refusal.
const char* SetupSuffix(int board) {
  for (const BoardFamily& family : kBoardFamilies)
    if (family.board == board) return family.suffix;
  return nullptr;
}

// A value the receivers read as one switch's text.
bool OneWord(const char* value) { return value && !std::strpbrk(value, "/ \t\""); }

// "/x<value>" words of a recorder login, empty when one is refused.
bool LoginFits(const char* address, const SITE_INFO& site) {
  // The words go unquoted into a command line, so a blank, tab, slash or quote in one of them
  // would split it or begin another switch. An empty word passes.
  return OneWord(address) && OneWord(site.user) && OneWord(site.password);
}

}  // namespace

// The folder serves twice: the file is started from it, and it becomes the new program's working
// directory. Returns 1 when started, else 0; telling the user is left to the callers.
int CLyskorDlg::StartSibling(const std::string& folder, const std::string& file, const std::string& parameters) {
  const std::string programFolder = LyskorProgramFolder();
  // Changes the viewer's own current directory too, and it is not put back afterwards.
  SetCurrentDirectory(programFolder.c_str());
  const auto result = reinterpret_cast<std::intptr_t>(ShellExecute(
      GetSafeHwnd(), "open", (folder + "\\" + file).c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL));
  // ShellExecute reports through a handle-typed number: above 32 is success, while values up to 32
  // are error codes, such as 2 for a file not found.
  return result > 32 ? 1 : 0;
}

// Returns 1 when the search program was started, or 0 after telling the user. The range checks
// stand first because the later conditions and LoginFits index the profile's sites with the same
// number.
int CLyskorDlg::StartRemoteSearch(int site) {
  char address[kSiteAddressBuffer] = {};
  if (site < 0 || site >= m_profile.siteCount || !m_live.GetSiteAddress(site, address) ||
      !LoginFits(address, m_profile.sites[site])) {
    AfxMessageBox(GetSkinText(kTextSearchFailed));
    return 0;
  }
  const SITE_INFO& info = m_profile.sites[site];
  char parameters[512];
  // The window handle goes along as a decimal number in /h. Here /p carries ports[0], whereas the
  // setup program gets that port as /G. Output beyond 511 characters would be cut off.
  std::snprintf(parameters, sizeof parameters, "/r%s /h%u /p%u /a%s /b%s", address,
                static_cast<unsigned>(GetSafeHwnd().value), static_cast<unsigned>(info.ports[0]), info.user,
                info.password);
  if (StartSibling(LyskorProgramFolder(), "Lanthor.exe", parameters)) return 1;
  AfxMessageBox(GetSkinText(kTextSearchFailed));
  return 0;
}

// The board selects the program as well as the folder: 11 starts Welkir_fe.exe in Setup_fe under
// the program folder. A board without a suffix is refused before the site is looked at.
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
  // The four switches take ports[0] to ports[3] in order, so /p means ports[3] here and not
  // ports[0] as in StartRemoteSearch.
  std::snprintf(parameters, sizeof parameters, "/r%s /a%s /b%s /G%u /T%u /S%u /p%u", address, info.user,
                info.password, static_cast<unsigned>(info.ports[0]), static_cast<unsigned>(info.ports[1]),
                static_cast<unsigned>(info.ports[2]), static_cast<unsigned>(info.ports[3]));
  const std::string folder = LyskorProgramFolder() + "\\Setup_" + suffix;
  if (!StartSibling(folder, std::string("Welkir_") + suffix + ".exe", parameters)) {
    AfxMessageBox(GetSkinText(kTextSetupFailed));
    return 0;
  }
  // Both sizes at -1 ask the system to take as many pages as it can out of the viewer's working
  // set. This happens only once the setup program has started.
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
  return 1;
}

// Starts the log viewer on the log folder and the file named after the profile's user: user
// "guest" gives the word /fNET_guest.log.
int CLyskorDlg::StartEventViewer() {
  // The folder and the profile's name may hold blanks: each word is quoted.
  const std::string folder = "/d" + m_szLogFolder;
  const std::string file = std::string("/fNET_") + m_profile.user + ".log";
  // A quote inside a word would end its quoting early, so such a word is refused before anything
  // starts. It then gets the same message as a failed start.
  if (folder.find('"') == std::string::npos && file.find('"') == std::string::npos &&
      StartSibling(LyskorProgramFolder(), "Ilvery.exe", QuoteWord(folder) + " " + QuoteWord(file)))
    return 1;
  AfxMessageBox(GetSkinText(kTextEventViewerFailed));
  return 0;
}

// Cancelling or choosing no site ends quietly. StartRemoteSearch shows its own message on failure,
// so its result is not needed here.
void CLyskorDlg::OnRemoteSearch() {
  CDlgSiteChoice choice(this);
  choice.SetProfile(&m_profile);
  if (choice.DoModal() != IDOK || choice.GetSelection() < 0) return;
  StartRemoteSearch(choice.GetSelection());
}

// The setup program depends on the board, which may not be known yet. The command therefore either
// starts it at once or leaves that to OnSetupLogin when the login's answer arrives.
void CLyskorDlg::OnRemoteSetup() {
  CDlgSiteChoice choice(this);
  choice.SetProfile(&m_profile);
  if (choice.DoModal() != IDOK || choice.GetSelection() < 0) return;
  const int site = choice.GetSelection();
  char address[kSiteAddressBuffer] = {};
  // Checked before CheckBoard, so that no setup login is begun for a site without an address.
  // StartRemoteSetup fetches the address again for itself.
  if (!m_live.GetSiteAddress(site, address)) {
    AfxMessageBox(GetSkinText(kTextSetupFailed));
    return;
  }
  // -1: a setup login was started; its answer comes as WM_LIVE_SETUP_LOGIN.
  const int board = m_live.CheckBoard(site);
  // Board 11 starts at once, -1 waits without a message, and any other negative value is a
  // failure. Board 9 passes this test but is refused in StartRemoteSetup, which shows the message.
  if (board >= 0)
    StartRemoteSetup(site, board);
  else if (board != -1)
    AfxMessageBox(GetSkinText(kTextSetupFailed));
}

// Completes what OnRemoteSetup left waiting. A wParam of 1 means success; lParam then packs the
// site in its high word and the board in its low word, so 0x0002000B is site 2, board 11.
// StartRemoteSetup checks both again.
LRESULT CLyskorDlg::OnSetupLogin(WPARAM wParam, LPARAM lParam) {
  if (wParam == 1)
    StartRemoteSetup(HIWORD(lParam), LOWORD(lParam));
  else
    AfxMessageBox(GetSkinText(kTextSetupFailed));
  return 0;
}

void CLyskorDlg::OnEventViewer() { StartEventViewer(); }
