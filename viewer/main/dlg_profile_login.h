// CDlgProfileLogin: the viewer's start screen, a borderless window drawn
// by the skin. The user picks a site profile from the drop list, types its
// password and logs in; New creates a profile and opens its site setup,
// Edit opens the site setup of the selected profile (both refused while
// the application's configuration lock is set). Modal, window thread.
//
// After IDOK, GetProfileIndex is the chosen profile and GetHideState the
// check of the "start hidden" toggle. IDCANCEL: the user left.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc.h"
#include "viewer/profile/dlg_list_popup.h"
#include "viewer/skin/skin_display.h"
#include "viewer/skin/skin_image_button.h"

class CDlgSiteSetup;

class CDlgProfileLogin : public CDialog {
 public:
  explicit CDlgProfileLogin(CWnd* parent = nullptr);
  ~CDlgProfileLogin() override;

  int GetProfileIndex() const { return m_nProfileIndex; }
  int GetHideState() const { return m_buttons[kHideButton].GetCheck(); }

  // For the tests' reach: the drop list, the name display, the site setup
  // dialog while it runs, the buttons by table position.
  CDlgListPopup& DropList() { return m_listPopup; }
  CSkinDisplay& NameDisplay() { return m_nameDisplay; }
  CDlgSiteSetup* RunningSetup() const { return m_pSetup; }
  CSkinImageButton& Button(int position) { return m_buttons[position]; }
  static constexpr int kHideButton = 5;

  // The settings file whose AUTOLOGIN a deleted profile clears (default:
  // the program's skin\DezAded.ini).
  void SetSettingsFile(const std::string& path) { m_strSettingsFile = path; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { OnLogin(); }
  int OnCreate(LPCREATESTRUCT create);
  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMove(int x, int y);
  void OnDestroy();
  void OnListButton();
  void OnLogin();
  void OnExit();
  void OnNew();
  void OnEdit();
  LRESULT OnListChosen(WPARAM data, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct Entry {
    char user[20];
    char password[20];
  };
  void FillProfiles();
  void Select(int index);
  // The selected line's profile index when the typed password matches;
  // -1 (said with text 1001, the edit cleared) when it does not or the
  // list is empty.
  int CheckPassword();
  // The site setup of `index`: cancelled, done, or done with the profile
  // deleted. AfterSetup fills the list again and, after a deletion, locks
  // the configuration and ends the automatic login.
  int RunSiteSetup(int index, const char* user, const char* password);
  void AfterSetup(int outcome);
  static constexpr int kSetupCancelled = 0;
  static constexpr int kSetupDone = 1;
  static constexpr int kSetupDeleted = 2;
  int SelectedLine() const;
  BOOL ConfigLocked() const;

  CSkinDisplay m_nameDisplay;
  CDlgListPopup m_listPopup;
  CEdit m_password;
  CSkinImageButton m_buttons[6];
  std::vector<Entry> m_entries;
  int m_nCount = 0;
  int m_nMax = -1;
  int m_nProfileIndex = -1;
  CDlgSiteSetup* m_pSetup = nullptr;
  std::string m_strSettingsFile;
};
