// CDlgPopup: the base of the popups a page opens. A popup works on the
// records of the page that opened it (its derived class takes pointers to
// them), so its settings holder is not initialised on a file here.
//
// CreateControls and DestroyControls do nothing here; derived popups build
// their controls in them. Derived popups map WM_LBUTTONDOWN to
// OnDragByBody and their close ids to OnCloseButton; Cancel ends the
// dialog with IDCANCEL.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/settings/config_data.h"

class CDlgPopup : public CDialog {
 public:
  explicit CDlgPopup(CWnd* pParent = nullptr);
  ~CDlgPopup() override;

  virtual void CreateControls() {}
  virtual void DestroyControls() {}

  CConfigData m_ConfigData;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void BeginModalState() override;
  void EndModalState() override;

  afx_msg void OnDragByBody(UINT nFlags, CPoint point);
  afx_msg void OnCloseButton();
};
