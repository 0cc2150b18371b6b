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

class CRemoteSetupWorker;

struct RemoteSetupState {
  std::atomic<int> nSiteIndex{-1};
  std::atomic<int> bSendBackPass{0};
  // The last setup code (-1: nothing reported) in the high half and the
  // site that came with it in the low half.
  std::atomic<std::int64_t> nCodeAndSite{Pack(-1, -1)};
  std::atomic<int> bKeepRunning{1};
  HANDLE hThread{};
  std::atomic<int> bBusy{0};
  std::atomic<int> bSuccess{0};
  std::atomic<int> bDownloadDone{0};
  // GUI thread: a send-back pass failed and the run has not ended since.
  int bSendBackFailed = 0;
  // GUI thread: an exit is running (its waits handle messages, a second
  // press of the exit button among them).
  int bEnding = 0;

  // The setup callback's report (any thread).
  void Report(int code, int site) { nCodeAndSite = Pack(code, site); }
  // The last code and the site that came with it, read together.
  void LastReport(int& code, int& site) const {
    const std::int64_t both = nCodeAndSite.load();
    code = static_cast<int>(both >> 32);
    site = static_cast<int>(static_cast<std::uint32_t>(both));
  }

 private:
  static constexpr std::int64_t Pack(int code, int site) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(code)) << 32 |
                                     static_cast<std::uint32_t>(site));
  }
};

// Mode 3's end of a run: when settings changed, the settings file's cached
// writes go to disk (flushed five times, as the recorder reads it at once);
// the caller window gets 0x7FE with the change flags; then 3000 ms pass so
// the caller can read the files before Corvane ends.
void EndCallerSession();

// Mode 2's end of a run; TRUE when the window may close. A call while
// another one runs does nothing and answers FALSE.
//  - A worker still running (the download pass) is told to stop and waited
//    for, messages handled, until it has ended; when its pass did not
//    succeed, the run ends without sending anything.
//  - Without changes nothing is sent.
//  - After a failed send-back the operator is asked (text 584, retry or
//    cancel): cancel ends the run without sending.
//  - Otherwise the send-back pass runs: `showConnecting` shows the status,
//    `startWorker` starts the worker, which is waited for, messages
//    handled, until it has ended. FALSE (the window stays open, showing
//    text 584) when it failed.
BOOL EndRemoteSession(RemoteSetupState& state, CRemoteSetupWorker& worker, const std::function<void()>& showConnecting,
                      const std::function<BOOL()>& startWorker);
