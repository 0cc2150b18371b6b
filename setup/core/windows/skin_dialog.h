// CSkinDialog: what Corvane's section pages (CDlgPage) and popups
// (CDlgPopup) share: the control set that owns their controls, a settings
// holder, the modal state kept by disabling the window, a close button that
// cancels, and the handling a window asks for by its traits: dragging the
// borderless window by its body, keeping Enter and Escape from ending it,
// and leaving the background to its own paint.
//
// A derived window says in its constructor which of the traits it has; by
// default it has none, and the three messages get the dialog's default
// handling, as in a window that does not map them.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/control_set.h"
#include "setup/core/settings/config_data.h"

class CSkinDialog : public CDialog {
 public:
  // What a window takes of the shared handling.
  enum WindowTraits : unsigned {
    kFixed = 0,            // stays where it is, ends on Enter and Escape, erased first
    kDragsByBody = 1,      // a press on the body moves the window
    kIgnoresEndKeys = 2,   // only its own buttons end it (dialog_keys.h)
    kPaintsWholeBody = 4,  // its paint covers the body: nothing is erased before it
  };

  CSkinDialog(UINT nTemplate, CWnd* pParent, unsigned traits);
  ~CSkinDialog() override;

  // Deletes every control of the control set and clears its member;
  // harmless when there are none. A window overrides it only for work
  // beyond deleting them (calling this one).
  virtual void DestroyControls();

  // A control by id (null where none was built).
  CWnd* GetControl(UINT nId) const { return m_Controls.Get(nId); }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  CConfigData m_ConfigData;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void BeginModalState() override;
  void EndModalState() override;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // A press on the body moves the borderless window as a caption would.
  afx_msg void OnDragByBody(UINT nFlags, CPoint point);
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

  corvane::controls::ControlSet m_Controls;

 private:
  unsigned m_nTraits;
};
