// CDlgUser: the users page (page type 6). The operator adds, changes and
// deletes the recorder's users: id, password, level (Admin, User, Guest),
// seven rights, the channels a user may see, the default-user mark and two
// numbers that travel with each user.
//
// What it edits: the registry user store through the page's CConfigData,
// or in remote setup (program mode 2) the remote recorder's list in
// user.tmp, which the remote-setup worker sends back after the page has
// closed. Add, Modify and Delete change the page's list at once; Apply and
// OK store the whole list and write the kind-201 change-log records of the
// changes made since the last store (not in remote setup). Close stores
// nothing.
//
// Refusals, each a message box without caption: the validation texts, a
// list of 99 (the store keeps fewer than 100 users), a comma in the id or
// in the scrambled password (the stored value is comma-separated), a store
// or user.tmp that refuses the list (the page stays open, neither the
// users-changed flag nor the change log is written), and in remote setup
// a user.tmp that could not be read (nothing is written back, so the
// recorder's users are never replaced by an empty list).
//
// Skin: set 0 for the controls' geometry and fonts, set 1 for the texts;
// ids in system_ids.h. Enter and Escape never close the page.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/users/user_record.h"
#include "setup/core/windows/dlg_page.h"

// A change waiting for the change log: 1 add, 2 modify, 3 delete.
struct USERCHANGE {
  int nAction;
  SYSTEMTIME time;
  USERREC user;
};

class CDlgUser : public CDlgPage {
 public:
  explicit CDlgUser(CWnd* pParent = nullptr);
  ~CDlgUser() override;

  void CreateControls() override;

  // For tests: the list being edited and the pending changes.
  int GetUserCount() const { return m_nUserCount; }
  const USERREC* GetUsers() const { return m_pUsers; }
  const USERREC& GetEditRecord() const { return m_Edit; }
  int GetChangeCount() const { return m_nChangeCount; }
  const USERCHANGE& GetChange(int i) const { return m_Changes[i]; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

  afx_msg void OnDestroy();
  afx_msg void OnApply();
  afx_msg void OnIdChange();
  afx_msg void OnValue1Change();
  afx_msg void OnValue2Change();
  afx_msg void OnValue2Switch();
  afx_msg void OnRightBox(UINT nId);
  afx_msg void OnLevel(UINT nId);
  afx_msg void OnSelectChannels();
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  void OnClickList();
  DECLARE_MESSAGE_MAP()

 private:
  // The second number's edit as its switch says: on, the number the page
  // remembers; off, disabled and "0".
  void ShowValue2(BOOL bOn);
  void LoadUsers();
  void TakeSnapshot();
  void ShowTitle();
  void InsertColumns();
  void FillList();
  void WriteRow(int nRow, const USERREC& user);
  void SetButtonMode(int nMode);
  // A blank record with every field and Add open, for the next new user.
  void OfferAdd();
  BOOL CanEdit() const;
  void LoadEditRecord(const USERREC* pUser);
  void ShowEditRecord(int nIndex);
  void ShowChannels();
  int SelectedRow() const;
  BOOL Validate(int nExceptRow);
  void ClearDefaultMarks();
  void AddChange(int nAction, const USERREC& user, int nLimit);
  void RemoveChange(int nIndex);
  // Stores the list (registry or user.tmp); FALSE after a refusal was shown.
  BOOL Store();
  void WriteChangeLog();
  void Tell(int nTextId);

  USERREC m_Remote[kMaxUsers] = {};
  USERREC* m_pUsers = nullptr;
  int m_nUserCount = 0;
  // Remote setup: user.tmp was read, so writing it back is safe.
  BOOL m_bRemoteLoaded = FALSE;
  USERREC m_Snapshot[kMaxUsers] = {};
  int m_nSnapshotCount = 0;
  USERREC m_Edit = {};
  int m_nRememberedValue2 = 0;
  int m_nAdminPw = 0;
  int m_nButtonMode = 0;
  BOOL m_bModified = FALSE;
  USERCHANGE m_Changes[kMaxUsers] = {};
  int m_nChangeCount = 0;
  CSettingLog m_Log;

  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pKeyboard = nullptr;
  CSkinButton* m_pApply = nullptr;
  CSkinEdit* m_pIdEdit = nullptr;
  CSkinEdit* m_pPassword = nullptr;
  CSkinEdit* m_pConfirm = nullptr;
  CSkinEdit* m_pChannels = nullptr;
  CSkinEdit* m_pValue1 = nullptr;
  CSkinEdit* m_pValue2 = nullptr;
  CSkinButton* m_pDefault = nullptr;
  CSkinButton* m_pRights[7] = {};  // nRight1 .. nRight7
  CSkinButton* m_pValue2Switch = nullptr;
  CSkinButton* m_pLevels[3] = {};
  CSkinButton* m_pChannelButton = nullptr;
  CSkinButton* m_pAdd = nullptr;
  CSkinButton* m_pModify = nullptr;
  CSkinButton* m_pDelete = nullptr;
  CSkinList* m_pList = nullptr;
  CSkinPanel* m_pPanels[4] = {};
  CSkinStatic* m_pLabels[6] = {};
  CFont m_ListFont;
};
