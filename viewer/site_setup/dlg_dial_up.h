// CDlgDialUp: the dial-up login of a site (user and password). Modal,
// window thread.
#pragma once

#include "platform/mfc.h"

class CDlgDialUp : public CDialog {
 public:
  explicit CDlgDialUp(CWnd* parent = nullptr);

  // The two buffers shown and, on OK, written back with at most size - 1
  // characters each and a terminator.
  void SetLogin(char* user, int userSize, char* password, int passwordSize);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  char* m_pUser;
  int m_nUserSize;
  char* m_pPassword;
  int m_nPasswordSize;
};
