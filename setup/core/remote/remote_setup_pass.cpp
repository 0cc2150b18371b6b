#include "setup/core/remote/remote_setup_pass.h"

#include <memory>

#include "platform/mfc.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/remote/remote_setup_client.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr DWORD kStartWaitMs = 3000;
constexpr DWORD kFramePollMs = 1500;
constexpr DWORD kLauncherPollMs = 2000;
constexpr DWORD kAfterUsersSentMs = 3000;
constexpr DWORD kLauncherAfterSettingsMs = 8000;
constexpr int kSilentPollLimit = 30;
// The frame's wait for the recorder to end the session after a settings
// file alone: the client tells nothing when the recorder closes a setup
// session, so the wait is bounded (about the launcher's 8 s).
constexpr int kAfterSettingsPollLimit = 6;

enum RequestKind { kReceiveSettings = 0, kReceiveUsers = 1, kSendSettings = 2, kSendUsers = 3 };
enum class Outcome { kGoOn, kSuccess, kFailure };

class CRemoteSetupPass {
 public:
  CRemoteSetupPass(RemoteSetupState& state, CWnd* owner, SETUPPROC proc, RemoteOwnerKind kind)
      : m_State(state),
        m_pOwner(owner),
        m_hOwner(owner->GetSafeHwnd()),
        m_pfnProc(proc),
        m_Kind(kind),
        m_bSendBack(state.bSendBackPass != 0) {}

  void Run() {
    Outcome outcome = Begin() ? Loop() : Outcome::kFailure;
    End(outcome);
  }

 private:
  BOOL Begin();
  Outcome Loop();
  Outcome OnSessionCode(int code, int site);
  Outcome OnDataCode(int code);
  Outcome SendBack();
  void End(Outcome outcome);
  BOOL Request(int kind, const CString& path) { return m_pClient->RequestSetupData(m_nSite, kind, path.GetString()); }
  void Post(RemoteWorkerEvent event, int text = 0) {
    ::PostMessage(m_hOwner, kRemoteWorkerMessage, event, text);
  }

  RemoteSetupState& m_State;
  CWnd* m_pOwner;
  HWND m_hOwner;
  SETUPPROC m_pfnProc;
  RemoteOwnerKind m_Kind;
  const bool m_bSendBack;
  std::unique_ptr<CRemoteSetupClient> m_pClient;
  int m_nSite = -1;
  int m_nSilentPolls = 0;
  int m_nAfterSettingsPolls = -1;  // counting once the frame waits after a settings file
  bool m_bLoginChecked = false;
  bool m_bSetupRestarted = false;
  bool m_bSettingsRequested = false;
  bool m_bUsersRequested = false;
  bool m_bSendStarted = false;
  bool m_bEverySendAccepted = false;
};

BOOL CRemoteSetupPass::Begin() {
  // A pass is judged on its own: neither the code nor the outcome of the
  // pass before may count for it.
  m_State.Report(-1, -1);
  m_State.bSuccess = 0;
  m_pClient = MakeRemoteSetupClient();
  Post(kRemoteExitOff);
  // The client's window is made on this thread and served by its waits.
  m_pClient->Initialize(m_pOwner);
  const char* address = theApp.m_strRemoteAddress.GetString();
  m_nSite = m_pClient->AddSiteInfo(address, address, theApp.m_strRemoteUser.GetString(),
                                   theApp.m_strRemotePassword.GetString(), 0, theApp.m_nPortG, theApp.m_nPortT,
                                   theApp.m_nPortS, theApp.m_nPortP);
  m_State.nSiteIndex = m_nSite;
  if (m_nSite < 0) {
    Post(kRemoteMessageBox, kTextNoSite);
    return FALSE;
  }
  m_pClient->SetSetupProc(m_pfnProc);
  const int started =
      m_pClient->StartSetup(m_nSite, theApp.m_strRemoteUser.GetString(), theApp.m_strRemotePassword.GetString());
  WaitWithMessages(kStartWaitMs);
  return started != 0;
}

Outcome CRemoteSetupPass::Loop() {
  const DWORD poll = m_Kind == RemoteOwnerKind::kFrame ? kFramePollMs : kLauncherPollMs;
  while (m_State.bKeepRunning) {
    WaitWithMessages(poll);
    int code = -1;
    int site = -1;
    m_State.LastReport(code, site);
    Outcome outcome = code >= 110 ? OnSessionCode(code, site) : Outcome::kGoOn;
    if (outcome == Outcome::kGoOn && code != 114) outcome = OnDataCode(code);
    if (outcome != Outcome::kGoOn) return outcome;
    if (m_nAfterSettingsPolls >= 0 && ++m_nAfterSettingsPolls >= kAfterSettingsPollLimit) return Outcome::kSuccess;
  }
  // Told to stop by the exit: nothing was completed.
  return Outcome::kFailure;
}

