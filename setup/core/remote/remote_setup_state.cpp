/*
 * Ends a remote-setup run on the GUI thread, either by notifying the caller or by stopping the
 * worker and sending changes back. The send-back steps sit inside a guard against re-entry, and
 * their result decides whether the window closes.
 */
#include "setup/core/remote/remote_setup_state.h"

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel.h"
#include "platform/mfc.h"
#include "platform/profile/profile.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/remote/remote_setup_worker.h"
#include "setup/core/skin_ids.h"

namespace {
constexpr int kFlushes = 5;
constexpr DWORD kCallerReadMs = 3000;
}  // namespace

void EndCallerSession() {
  if (theApp.m_bSettingsChanged) {
    // With section, key and value all null, the call changes no entry and only flushes the file's
    // cache.
    for (int i = 0; i < kFlushes; ++i) ::WritePrivateProfileString(nullptr, nullptr, nullptr, theApp.m_strConfigPath);
  }
  theApp.NotifyCallerClosing();
  ::Sleep(kCallerReadMs);
}

namespace {

BOOL EndRemoteSessionOnce(RemoteSetupState& state, CRemoteSetupWorker& worker,
                          const std::function<void()>& showConnecting, const std::function<BOOL()>& startWorker) {
  if (worker.IsRunning()) {
    // The window must outlive its worker; a download cut short leaves
    // nothing to send.
    worker.Stop();
    // Read after the join, so the flag is final; a pass that still succeeded goes on to the change
    // check.
    if (!state.bSuccess) return TRUE;
  }
  if (!theApp.m_bSettingsChanged && !theApp.m_bUsersChanged) return TRUE;
  if (state.bSendBackFailed &&
      AfxMessageBox(Vizedod_54(kTextRemoteFailed, kSkinSet), MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) {
    return TRUE;
  }
  // Set before the start, because the new thread may read it at once.
  state.bSendBackPass = 1;
  showConnecting();
  BOOL sent = FALSE;
  if (startWorker()) {
    worker.Join();
    sent = state.bSuccess ? TRUE : FALSE;
  }
  // A worker that could not start counts as failed too, so the next exit asks first.
  state.bSendBackFailed = sent ? 0 : 1;
  return sent;
}

}  // namespace

BOOL EndRemoteSession(RemoteSetupState& state, CRemoteSetupWorker& worker, const std::function<void()>& showConnecting,
                      const std::function<BOOL()>& startWorker) {
  if (state.bEnding) return FALSE;
  state.bEnding = 1;
  const BOOL close = EndRemoteSessionOnce(state, worker, showConnecting, startWorker);
  state.bEnding = 0;
  return close;
}
