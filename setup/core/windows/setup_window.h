// CSetupWindow: what Corvane's two main windows share, the main setup frame
// (CDlgSetupMain) and the launcher (CDlgLauncher).
//
// - The buttons both build from skin set 1: sections and modules 2002-2009
//   and 2011, exit 2010, the log viewer 2019 and the backup viewer 2020.
//   Each exists only when the skin has its id and is drawn from its normal
//   and pressed images in the skin picture. They and the window's own
//   control (the launcher's panel, the frame's status text) are one table
//   built through the window's control set, which owns them.
// - The remote-setup side (CRemoteSetupOwner): the status popup, the worker
//   and the switching of those buttons through the remote-setup states.
// - The two viewer buttons, which start the log viewer and the backup
//   viewer from Corvane's folder in both windows.
//
// A derived window builds its controls with CreateControls(its own row) in
// OnInitDialog and maps WM_DESTROY; the controls go when the window is
// destroyed (OnDestroy) and at the latest with the window object.
//
// Threads: the GUI thread; in mode 2 the remote-setup worker shares the
// remote-setup state.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/control_set.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/remote/remote_setup_owner.h"
#include "setup/core/windows/dlg_notice.h"

class CSetupWindow : public CDialog {
 public:
  // `remoteButtons`: which buttons the remote-setup states switch.
  CSetupWindow(UINT nTemplate, CWnd* pParent, RemoteButtonSet remoteButtons, RemoteOwnerKind kind);
  ~CSetupWindow() override;

  // Mode 2 only: 2 connecting, 1 download done (see CRemoteSetupOwner).
  void EnableSections(int nState);
  // The status popup with `text` (created on first use), sections switched
  // to connecting; CloseStatus ends it and switches them to done.
  void ShowStatus(BOOL bShow, const char* text);
  void CloseStatus();

  // A button of the shared table, or null when the skin has no such id.
  CSkinButton* GetButton(UINT nId) const;
  CDlgNotice& GetStatusPopup() { return m_RemoteSetup.Status(); }

 protected:
  corvane::controls::ControlSet m_Controls;
  // Status popup, worker and exit by mode in remote setup.
  CRemoteSetupOwner m_RemoteSetup;

 public:
  // The state the remote-setup worker shares, owned by m_RemoteSetup.
  RemoteSetupState& m_Remote;

  // The setup callback of the remote-setup worker's client: stores the
  // code and its site in the owner's state (the library's threads).
  static void OnSetupProc(CWnd* owner, unsigned site, int code, unsigned char* data, unsigned long length);
  // Stops the remote-setup worker first: the window outlives it.
  BOOL DestroyWindow() override;

 protected:
  // Builds the shared buttons, then `own`, the window's own control; a
  // control built already is not built again.
  void CreateControls(const corvane::controls::ControlSpec& own);
  // Starts the remote-setup worker for the pass the state names; FALSE when
  // none could be started.
  virtual BOOL StartRemoteWorker();

  afx_msg void OnLogViewer();
  afx_msg void OnBackupViewer();
  afx_msg LRESULT OnRemoteWorker(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
