// CDlgDiskEventOption: what happens on a disk warning, opened from the
// system page: three switches of the system record (a popup on a disk
// warning, a restart on a disk error, the warning's event actions) and the
// button that opens the warning's event actions, enabled while the
// event-actions switch is ticked.
//
// Use: create it, SetUseEmail (only with a setting of 0 or 1),
// SetWarningData with the system page's record, DoModal, delete. The popup
// works on a copy of the three switches and of the warning's event action
// record: button 4063 opens the event action dialog (kind 1) on that copy,
// and only this popup's OK (and Enter) writes the switches and commits
// what the nested dialog confirmed; Close and Escape leave the record as
// it was. Nothing is written to the settings file; the system page does
// that.
//
// The record is taken whole, not as a pointer at its first switch, so the
// popup reaches the switches that follow it by name.
//
// Skin (Corvane's set): 4057's single value is the background colour;
// controls 4058 to 4063 and 4124 exist where the skin defines them.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgDiskEventOption : public CSkinPopup {
 public:
  explicit CDlgDiskEventOption(CWnd* pParent = nullptr);
  ~CDlgDiskEventOption() override;

  // The record whose disk warning switches are edited; null is ignored.
  void SetWarningData(SYSTEMREC* pSystem);
  void SetUseEmail(int nUseEmail) { m_nUseEmail = nUseEmail; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnEventCheck();
  afx_msg void OnActions();
  afx_msg void OnSave();
  DECLARE_MESSAGE_MAP()

  CSkinButton* m_pOkButton = nullptr;
  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pActionsButton = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinButton* m_pPopupCheck = nullptr;
  CSkinButton* m_pEventCheck = nullptr;
  CSkinButton* m_pRestartCheck = nullptr;
  SYSTEMREC* m_pSystem = nullptr;
  EVENTACTION* m_pActionCopy = nullptr;
  int m_nUseEmail = 0;
};
