// CDlgPopup: the base of the popups a page opens. A popup works on the
// records of the page that opened it (its derived class takes pointers to
// them), so its settings holder is not initialised on a file here.
//
// The popup names its controls once in its control set (m_Controls, by id
// and member); GetControl and DestroyControls answer from it. A derived
// popup builds its controls in CreateControls and overrides
// DestroyControls only for work beyond deleting them (calling this one).
// Derived popups map WM_LBUTTONDOWN to OnDragByBody and their close ids to
// OnCloseButton; Cancel ends the dialog with IDCANCEL.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/control_set.h"
#include "setup/core/settings/config_data.h"

class CDlgPopup : public CDialog {
 public:
  explicit CDlgPopup(CWnd* pParent = nullptr);
  ~CDlgPopup() override;

  virtual void CreateControls() {}
  // Deletes every control of the control set and clears its member.
  virtual void DestroyControls();

  // A control by id (null where none was built).
  CWnd* GetControl(UINT nId) const { return m_Controls.Get(nId); }

  CConfigData m_ConfigData;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void BeginModalState() override;
  void EndModalState() override;

  afx_msg void OnDragByBody(UINT nFlags, CPoint point);
  afx_msg void OnCloseButton();

  corvane::controls::ControlSet m_Controls;
};
