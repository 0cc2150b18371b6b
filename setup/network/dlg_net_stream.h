// CDlgNetStream: the popup in which the operator chooses, per channel, the
// stream the recorder offers over the network: "QCIF", "CIF" or "Main
// Stream" (codes 0, 1, 2). One row per loaded channel (32 at most); OK
// writes the codes of the listed channels into the network table, Close
// leaves it as it was.
//
// Threads: the GUI thread.
#pragma once

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgNetStream : public CSkinPopup {
 public:
  explicit CDlgNetStream(CWnd* pParent = nullptr);
  ~CDlgNetStream() override;

  void SetDataPtr(NETTABLE* pTable) { m_pTable = pTable; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnListClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnApply();
  afx_msg void OnApplyAll();
  afx_msg void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowRow(int row);
  void SetRow(int row);

  NETTABLE* m_pTable = nullptr;
  CGdiHolder m_Gdi;

  CSkinPanel* m_pTitle = nullptr;
  CSkinStatic* m_pChannelLabel = nullptr;
  CSkinStatic* m_pStreamLabel = nullptr;
  CSkinEdit* m_pChannel = nullptr;
  CSkinCombo* m_pStream = nullptr;
  CSkinList* m_pList = nullptr;
  CSkinButton* m_pApply = nullptr;
  CSkinButton* m_pApplyAll = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pClose = nullptr;
};
