// CRemoteSetupWorker: the thread with which the main setup frame and the
// launcher reach the remote recorder in mode 2. Each run of the thread is
// one pass over a ZOziROR of its own (remote_setup_pass.h): the download
// pass at start fetches the recorder's settings into the settings file and
// its user list into the users file; the send-back pass at exit returns
// what the pages changed.
//
// The worker never touches the owner's windows: it posts
// kRemoteWorkerMessage to the owner (wParam a RemoteWorkerEvent, lParam a
// skin text number where the event has one), and the owner acts on its own
// thread (CRemoteSetupOwner::OnWorkerMessage).
//
// Ownership: embedded in its owner window, which must stop it before its
// window is destroyed (Stop). Threads: every member runs on the owner's
// (GUI) thread.
#pragma once

#include "netclient/include/quorvel_callbacks.h"
#include "platform/mfc.h"
#include "setup/core/remote/remote_setup_state.h"

inline constexpr UINT kRemoteWorkerMessage = WM_APP + 0x106;

enum RemoteWorkerEvent : WPARAM {
  kRemoteExitOff = 1,     // disable the exit button
  kRemoteExitOn = 2,      // enable it
  kRemoteStatusText = 3,  // status popup text lParam
  kRemoteMessageBox = 4,  // message box with text lParam
  kRemotePassDone = 5,    // the pass succeeded: close the status, open the sections
  kRemotePassFailed = 6,  // the pass failed: status text 584, exit enabled
};

// How the frame and the launcher differ.
enum class RemoteOwnerKind { kFrame, kLauncher };

class CRemoteSetupWorker {
 public:
  CRemoteSetupWorker(RemoteSetupState& state, RemoteOwnerKind kind) : m_State(state), m_Kind(kind) {}
  ~CRemoteSetupWorker() { Stop(); }
  CRemoteSetupWorker(const CRemoteSetupWorker&) = delete;
  CRemoteSetupWorker& operator=(const CRemoteSetupWorker&) = delete;

  // Starts one pass of the kind the state's pass flag names, for `owner`
  // (handed to ZOziROR::Initialize and given events) whose setup callback
  // `proc` reports into the state. FALSE, starting nothing, while a worker
  // thread still lives or when none can be made.
  BOOL Start(CWnd* owner, SETUPPROC proc);
  // Waits, handling this thread's messages, until the worker has ended;
  // nothing when none runs.
  void Join();
  // Clears keep-running, then joins.
  void Stop();
  BOOL IsRunning() const;

 private:
  struct Launch;
  static DWORD Entry(LPVOID parameter);

  RemoteSetupState& m_State;
  RemoteOwnerKind m_Kind;
};
