// The remote-setup state that the main setup frame and the launcher share
// with their remote-setup worker in mode 2, and the exit steps that do not
// depend on the window.
//
// Threads: the GUI thread writes the pass flag and keep-running before it
// starts the worker or while it waits for it; the worker writes the rest;
// the setup callback writes the code and its site together. All are
// atomic, the code and its site as one pair.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/base/wintypes.h"

struct RemoteSetupState {
  std::atomic<int> nSiteIndex{-1};
  std::atomic<int> bSendBackPass{0};
  // The last setup code (-1: nothing reported) in the high half and the
  // site that came with it in the low half.
  std::atomic<std::int64_t> nCodeAndSite{static_cast<std::int64_t>(-1) * (std::int64_t{1} << 32)};
  std::atomic<int> bKeepRunning{1};
  HANDLE hThread{};
  std::atomic<int> bBusy{0};
  std::atomic<int> bSuccess{0};
  std::atomic<int> bDownloadDone{0};
};

// Mode 3's end of a run: when settings changed, the settings file's cached
// writes go to disk (flushed five times, as the recorder reads it at once);
// the caller window gets 0x7FE with the change flags; then 3000 ms pass so
// the caller can read the files before Corvane ends.
void EndCallerSession();

// Mode 2's end of a run. A download pass still busy is told to stop and
// waited for (3000 ms at most). Without changes nothing more happens.
// Otherwise the send-back pass runs: `showConnecting` shows the status,
// `startWorker` starts the worker, which is waited for in steps of 3000 ms
// while messages are handled. FALSE (the window stays open) when a step
// ends with the worker still running after a failed pass; else TRUE.
BOOL EndRemoteSession(RemoteSetupState& state, const std::function<void()>& showConnecting,
                      const std::function<BOOL()>& startWorker);
