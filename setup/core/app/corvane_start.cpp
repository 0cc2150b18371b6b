// CCorvaneApp's start-up: the checks that may end the program before any
// window, then login, main window and the program log's records.
#include <openssl/ssl.h>

#include <cstdio>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/mutex.h"
#include "platform/mfc.h"
#include "platform/net/winsock.h"
#include "platform/ui/dialog/resources.h"
#include "setup/core/app/app_services.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/fallback_texts.h"

namespace {

constexpr UINT kTextSocketsFailed = 103;
// Recorders with this many channels share the machine with Corvane in
// mode 3; the setup then keeps off the first processor.
constexpr int kChannelsOfBusyRecorder = 32;
constexpr DWORD_PTR kSecondProcessor = 2;

// TRUE when another Corvane already holds the marker named `name`. The
// handle stays open for the life of the process: its existence is the
// marker.
BOOL AnotherInstanceRuns(const char* name) {
  HANDLE marker = CreateMutex(nullptr, TRUE, name);
  if (GetLastError() == ERROR_ALREADY_EXISTS) return TRUE;
  if (marker) ReleaseMutex(marker);
  return FALSE;
}

void ShowResourceString(UINT id) {
  char text[256] = {};
  LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  AfxMessageBox(text);
}

}  // namespace

BOOL CCorvaneApp::InitInstance() {
  m_nExitStatus = 0;
  ParseCommandLine(m_lpCmdLine);
  if (AnotherInstanceRuns(m_pszAppName && *m_pszAppName ? m_pszAppName : "Corvane")) {
    NotifyCallerAlreadyOpen();
    return EndAtFailure("another setup program is already running");
  }
  // The recorder's own program owns the machine while it runs.
  if (m_nProgramMode == kModeLoginSetup && IsProcessRunning("Halbrek.exe")) {
    return EndAtFailure("the recorder's program Halbrek is running");
  }
  RegisterCorvaneDialogs();
  WSADATA sockets{};
  if (WSAStartup(MAKEWORD(2, 2), &sockets) != 0) {
    ShowResourceString(kTextSocketsFailed);
    return EndAtFailure("Windows sockets could not be initialised");
  }
  if (m_nProgramMode == kModeCalledSetup) {
    CConfigData config;
    config.Init(m_strConfigFileName.GetString(), FALSE);
    if (config.GetChannelCount() == kChannelsOfBusyRecorder) SetWindowProcessAffinity(HWND(), kSecondProcessor);
  }
  ShowSplashScreen(nullptr);
  OPENSSL_init_ssl(0, nullptr);
  OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
  CloseSplashScreen();
  // No skin is loaded yet, so the text is the built-in one.
  if (m_nProgramMode != kModeRemoteSetup && !IsCurrentUserAdministrator()) {
    AfxMessageBox(NotAdministratorText());
    return EndAtFailure("the user is no administrator of this computer");
  }
  if (!LoadLoginSkin()) return EndAtFailure("the login skin could not be loaded");
  if (!RunLogin()) return EndAtFailure("no user logged in with the right to set up");
  if (!LoadMainSkin()) return EndAtFailure("the main skin could not be loaded");
  // Mode 3 runs inside another program, which logs its own start.
  if (m_nProgramMode != kModeCalledSetup) WriteSessionLog(kSessionStart);
  m_nStartSection = Vizedod_57();
  const BOOL opened = RunMainWindow();
  WriteSessionLog(kSessionEnd);
  return opened ? FALSE : EndAtFailure("the skin's start entry opened nothing");
}

BOOL CCorvaneApp::EndAtFailure(const char* why) {
  m_nExitStatus = kExitFailed;
  std::fprintf(stderr, "%s: %s\n", m_pszExeName && *m_pszExeName ? m_pszExeName : "Corvane", why);
  return FALSE;
}

int CCorvaneApp::ExitInstance() {
  // OpenSSL 1.1 and later free their global state themselves at process
  // exit; an explicit clean-up would forbid initialising again.
  CWinApp::ExitInstance();
  // The base answers the last message's word, which for a program whose
  // windows all ran modally is whatever closed the last one (IDCANCEL of
  // Exit, 2): the status is the start-up's own.
  return m_nExitStatus;
}
