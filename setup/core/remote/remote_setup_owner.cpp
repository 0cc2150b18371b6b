/*
 * Drives a window's buttons and status popup through a remote-setup pass and ends the run
 * according to the program mode. The worker's posts arrive in OnWorkerMessage, which turns them
 * into popup text, message boxes and button states. A completed pass closes the popup and opens
 * the sections; EndRun may start another pass to send changes back.
 */
#include "setup/core/remote/remote_setup_owner.h"

#include "outside/vizedod/ordinals.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/control_set.h"

namespace {
// The pause before the recorder starts again, so that it finds the files
// this run wrote.
constexpr DWORD kRestartPauseMs = 2500;
}  // namespace

// The worker keeps using m_State, so m_State must stay declared before m_Worker: it is then built
// first and destroyed last.
CRemoteSetupOwner::CRemoteSetupOwner(CWnd& window, corvane::controls::ControlSet& buttons, RemoteButtonSet set,
                                     RemoteOwnerKind kind, std::function<BOOL()> startWorker)
    : m_Window(window),
      m_Buttons(buttons),
      m_Set(set),
      m_StartWorker(std::move(startWorker)),
      m_Worker(m_State, kind) {}

void CRemoteSetupOwner::ShowStatus(BOOL bShow, const char* text) {
  m_Status.ShowStatus(bShow, text);
  EnableSections(2);
}

void CRemoteSetupOwner::ShowConnecting() { ShowStatus(TRUE, Vizedod_54(kTextConnecting, kSkinSet)); }

void CRemoteSetupOwner::CloseStatus() {
  m_Status.EndStatus();
  EnableSections(1);
}

void CRemoteSetupOwner::EnableSections(int nState) {
  if (theApp.m_nProgramMode != kModeRemoteSetup || (nState != 1 && nState != 2)) return;
  // The switched ids come second, so an id in both lists follows nState.
  for (UINT id : m_Set.keptOff) m_Buttons.Enable(id, FALSE);
  for (UINT id : m_Set.switched) m_Buttons.Enable(id, nState == 1);
  m_Buttons.Enable(kExitButtonId, TRUE);
  if (nState == 1) m_State.bDownloadDone = 1;
}

BOOL CRemoteSetupOwner::StartWorker(SETUPPROC proc) { return m_Worker.Start(&m_Window, proc); }

void CRemoteSetupOwner::Stop() { m_Worker.Stop(); }

LRESULT CRemoteSetupOwner::OnWorkerMessage(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kRemoteExitOff: m_Buttons.Enable(kExitButtonId, FALSE); break;
    case kRemoteExitOn: m_Buttons.Enable(kExitButtonId, TRUE); break;
    case kRemoteStatusText: m_Status.SetText(Vizedod_54(static_cast<int>(lParam), kSkinSet)); break;
    case kRemoteMessageBox: AfxMessageBox(Vizedod_54(static_cast<int>(lParam), kSkinSet)); break;
    case kRemotePassDone: CloseStatus(); break;
    // The popup stays up with the failure text and the sections keep their state. Exit is enabled
    // here because a pass turns it off at its start and, if the recorder never reports, nothing
    // else turns it on.
    case kRemotePassFailed:
      m_Status.SetText(Vizedod_54(kTextRemoteFailed, kSkinSet));
      m_Buttons.Enable(kExitButtonId, TRUE);
      break;
    default: break;
  }
  return 0;
}

BOOL CRemoteSetupOwner::EndRun(const std::function<void()>& restartRecorder) {
  switch (theApp.m_nProgramMode) {
    case kModeCalledSetup:
      EndCallerSession();
      return TRUE;
    case kModeLocalSetup:
      PumpMessagesFor(kRestartPauseMs);
      restartRecorder();
      return TRUE;
    case kModeRemoteSetup:
      // This is the one mode that can refuse to end the run, so the caller must check the result.
      return EndRemoteSession(m_State, m_Worker, [this] { ShowConnecting(); }, m_StartWorker);
    default:
      return TRUE;
  }
}
