/*
 * Fills a drop list from the profile store and lets the user log in to, edit or create a profile.
 * Line n of the list belongs to m_entries[n], while the line's item data holds the profile's index
 * in the store; the two numbers differ as soon as the store has gaps. FillProfiles rebuilds both
 * together and ends in Select, which sets the name display and clears the password. Login and Edit
 * go through CheckPassword first; Edit and New run the site setup and then refill the list through
 * AfterSetup.
 */
#include "viewer/main/dlg_profile_login.h"

#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "platform/profile/profile.h"
#include "viewer/links/program_folder.h"
#include "viewer/profile/app_switches.h"
#include "viewer/profile/dlg_new_profile.h"
#include "viewer/profile/login_ids.h"
#include "viewer/profile/login_resources.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/dlg_site_setup.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

namespace {

// Ties a dialog control to its skin element and button kind. A row's position is also the position
// in m_buttons, and the loops below count to six, so table, array and kHideButton must change
// together.
struct ButtonPlace {
  int control;
  int skinId;
  int kind;
};
// In the order of the buttons array; the toggle last (kHideButton).
constexpr ButtonPlace kButtons[] = {
    {IDC_LOGIN_LIST_BUTTON, kSkinLoginListButton, CSkinImageButton::kPush},
    {IDC_LOGIN_LOGIN, kSkinLoginLogin, CSkinImageButton::kPush},
    {IDC_LOGIN_EXIT, kSkinLoginExit, CSkinImageButton::kPush},
    {IDC_LOGIN_NEW, kSkinLoginNew, CSkinImageButton::kPush},
    {IDC_LOGIN_EDIT, kSkinLoginEdit, CSkinImageButton::kPush},
    {IDC_LOGIN_HIDE, kSkinLoginHide, CSkinImageButton::kToggle},
};

void Say(unsigned text) { AfxMessageBox(GetSkinText(text)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgProfileLogin, CDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOVE()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_LOGIN_LIST_BUTTON, &CDlgProfileLogin::OnListButton)
  ON_BN_CLICKED(IDC_LOGIN_EDIT, &CDlgProfileLogin::OnEdit)
  ON_BN_CLICKED(IDC_LOGIN_EXIT, &CDlgProfileLogin::OnExit)
  ON_BN_CLICKED(IDC_LOGIN_LOGIN, &CDlgProfileLogin::OnLogin)
  ON_BN_CLICKED(IDC_LOGIN_NEW, &CDlgProfileLogin::OnNew)
  ON_MESSAGE(kMsgListPopupChosen, &CDlgProfileLogin::OnListChosen)
END_MESSAGE_MAP()

CDlgProfileLogin::CDlgProfileLogin(CWnd* parent)
    : CDialog(kLoginTemplate, parent), m_strSettingsFile(LyskorSettingsFile()) {
  RegisterLoginResources();
}

CDlgProfileLogin::~CDlgProfileLogin() = default;

void CDlgProfileLogin::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 6; ++i) DDX_Control(pDX, kButtons[i].control, m_buttons[i]);
  DDX_Control(pDX, IDC_LOGIN_PASSWORD, m_password);
}

int CDlgProfileLogin::OnCreate(LPCREATESTRUCT create) {
  // The list window is made here because OnInitDialog already fills and places it.
  if (CDialog::OnCreate(create) == -1) return -1;
  m_listPopup.Create(this);
  return 0;
}

BOOL CDlgProfileLogin::OnInitDialog() {
  // The base call runs DoDataExchange, which binds the buttons and the password edit to their
  // controls; the lines below need those windows.
  CDialog::OnInitDialog();
  const CRect face = lyskor::SkinRect(kSkinLoginWindow);
  SetWindowPos(nullptr, 0, 0, face.Width(), face.Height(), SWP_NOMOVE | SWP_NOZORDER);
  for (int i = 0; i < 6; ++i) {
    m_buttons[i].Attach(this, kButtons[i].kind, kButtons[i].skinId, nullptr, 0, 0, 0);
    m_buttons[i].ShowWindow(SW_SHOW);
  }
  m_nameDisplay.Create(this, kSkinLoginName, nullptr, 0, 0);
  Vizedod_14(kSkinLoginPassword, m_password.GetSafeHwnd(), kViewerSkinSet);
  m_nameDisplay.SetText("");
  FillProfiles();
  // The resize above keeps the position and so brings no WM_MOVE; this direct call puts the drop
  // list in its place. The arguments are not used.
  OnMove(0, 0);
  return TRUE;
}

