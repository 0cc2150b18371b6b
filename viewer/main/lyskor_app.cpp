// CLyskorApp: the start-up and the error report.
#include "viewer/main/lyskor_app.h"

#include <cstring>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/module.h"
#include "platform/net/winsock.h"
#include "platform/profile/profile.h"
#include "viewer/links/program_folder.h"
#include "viewer/main/dlg_profile_login.h"
#include "viewer/main/lyskor_dlg.h"
#include "viewer/main/lyskor_resources.h"
#include "viewer/profile/profile_records.h"
#include "viewer/profile/profile_store.h"
#include "viewer/records/error_log.h"
#include "viewer/skin/skin_text.h"

// Registering the same name gives the same number in every program of the session, which lets the
// task bar's broadcast be recognised. 0 means the registration failed; CLyskorDlg::WindowProc
// tests for that.
const UINT g_uTaskbarCreatedMessage = RegisterWindowMessage("TaskbarCreated");

namespace {

constexpr char kSettingsSection[] = "SYSTEM";
constexpr char kSkinMissingText[] = "Resource file not found";
constexpr char kFaultText[] = "Unknown Error Happen!\nApplication will be closed.";

// Relies on RegisterLyskorResources() having run. If the string is not found, the zeroed buffer
// gives an empty text.
void ShowProgramString(UINT id) {
  char text[256] = {};
  LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  AfxMessageBox(text);
}

}  // namespace

CLyskorApp::CLyskorApp() : CWinApp("Lyskor") {}

CLyskorApp::~CLyskorApp() {
  IErrorReport* self = this;
  // Takes the report down only if it is still this object; one registered by another object stays.
  // The exchange overwrites its first argument on failure, hence the local copy.
  g_pErrorReport.compare_exchange_strong(self, nullptr);
}

int CLyskorApp::LoadSkin() {
  SetCurrentDirectory(LyskorProgramFolder().c_str());
  char folder[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  const std::string ini = std::string(folder) + "\\skin\\DezAded.ini";
  const std::string bmp = std::string(folder) + "\\skin\\DezAded.bmp";
  // Read before the skin is loaded, so the switch is set even when the load fails.
  m_bPtServerUse = GetPrivateProfileInt(kSettingsSection, "PTSVRUSE", 0, ini.c_str()) != 0 ? 1 : 0;
  if (Vizedod_1(ini.c_str(), bmp.c_str(), kViewerSkinSet) < 1) return 0;
  Vizedod_15(ini.c_str(), kViewerSkinSet);
  Vizedod_32(ini.c_str(), kViewerSkinSet);
  return 1;
}

// AUTOLOGIN 0 or an empty name asks for a login. 1 looks the name up among the live profiles and
// asks if none matches. Another value, such as 2 or -1, starts with neither login nor profile.
START_CHOICE CLyskorApp::ChooseStartProfile(const char* iniPath) {
  const int autoLogin = static_cast<int>(GetPrivateProfileInt(kSettingsSection, "AUTOLOGIN", 0, iniPath));
  char name[256] = {};
  GetPrivateProfileString(kSettingsSection, "PROFILEINDEX", "", name, sizeof name, iniPath);
  if (!name[0] || autoLogin == 0) return {TRUE, -1};
  if (autoLogin != 1) return {FALSE, -1};
  // Every live profile up to the highest index ever given out: a profile
  // above a freed slot logs in automatically as well.
  CProfileStore store;
  const int highest = store.GetProfileMax();
  for (int index = 0; index <= highest; ++index) {
    char user[20] = {}, password[20] = {};
    // The comparison is exact, case included: "Bob" does not find "bob".
    if (store.GetProfileInfo(index, user, password) && std::strcmp(user, name) == 0) return {FALSE, index};
  }
  return {TRUE, -1};
}

void CLyskorApp::ReportError(const char* text) {
  // During a fault the report goes to the log through its own routine, and no message box is
  // opened.
  if (CCrashHandler::IsHandlingFault()) {
    lyskor::crash::AppendErrorLogInFault(text);
    return;
  }
  lyskor::crash::AppendErrorLog(text);
  AfxMessageBox(kFaultText, MB_ICONERROR);
}

BOOL CLyskorApp::InitInstance() {
  RegisterLyskorResources();
  WSADATA sockets{};
  if (WSAStartup(MAKEWORD(2, 2), &sockets) != 0) {
    ShowProgramString(kStringSocketsFailed);
    return FALSE;
  }
  // Registered before the skin is loaded, so later start-up errors already have their report.
  SetErrorReport(this);
  if (!LoadSkin()) {
    AfxMessageBox(kSkinMissingText);
    return FALSE;
  }
  char profile[kCmdProfileSize], address[kCmdAddressSize], user[kCmdUserSize], password[kCmdPasswordSize];
  int ports[kCmdPortCount];
  // Built before the login runs. When the login is cancelled, the object is destroyed without ever
  // having had a window.
  CLyskorDlg dlg;
  if (ParseCommandLine(m_lpCmdLine, profile, address, user, password, ports)) {
    dlg.SetStartSite(profile, address, user, password, ports);
  } else {
    const std::string ini = LyskorSettingsFile();
    const START_CHOICE choice = ChooseStartProfile(ini.c_str());
    int index = choice.profileIndex;
    int hidden = 0;
    if (choice.needLogin) {
      CDlgProfileLogin login;
      if (login.DoModal() != IDOK) return FALSE;
      index = login.GetProfileIndex();
      hidden = login.GetHideState();
    }
    dlg.SetStartProfile(index, hidden);
  }
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // dlg is a local object, so the pointer to it must not outlive this function.
  m_pMainWnd = nullptr;
  return FALSE;
}
