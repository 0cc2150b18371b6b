// CDlgMail: the popup in which the operator sets how the recorder sends
// e-mail (send mode, server, account, sender, recipients, TLS, port) and
// sends a test mail at once with the values on screen.
//
// Send modes: 0 direct delivery to the recipients' mail exchanger, 1 a
// server without login, 2 to 4 a server with PLAIN, LOGIN or CRAM-MD5
// (the login method is the mode less one), over TLS when the box is ticked.
//
// The opener hands it the system record (SetMailData), runs it modally and
// writes the record itself on its own Apply or OK. The popup edits a copy
// of the record's mail fields; OK writes the copy back, Cancel drops it.
// The test mail runs synchronously on the GUI thread from the copy.
//
// Threads: the GUI thread.
#pragma once

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgMail : public CSkinPopup {
 public:
  explicit CDlgMail(CWnd* pParent = nullptr);
  ~CDlgMail() override;

  void SetMailData(SYSTEMREC* pSystem);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnOkButton();
  afx_msg void OnTestMail();
  afx_msg void OnModeChange();
  afx_msg void OnTlsClick();
  afx_msg void OnUnsettledClick();
  afx_msg void OnServerChange();
  afx_msg void OnUserChange();
  afx_msg void OnPasswordChange();
  afx_msg void OnSenderChange();
  afx_msg void OnRecipientsChange();
  afx_msg void OnPortChange();
  DECLARE_MESSAGE_MAP()

 private:
  // The record's mail fields as the popup holds them.
  struct MailBlock {
    int32_t mode;
    char server[sizeof SYSTEMREC::SMTPServer];
    char recipients[sizeof SYSTEMREC::ToAddressEx];
    char sender[sizeof SYSTEMREC::FromAddressEx];
    char user[sizeof SYSTEMREC::Set1];
    char password[sizeof SYSTEMREC::Set2];
    int32_t tls;
    int32_t port;
  };

  void LoadSettings();
  // Modes 0 and 1 clear and disable what they do not use.
  void ApplyModeClearing(int mode);
  // The server, user and password edits.
  void EnableLogin(BOOL enable);
  void EnableTlsAndPort(BOOL enable);
  // The edit's text into `field` (at most `limit` bytes); `message` when cut.
  template <std::size_t N>
  void TakeEdit(CSkinEdit* pEdit, char (&field)[N], int limit, int message);
  void Show(int textId);

  SYSTEMREC* m_pSystem = nullptr;
  MailBlock m_Copy{};
  CGdiHolder m_Gdi;

  CSkinButton* m_pCancel = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pTest = nullptr;
  CSkinPanel* m_pTitle = nullptr;
  CSkinStatic* m_pLabels[6] = {};
  CSkinEdit* m_pServer = nullptr;
  CSkinEdit* m_pUser = nullptr;
  CSkinEdit* m_pPassword = nullptr;
  CSkinEdit* m_pSender = nullptr;
  CSkinEdit* m_pRecipients = nullptr;
  CSkinCombo* m_pMode = nullptr;
  CSkinButton* m_pTls = nullptr;
  CSkinStatic* m_pPortLabel = nullptr;
  CSkinEdit* m_pPort = nullptr;
  CSkinButton* m_pUnsettled = nullptr;
};
