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

// The steps of a pass. A download goes connecting, receiving settings,
// receiving users; a send-back goes connecting, sending and, for the frame
// after a settings file alone, awaiting the recorder's close.
enum class Step {
  kConnecting,
  kReceivingSettings,
  kReceivingUsers,
  kSending,
  kAwaitingClose,
  kSucceeded,
  kFailed,
  kAny,  // in the transition table only: a row for every step
};

// Codes of the transition table beside the QST_* codes: nothing reported
// yet, and any other session code from QST_CONNECTED up (the session closed,
// failed, or the login or right was refused).
constexpr int kNoReport = -1;
constexpr int kSessionEnded = -2;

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
    m_Step = Begin() ? Loop() : Step::kFailed;
    End(m_Step);
  }

 private:
  using Action = Step (CRemoteSetupPass::*)();
  struct Transition {
    Step step;
    int code;   // a QST_* code, kNoReport or kSessionEnded
    Action action;
  };
  static const Transition kTransitions[];

  BOOL Begin();
  Step Loop();
  // The step after the report `code` in the current step; the step stays
  // when the table has no row for it.
  Step Dispatch(int code);

  Step Stay() { return m_Step; }
  Step Fail() { return Step::kFailed; }
  Step Succeed() { return Step::kSucceeded; }
  Step CountSilentPoll() { return ++m_nSilentPolls >= kSilentPollLimit ? Step::kFailed : m_Step; }
  Step Connected();
  Step RestartSetup();
  Step RequestUsers();
  Step Users16() { return UsersReceived(16); }
  Step Users32() { return UsersReceived(32); }
  Step UsersReceived(int channels);
  Step SendBack();
  void End(Step outcome);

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
  int m_nReportSite = -1;
  Step m_Step = Step::kConnecting;
  int m_nSilentPolls = 0;
  int m_nAwaitPolls = 0;
  // The recorder confirms a setup login once; a repeated report of it must
  // not start a second setup session.
  bool m_bSetupRestarted = false;
};

