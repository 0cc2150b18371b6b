// CDlgFtp: the popup in which the operator enters the FTP server the
// recorder uploads to: address, port, user name, password, passive mode.
//
// The opener hands it the system record (SetDataPtr), runs it modally and
// writes the record itself on its own Apply or OK. The popup edits a copy
// of the record's FTP fields: OK cuts over-long texts (with a message for
// each, the popup closing anyway) and writes the copy back; Close drops it.
//
// Threads: the GUI thread.
#pragma once

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgFtp : public CSkinPopup {
 public:
  explicit CDlgFtp(CWnd* pParent = nullptr);
  ~CDlgFtp() override;

  // The record whose FTP fields the popup edits (a copy until OK).
  void SetDataPtr(SYSTEMREC* pSystem);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPassive();
  afx_msg void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  // The FTP fields of the record, as the popup holds them.
  struct FtpBlock {
    char address[sizeof SYSTEMREC::FTP_ADDERESS];
    int32_t port;
    char user[sizeof SYSTEMREC::FTP_USER];
    char password[sizeof SYSTEMREC::FTP_PASSWORD];
    int32_t passive;
  };

  void LoadSettings();
  // The edit's text cut to `limit` bytes at a whole UTF-8 character; the
  // skin text `message` is shown when it had to be cut.
  CString TakeText(CSkinEdit* pEdit, int limit, int message);

  SYSTEMREC* m_pSystem = nullptr;
  FtpBlock m_Copy{};
  CGdiHolder m_Gdi;

  CSkinPanel* m_pTitle = nullptr;
  CSkinStatic* m_pLabels[4] = {};
  CSkinEdit* m_pAddress = nullptr;
  CSkinEdit* m_pPort = nullptr;
  CSkinEdit* m_pUser = nullptr;
  CSkinEdit* m_pPassword = nullptr;
  CSkinButton* m_pPassive = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
};
