// CRemoteSetupOwner: the remote-setup side of a main window (the main setup
// frame or the launcher), written once. The window embeds one as a member
// and configures it with its control set (the buttons it switches, by id)
// and which of them the states switch; it owns the remote-setup state,
// the status popup and the worker, switches the window's buttons through
// the remote-setup states, and runs the exit's mode switch.
//
// The window (CSetupWindow) starts the worker through its StartRemoteWorker
// (which calls StartWorker with its setup callback), restarts the recorder
// its own way in mode 1, and forwards two message-map entries here:
// kRemoteWorkerMessage to OnWorkerMessage, and its DestroyWindow to Stop
// before the window goes.
//
// Ownership: a member of the window, made with references to the window
// and its buttons, which outlive it. Threads: the GUI thread; the worker
// shares the state (remote_setup_state.h).
#pragma once

#include <functional>
#include <span>

#include "netclient/include/quorvel_callbacks.h"
#include "platform/mfc.h"
#include "setup/core/remote/remote_setup_state.h"
#include "setup/core/remote/remote_setup_worker.h"
#include "setup/core/windows/dlg_notice.h"

namespace corvane::controls {
class ControlSet;
}  // namespace corvane::controls

// Which buttons the remote-setup states switch: `switched` go off while
// connecting and on when the download is done; `keptOff` stay off in both.
// The exit button is on in both.
struct RemoteButtonSet {
  std::span<const UINT> switched;
  std::span<const UINT> keptOff;
};

class CRemoteSetupOwner {
 public:
  // `startWorker` is the window's StartRemoteWorker, used by the exit's
  // send-back pass.
  CRemoteSetupOwner(CWnd& window, corvane::controls::ControlSet& buttons, RemoteButtonSet set, RemoteOwnerKind kind,
                    std::function<BOOL()> startWorker);
  CRemoteSetupOwner(const CRemoteSetupOwner&) = delete;
  CRemoteSetupOwner& operator=(const CRemoteSetupOwner&) = delete;

  RemoteSetupState& State() { return m_State; }
  CDlgNotice& Status() { return m_Status; }

  // The status popup with `text` (made on first use), buttons switched to
  // connecting (EnableSections 2).
  void ShowStatus(BOOL bShow, const char* text);
  // ShowStatus with text 582 ("connecting").
  void ShowConnecting();
  // Ends the status popup; buttons switched to done (EnableSections 1).
  void CloseStatus();
  // Mode 2 only: 2 connecting, 1 download done (which also sets the
  // download-done flag); other states do nothing.
  void EnableSections(int nState);

  // Starts a worker pass whose setup callback is `proc` (the window's);
  // FALSE when none could be started.
  BOOL StartWorker(SETUPPROC proc);
  // Stops the worker; the window calls it before it is destroyed.
  void Stop();
  // The window's kRemoteWorkerMessage.
  LRESULT OnWorkerMessage(WPARAM wParam, LPARAM lParam);

  // The exit button's end of the run by program mode: mode 3 ends the
  // caller's session, mode 1 waits 2,500 ms and calls `restartRecorder`,
  // mode 2 sends the changes back (EndRemoteSession). FALSE when the window
  // must stay open (a send-back that failed or is already running).
  BOOL EndRun(const std::function<void()>& restartRecorder);

 private:
  CWnd& m_Window;
  corvane::controls::ControlSet& m_Buttons;
  RemoteButtonSet m_Set;
  std::function<BOOL()> m_StartWorker;
  RemoteSetupState m_State;
  CDlgNotice m_Status;
  CRemoteSetupWorker m_Worker;
};