const CRemoteSetupPass::Transition CRemoteSetupPass::kTransitions[] = {
    {Step::kConnecting, kNoReport, &CRemoteSetupPass::CountSilentPoll},
    {Step::kConnecting, QST_CONNECTED, &CRemoteSetupPass::Connected},
    {Step::kConnecting, kSessionEnded, &CRemoteSetupPass::Fail},
    {Step::kReceivingSettings, QST_SETUP_SETTINGS, &CRemoteSetupPass::RequestUsers},
    // The file of a pending receive could not be made: no answer follows.
    {Step::kReceivingSettings, QST_DECODE_FAILED, &CRemoteSetupPass::Fail},
    {Step::kReceivingSettings, kSessionEnded, &CRemoteSetupPass::Fail},
    {Step::kReceivingUsers, QST_DECODE_FAILED, &CRemoteSetupPass::Fail},
    {Step::kReceivingUsers, kSessionEnded, &CRemoteSetupPass::Fail},
    // Once every send went out, the recorder ending the session is the
    // success the frame waits for.
    {Step::kAwaitingClose, kSessionEnded, &CRemoteSetupPass::Succeed},
    // The connect and the login stay the last report until the next one
    // comes: after the connecting step they change nothing.
    {Step::kAny, QST_CONNECTED, &CRemoteSetupPass::Stay},
    {Step::kAny, QST_LOGIN_ACCEPTED, &CRemoteSetupPass::Stay},
    {Step::kAny, QST_SETUP_LOGIN_OK, &CRemoteSetupPass::RestartSetup},
    {Step::kAny, QST_SETUP_USERS16, &CRemoteSetupPass::Users16},
    {Step::kAny, QST_SETUP_USERS32, &CRemoteSetupPass::Users32},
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

Step CRemoteSetupPass::Loop() {
  const DWORD poll = m_Kind == RemoteOwnerKind::kFrame ? kFramePollMs : kLauncherPollMs;
  while (m_State.bKeepRunning) {
    WaitWithMessages(poll);
    int code = kNoReport;
    m_State.LastReport(code, m_nReportSite);
    // Any word from the session means the operator may leave.
    if (code >= QST_CONNECTED) Post(kRemoteExitOn);
    m_Step = Dispatch(code);
    if (m_Step == Step::kAwaitingClose && ++m_nAwaitPolls >= kAfterSettingsPollLimit) m_Step = Step::kSucceeded;
    if (m_Step == Step::kSucceeded || m_Step == Step::kFailed) return m_Step;
  }
  // Told to stop by the exit: nothing was completed.
  return Step::kFailed;
}

Step CRemoteSetupPass::Dispatch(int code) {
  const bool sessionCode = code >= QST_CONNECTED;
  for (const Transition& t : kTransitions) {
    if (t.step != m_Step && t.step != Step::kAny) continue;
    if (t.code == code) return (this->*t.action)();
  }
  if (!sessionCode) return m_Step;
  for (const Transition& t : kTransitions) {
    if (t.step == m_Step && t.code == kSessionEnded) return (this->*t.action)();
  }
  return m_Step;
}

Step CRemoteSetupPass::Connected() {
  if (m_bSendBack) {
    m_Step = Step::kSending;
    return SendBack();
  }
  // A request that cannot go out would leave the pass waiting for an
  // answer that never comes.
  if (!Request(kReceiveSettings, theApp.m_strConfigPath)) return Step::kFailed;
  Post(kRemoteStatusText, kTextReceiving);
  return Step::kReceivingSettings;
}

Step CRemoteSetupPass::RestartSetup() {
  if (!m_bSetupRestarted) {
    m_pClient->StartSetup(static_cast<unsigned>(m_nReportSite), theApp.m_strRemoteUser.GetString(),
                          theApp.m_strRemotePassword.GetString());
  }
  m_bSetupRestarted = true;
  return m_Step;
}

Step CRemoteSetupPass::RequestUsers() {
  return Request(kReceiveUsers, theApp.m_strUserTmpPath) ? Step::kReceivingUsers : Step::kFailed;
}

Step CRemoteSetupPass::UsersReceived(int channels) {
  theApp.m_nRemoteChannelMode = channels;
  return Step::kSucceeded;
}

Step CRemoteSetupPass::SendBack() {
  bool usersSent = false;
  bool settingsSent = false;
  if (theApp.m_bUsersChanged) {
    Post(kRemoteStatusText, kTextSending);
    if (!Request(kSendUsers, theApp.m_strUserTmpPath)) return Step::kFailed;
    WaitWithMessages(kAfterUsersSentMs);
    usersSent = true;
  }
  if (theApp.m_bSettingsChanged) {
    Post(kRemoteStatusText, kTextSending);
    if (!Request(kSendSettings, theApp.m_strConfigPath)) return Step::kFailed;
    theApp.NotifyCallerSettingsSent();
    settingsSent = true;
  }
  if (m_Kind == RemoteOwnerKind::kLauncher) {
    if (settingsSent) WaitWithMessages(kLauncherAfterSettingsMs);
    return Step::kSucceeded;
  }
  if (usersSent || !settingsSent) return Step::kSucceeded;
  // The frame lets the recorder end the session after a settings file
  // alone (it closes it once the file is taken).
  return Step::kAwaitingClose;
}

void CRemoteSetupPass::End(Step outcome) {
  if (m_pClient) {
    if (m_nSite >= 0) m_pClient->StopSetup(m_nSite);
    m_pClient->Uninitialize();
    m_pClient.reset();
  }
  m_State.bSuccess = outcome == Step::kSucceeded ? 1 : 0;
  // The state is left alone from here on; the owner learns the outcome
  // from the post, by which time busy is clear.
  m_State.bBusy = 0;
  Post(outcome == Step::kSucceeded ? kRemotePassDone : kRemotePassFailed);
}

}  // namespace

void RunRemoteSetupPass(RemoteSetupState& state, CWnd* owner, SETUPPROC proc, RemoteOwnerKind kind) {
  CRemoteSetupPass(state, owner, proc, kind).Run();
}
