// CDlgLogin: the skinned login window of Corvane (skin LoginMSkin, set 1).
//
// The operator types an ID (edit 1010) and a password (edit 1011) and
// presses the skin's log-in element, Enter or the on-screen keyboard's
// Enter. CheckLogin checks both against the user store in the registry
// and ends the dialog with IDOK and the user's stored record, or with
// IDCANCEL after telling why; typing errors leave it open. An empty store
// gets its first two accounts from the first login: the administrator with
// the typed ID and password, and the restricted account "vexar".
//
// The window has no caption: its buttons are skin elements it hit-tests
// itself, and a press anywhere else drags it.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/skin_ids.h"

inline constexpr UINT kKeypadMessage = 0x720;  // wParam: a virtual-key code
inline constexpr UINT kLoginSkinTimer = 2222;

inline constexpr char kRegisterFailedText[] = "Fail to Register!";
inline constexpr int kMaxLoginLength = 10;

class CDlgLogin : public CDialog {
 public:
  explicit CDlgLogin(CWnd* pParent = nullptr);
  ~CDlgLogin() override;

  // Checks the typed ID and password; ends the dialog or leaves it open
  // after a message.
  void CheckLogin();
  // Writes the first two accounts into an empty store; TRUE when every
  // value was written.
  BOOL CreateFirstUsers(const char* id, const char* password);

  // The stored record of the user who logged in ("" before).
  const CString& GetUserRecord() const { return m_strUserRecord; }
  // The ID that logged in.
  const CString& GetUserId() const { return m_strUserId; }
  int GetTimerTicks() const { return m_nTimerTicks; }

  // 1: the user store lives under HKEY_LOCAL_MACHINE, else HKEY_CURRENT_USER.
  int m_nAllUser = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnIdFocus();
  afx_msg void OnPasswordFocus();
  afx_msg LRESULT OnKeypadKey(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int ElementAt(CPoint point) const;
  void ActOn(int element);
  void Tell(int textId);
  BOOL InputRefused();
  HKEY StoreRoot() const;
  int UserCount() const;
  CString UserValue(int index) const;
  void EndWithUser(const CString& record);

  CString m_strUserId;
  CString m_strPassword;
  int m_nPressed = 0;
  int m_nTimerTicks = 0;
  int m_bKeyboardShown = 0;
  CWnd* m_pIdEdit = nullptr;
  CWnd* m_pPasswordEdit = nullptr;
  CString m_strUserRecord;
};