// Also run after every completed site setup, since the entries are copies of what the store held.
// With no profiles it stops before Select, leaving the list, name and password empty.
void CDlgProfileLogin::FillProfiles() {
  m_entries.clear();
  m_listPopup.Clear();
  m_nameDisplay.SetText("");
  m_password.SetWindowText("");
  CProfileStore store;
  m_nCount = store.GetProfileCount();
  m_nMax = store.GetProfileMax();
  if (m_nCount <= 0) return;
  for (int index = 0; index <= m_nMax && static_cast<int>(m_entries.size()) < m_nCount; ++index) {
    Entry entry{};
    if (!store.GetProfileInfo(index, entry.user, entry.password)) continue;
    m_entries.push_back(entry);
    m_listPopup.AddItem(entry.user, static_cast<DWORD>(index));
  }
  Select(store.GetLastProfile());
}

// Takes a store index, not a line number; one above the maximum falls back to 0. The line is read
// back from the list, and the name stays as it was if none is selected. The password is cleared so
// that text typed for one profile is not tried on another.
void CDlgProfileLogin::Select(int index) {
  if (index > m_nMax) index = 0;
  m_listPopup.SelectByData(static_cast<DWORD>(index));
  const int line = SelectedLine();
  if (line >= 0) m_nameDisplay.SetText(m_entries[static_cast<size_t>(line)].user);
  m_password.SetWindowText("");
}

// The list box answers -1 without a selection; the check against the entries lets callers index
// m_entries with any result that is not negative.
int CDlgProfileLogin::SelectedLine() const {
  const int line = const_cast<CDlgListPopup&>(m_listPopup).List().GetCurSel();
  return line >= 0 && line < static_cast<int>(m_entries.size()) ? line : -1;
}

BOOL CDlgProfileLogin::ConfigLocked() const {
  CAppSwitches* app = CAppSwitches::Current();
  return app && app->m_bConfigLocked;
}

int CDlgProfileLogin::CheckPassword() {
  const int line = SelectedLine();
  if (line < 0) return -1;
  char typed[20] = {};
  m_password.GetWindowText(typed, sizeof typed);
  if (std::strncmp(typed, m_entries[static_cast<size_t>(line)].password, sizeof typed) == 0)
    return static_cast<int>(m_listPopup.List().GetItemData(line));
  Say(kTextWrongPassword);
  m_password.SetWindowText("");
  return -1;
}

// Reached from the button, from OnOK and from the Return key. The profile index is set only here,
// so it stays -1 when the user leaves. The stored last profile is the one FillProfiles selects
// next time.
void CDlgProfileLogin::OnLogin() {
  const int index = CheckPassword();
  if (index < 0) return;
  CProfileStore().SetLastProfile(index);
  m_nProfileIndex = index;
  EndDialog(IDOK);
}

void CDlgProfileLogin::OnExit() { EndDialog(IDCANCEL); }

int CDlgProfileLogin::RunSiteSetup(int index, const char* user, const char* password) {
  CDlgSiteSetup setup(this);
  std::strncpy(setup.m_szUser, user, sizeof setup.m_szUser - 1);
  std::strncpy(setup.m_szPassword, password, sizeof setup.m_szPassword - 1);
  // The setup dialog lives on this stack frame, so the pointer is set only while DoModal runs and
  // cleared before the object goes.
  m_pSetup = &setup;
  const INT_PTR result = setup.DoModal(index);
  m_pSetup = nullptr;
  if (result != IDOK) return kSetupCancelled;
  return setup.IsProfileDeleted() ? kSetupDeleted : kSetupDone;
}