Outcome CRemoteSetupPass::OnSessionCode(int code, int site) {
  Post(kRemoteExitOn);
  switch (code) {
    case 116:
      if (!m_bLoginChecked) m_pClient->CheckSetupLogin(site, nullptr, nullptr);
      m_bLoginChecked = true;
      return Outcome::kGoOn;
    case 115:
      if (!m_bSetupRestarted) {
        m_pClient->StartSetup(site, theApp.m_strRemoteUser.GetString(), theApp.m_strRemotePassword.GetString());
      }
      m_bSetupRestarted = true;
      return Outcome::kGoOn;
    case 110:
      if (m_bSendBack) {
        if (m_bSendStarted) return Outcome::kGoOn;
        m_bSendStarted = true;
        return SendBack();
      }
      if (m_bSettingsRequested) return Outcome::kGoOn;
      m_bSettingsRequested = true;
      // A request that cannot go out would leave the pass waiting for an
      // answer that never comes.
      if (!Request(kReceiveSettings, theApp.m_strConfigPath)) return Outcome::kFailure;
      Post(kRemoteStatusText, kTextReceiving);
      return Outcome::kGoOn;
    case 114:
      return Outcome::kGoOn;
    default:
      // The session is over: it closed, failed, or the login or right was
      // refused. Only a send-back whose every send went out has succeeded.
      return m_bSendBack && m_bEverySendAccepted ? Outcome::kSuccess : Outcome::kFailure;
  }
}

Outcome CRemoteSetupPass::OnDataCode(int code) {
  switch (code) {
    case 40:
      if (m_bSendBack || m_bUsersRequested) return Outcome::kGoOn;
      m_bUsersRequested = true;
      return Request(kReceiveUsers, theApp.m_strUserTmpPath) ? Outcome::kGoOn : Outcome::kFailure;
    case 41:
      theApp.m_nRemoteChannelMode = 16;
      return Outcome::kSuccess;
    case 42:
      theApp.m_nRemoteChannelMode = 32;
      return Outcome::kSuccess;
    case 98:
      // The file of a pending receive could not be made: no answer follows.
      return m_bSettingsRequested && !m_bSendBack ? Outcome::kFailure : Outcome::kGoOn;
    case -1:
      return ++m_nSilentPolls >= kSilentPollLimit ? Outcome::kFailure : Outcome::kGoOn;
    default:
      return Outcome::kGoOn;
  }
}

Outcome CRemoteSetupPass::SendBack() {
  bool usersSent = false;
  bool settingsSent = false;
  if (theApp.m_bUsersChanged) {
    Post(kRemoteStatusText, kTextSending);
    if (!Request(kSendUsers, theApp.m_strUserTmpPath)) return Outcome::kFailure;
    WaitWithMessages(kAfterUsersSentMs);
    usersSent = true;
  }
  if (theApp.m_bSettingsChanged) {
    Post(kRemoteStatusText, kTextSending);
    if (!Request(kSendSettings, theApp.m_strConfigPath)) return Outcome::kFailure;
    theApp.NotifyCallerSettingsSent();
    settingsSent = true;
  }
  m_bEverySendAccepted = true;
  if (m_Kind == RemoteOwnerKind::kLauncher) {
    if (settingsSent) WaitWithMessages(kLauncherAfterSettingsMs);
    return Outcome::kSuccess;
  }
  if (usersSent || !settingsSent) return Outcome::kSuccess;
  // The frame lets the recorder end the session after a settings file
  // alone (it closes it once the file is taken).
  m_nAfterSettingsPolls = 0;
  return Outcome::kGoOn;
}

void CRemoteSetupPass::End(Outcome outcome) {
  if (m_pClient) {
    if (m_nSite >= 0) m_pClient->StopSetup(m_nSite);
    m_pClient->Uninitialize();
    m_pClient.reset();
  }
  m_State.bSuccess = outcome == Outcome::kSuccess ? 1 : 0;
  // The state is left alone from here on; the owner learns the outcome
  // from the post, by which time busy is clear.
  m_State.bBusy = 0;
  Post(outcome == Outcome::kSuccess ? kRemotePassDone : kRemotePassFailed);
}

}  // namespace

void RunRemoteSetupPass(RemoteSetupState& state, CWnd* owner, SETUPPROC proc, RemoteOwnerKind kind) {
  CRemoteSetupPass(state, owner, proc, kind).Run();
}
