// CDlgRemoteNotify: the network transfer popup: main code, line speed,
// remote notification (on/off, method, address), a server (on/off,
// address, check time) and the list of blocked addresses with its switch;
// two buttons open the CMS server list and the per-channel stream choice.
//
// The opener hands it the system record and the network table, runs it
// modally and writes both itself on its own Apply or OK. The popup works on
// copies of both (the copy of the record owns its own CMS array; the event
// records it points at are shared and never touched); the two popups it
// opens edit those copies. OK writes back exactly the fields the three
// popups edit; Close drops the copies.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgRemoteNotify : public CSkinPopup {
 public:
  explicit CDlgRemoteNotify(CWnd* pParent = nullptr);
  ~CDlgRemoteNotify() override;

  void SetSettingsData(SYSTEMREC* pSystem);
  void SetOwnerData(NETTABLE* pTable);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnNotifyClick();
  afx_msg void OnServerClick();
  afx_msg void OnBlockingClick();
  afx_msg void OnServerIpChange();
  afx_msg void OnNotifyIpChange();
  afx_msg void OnMainCodeChange();
  afx_msg void OnAdd();
  afx_msg void OnReplace();
  afx_msg void OnDelete();
  afx_msg void OnListClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnCmsList();
  afx_msg void OnStreams();
  afx_msg void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadSettings();
  void EnableServer(BOOL enable);
  void StoreServerAddress(bool tell);
  int SelectedRow() const;
  CString EntryText() const;  // the entry field, at most 24 characters
  void FreeCopy();

  SYSTEMREC* m_pSystem = nullptr;
  NETTABLE* m_pTable = nullptr;
  std::unique_ptr<SYSTEMREC> m_pCopy;  // owns its pCmsServers
  NETTABLE m_TableCopy{};
  CGdiHolder m_Gdi;

  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinPanel* m_pTitle = nullptr;
  CSkinStatic* m_pLabels[11] = {};
  CSkinEdit* m_pMainCode = nullptr;
  CSkinCombo* m_pSpeed = nullptr;
  CSkinButton* m_pNotify = nullptr;
  CSkinCombo* m_pMethod = nullptr;
  CSkinEdit* m_pNotifyIp = nullptr;
  CSkinButton* m_pServer = nullptr;
  CSkinEdit* m_pServerIp = nullptr;
  CSkinCombo* m_pHour = nullptr;
  CSkinCombo* m_pMinute = nullptr;
  CSkinButton* m_pBlocking = nullptr;
  CSkinEdit* m_pEntry = nullptr;
  CSkinButton* m_pAdd = nullptr;
  CSkinButton* m_pReplace = nullptr;
  CSkinButton* m_pDelete = nullptr;
  CSkinList* m_pList = nullptr;
  CSkinButton* m_pCms = nullptr;
  CSkinButton* m_pStreams = nullptr;
};
