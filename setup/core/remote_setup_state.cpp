/*
 * Ends a setup run in two ways: one path flushes the settings, signals the caller and sleeps, the
 * other stops a busy worker or runs a send-back pass and waits while messages are handled.
 */
#include "setup/core/remote_setup_state.h"

#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "setup/core/app_services.h"
#include "setup/core/corvane_app.h"

namespace {
constexpr int kFlushes = 5;
constexpr DWORD kCallerReadMs = 3000;
constexpr DWORD kWorkerWaitMs = 3000;
}  // namespace

void EndCallerSession() {
  if (theApp.m_bSettingsChanged) {
    // With section, key and text all null the call writes nothing and only flushes the cached
    // file.
    for (int i = 0; i < kFlushes; ++i) ::WritePrivateProfileString(nullptr, nullptr, nullptr, theApp.m_strConfigPath);
  }
  theApp.NotifyCallerClosing();
  ::Sleep(kCallerReadMs);
}

BOOL EndRemoteSession(RemoteSetupState& state, const std::function<void()>& showConnecting,
                      const std::function<BOOL()>& startWorker) {
  if (state.bBusy) {
    state.bKeepRunning = 0;
    WaitThreadWithMessages(state.hThread, kWorkerWaitMs);
    return TRUE;
  }
  if (!theApp.m_bSettingsChanged && !theApp.m_bUsersChanged) return TRUE;
  state.bSendBackPass = 1;
  showConnecting();
  if (!startWorker()) return TRUE;
  while (!WaitThreadWithMessages(state.hThread, kWorkerWaitMs)) {
    // A worker still running with bSuccess set gets another 3000 ms step, so the total wait has no
    // limit.
    if (!state.bSuccess) return FALSE;
  }
  return TRUE;
}