// The site setup deleted its profile: no more configuration from here and
// no automatic login into a profile that is gone.
void CDlgProfileLogin::AfterSetup(int outcome) {
  FillProfiles();
  if (outcome != kSetupDeleted) return;
  if (CAppSwitches* app = CAppSwitches::Current()) app->m_bConfigLocked = 1;
  WritePrivateProfileString("SYSTEM", "AUTOLOGIN", "0", m_strSettingsFile.c_str());
}

void CDlgProfileLogin::OnEdit() {
  if (ConfigLocked()) {
    Say(kTextConfigLocked);
    return;
  }
  const int index = CheckPassword();
  if (index < 0) return;
  // A copy, not a reference, because refilling the list clears m_entries. SelectedLine is valid
  // here, as CheckPassword has just succeeded on it.
  const Entry entry = m_entries[static_cast<size_t>(SelectedLine())];
  const int outcome = RunSiteSetup(index, entry.user, entry.password);
  if (outcome == kSetupCancelled) return;
  // Must come before AfterSetup: its refill selects the store's last profile, which keeps the
  // edited one selected.
  CProfileStore().SetLastProfile(index);
  AfterSetup(outcome);
}

void CDlgProfileLogin::OnNew() {
  if (ConfigLocked()) {
    Say(kTextConfigLocked);
    return;
  }
  CDlgNewProfile create(this);
  if (create.DoModal() != IDOK) return;
  FillProfiles();
  // The setup gets whichever profile the refill selected, that is, the store's last one. If no
  // line is selected, it gets index -1 with an empty name and password.
  const int line = SelectedLine();
  const int index = line < 0 ? -1 : static_cast<int>(m_listPopup.List().GetItemData(line));
  const Entry entry = line < 0 ? Entry{} : m_entries[static_cast<size_t>(line)];
  const int outcome = RunSiteSetup(index, entry.user, entry.password);
  if (outcome != kSetupCancelled) AfterSetup(outcome);
}

void CDlgProfileLogin::OnListButton() {
  if (m_listPopup.IsWindowVisible()) {
    m_listPopup.ShowWindow(SW_HIDE);
  } else {
    // Empty, it opens all the same: a button that did nothing left the
    // operator guessing, where an empty list says there is no profile yet.
    m_listPopup.ShowWindow(SW_SHOW);
    m_listPopup.Invalidate(TRUE);
  }
}

// The message carries the store index that Select expects, not a line number.
LRESULT CDlgProfileLogin::OnListChosen(WPARAM data, LPARAM) {
  Select(static_cast<int>(data));
  return 0;
}

void CDlgProfileLogin::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Vizedod_11(kSkinLoginWindow, dc.GetSafeHdc(), CSkinImageButton::kImageUp, &client, kViewerSkinSet);
}

// Dragging anywhere on the face moves the window.
void CDlgProfileLogin::OnLButtonDown(UINT, CPoint point) {
  // Posing as a press on the title bar makes Windows run its own move loop for a window that has
  // no caption.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// The drop list hangs below the name display, as wide as it.
void CDlgProfileLogin::OnMove(int, int) {
  // A move can arrive before OnCreate has made the list. The skin's rectangle is in client
  // coordinates and is turned into screen coordinates for the list.
  if (!m_listPopup.GetSafeHwnd()) return;
  CRect name = lyskor::SkinRect(kSkinLoginName);
  ClientToScreen(&name);
  m_listPopup.MoveTo(name.left, name.bottom, name.Width(), 0);
}

void CDlgProfileLogin::OnDestroy() {
  m_entries.clear();
  CDialog::OnDestroy();
}

// Return is taken before the dialog's own key handling, so it logs in whichever control has the
// focus, even the Exit button. TRUE ends the message here, so OnOK does not run the login a second
// time.
BOOL CDlgProfileLogin::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnLogin();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}
