/*
 * Edits the account, password and time kept in the system record that m_pSystem points to. Opening
 * fills the account box from the machine's users and then shows the stored values; OK writes the
 * controls back, while Cancel goes to the close handler. Two settings steer it: theApp.m_nAllUser
 * decides which accounts are offered and, together with the record's Service_Use, whether the
 * logon part is locked. A locked part is disabled on screen and skipped on OK, but the time can
 * still be changed.
 */
#include "setup/system/dlg_logon_account.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/net_users.h"
#include "platform/kernel/system_info.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/wide_to_ansi.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kLogonAccountWidth = 410;
constexpr int kLogonAccountHeight = 240;
constexpr const char* kAdministrator = "Administrator";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLogonAccount, CSkinPopup)
  ON_BN_CLICKED(kLogonUseId, &CDlgLogonAccount::OnLogonClicked)
  ON_BN_CLICKED(kLogonOkId, &CDlgLogonAccount::OnOkButton)
  ON_BN_CLICKED(kLogonCancelId, &CDlgLogonAccount::OnCloseButton)
END_MESSAGE_MAP()

CDlgLogonAccount::CDlgLogonAccount(CWnd* pParent) : CSkinPopup(pParent) {}

CDlgLogonAccount::~CDlgLogonAccount() { DestroyControls(); }

// Worked out anew on each call from the stored record and not from the controls, so opening and OK
// reach the same answer as long as the record does not change in between. Without a record it is
// false.
bool CDlgLogonAccount::Locked() const { return theApp.m_nAllUser != 0 && m_pSystem && m_pSystem->Service_Use != 0; }

BOOL CDlgLogonAccount::OnInitDialog() {
  StartPopup(kLogonBackgroundId, kLogonAccountWidth, kLogonAccountHeight);
  ShowAccountValues();
  // Runs after ShowAccountValues because it overrides what that has set: with Service_Use 1 it
  // unticks, empties and disables the logon controls.
  if (theApp.m_nAllUser == 1) ApplyServiceUse();
  return TRUE;
}

void CDlgLogonAccount::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  using Type = ControlType;
  // The account box is the one hook row in the table, so the callback need not ask which row it
  // was given.
  const ControlHook scrolling = [&](const ControlSpec& row) { return MakeScrollingCombo(holder, row.id, this); };
  // Must be read before Build sets the pointer. It keeps a repeated call from adding the accounts
  // a second time to a box that already exists.
  const bool newAccounts = m_pAccounts == nullptr;
  m_Controls.Build({{kLogonCancelId, Type::kButton, kTextCloseNoSave, {}, m_pCancelButton},
                    {kLogonOkId, Type::kButton, kTextOk, {}, m_pOkButton},
                    {kLogonUseId, Type::kCheck, 819, SkinKind::kCheck, m_pLogonCheck},
                    {4109, Type::kStatic, 811, {}, m_pLabels[0]},
                    {4110, Type::kStatic, 812, {}, m_pLabels[1]},
                    {4111, Type::kStatic, 813, {}, m_pLabels[2]},
                    {kLogonAccountId, Type::kHook, 0, {}, m_pAccounts},
                    {kLogonPasswordId, Type::kEdit, 0, {}, m_pPassword},
                    {kLogonTimeId, Type::kEdit, 0, {}, m_pTime},
                    // Last, so that they lie beneath the controls they frame.
                    {4105, Type::kPanel, 808, {}, m_pPanels[0]},
                    {4106, Type::kPanel, 809, {}, m_pPanels[1]}},
                   holder, this, scrolling);
  if (newAccounts && m_pAccounts && m_pAccounts->GetSafeHwnd()) FillAccounts();
  if (m_pPassword && m_pPassword->GetSafeHwnd()) m_pPassword->ModifyStyle(0, ES_PASSWORD);
}

// Offers administrator accounts only. With m_nAllUser 1 these are all of them, except that
// "Administrator" is listed only for a user logged on under that very name. Otherwise only the
// current user's own account is offered, and only if it is an administrator. For a user "Anna"
// with m_nAllUser 1, "Anna" and other administrators appear but "Administrator" does not.
void CDlgLogonAccount::FillAccounts() {
  VisitAccountPages(MAX_PREFERRED_LENGTH, [this](const USER_INFO_1* accounts, DWORD read) {
    for (DWORD i = 0; i < read; ++i) {
      char name[256] = {};
      // A name without an ANSI form is left out.
      if (WideToAnsi(name, accounts[i].usri1_name, -1, sizeof name) < 0) continue;
      char user[129] = {};
      DWORD size = sizeof user;
      if (!GetUserName(user, &size)) continue;
      const bool admin = accounts[i].usri1_priv == USER_PRIV_ADMIN;
      bool add;
      if (theApp.m_nAllUser == 1) {
        add = admin && (std::strcmp(user, kAdministrator) == 0 || std::strcmp(name, kAdministrator) != 0);
      } else {
        add = admin && std::strcmp(name, user) == 0;
      }
      if (add) m_pAccounts->AddString(name);
    }
    return false;
  });
  // A first choice only; unless the part is locked, ShowAccountValues replaces it with the stored
  // account.
  m_pAccounts->SetCurSel(0);
}

void CDlgLogonAccount::ShowAccountValues() {
  if (!m_pSystem) return;
  if (Locked()) {
    SetTicked(m_pLogonCheck, FALSE);
    EnableControl(m_pAccounts, FALSE);
    EnableControl(m_pPassword, FALSE);
  } else {
    const BOOL logon = m_pSystem->Service_Logon == 1;
    SetTicked(m_pLogonCheck, logon);
    EnableControl(m_pAccounts, logon);
    EnableControl(m_pPassword, logon);
    if (m_pAccounts && m_pAccounts->GetSafeHwnd()) {
      // Stays -1 when the stored name is not offered, which clears the selection. OK then leaves
      // Service_ID alone, so an account missing from the box is not overwritten by another. The
      // comparison is case-sensitive.
      int found = -1;
      for (int i = 0; i < m_pAccounts->GetCount() && found < 0; ++i) {
        CString item;
        m_pAccounts->GetLBText(i, item);
        if (std::strcmp(item.GetString(), m_pSystem->Service_ID) == 0) found = i;
      }
      m_pAccounts->SetCurSel(found);
    }
    // OK writes this box's text back, so it must hold the stored password even when the user
    // changes nothing.
    SetTextOf(m_pPassword, m_pSystem->Service_PW);
  }
  CString time;
  time.Format("%d", m_pSystem->Auto_DTime);
  SetTextOf(m_pTime, time);
}

// Emptying the controls here does not lose the stored account: this runs with m_nAllUser 1, so a
// Service_Use of 1 also makes Locked true and OK skips these fields.
void CDlgLogonAccount::ApplyServiceUse() {
  if (!m_pSystem) return;
  if (m_pSystem->Service_Use == 1) {
    SetTicked(m_pLogonCheck, FALSE);
    EnableControl(m_pLogonCheck, FALSE);
    if (m_pAccounts && m_pAccounts->GetSafeHwnd()) m_pAccounts->SetCurSel(0);
    EnableControl(m_pAccounts, FALSE);
    SetTextOf(m_pPassword, "");
    EnableControl(m_pPassword, FALSE);
    return;
  }
  EnableControl(m_pLogonCheck, TRUE);
  const BOOL logon = m_pSystem->Service_Logon == 1;
  EnableControl(m_pAccounts, logon);
  EnableControl(m_pPassword, logon);
}

void CDlgLogonAccount::OnLogonClicked() {
  const BOOL on = IsTicked(m_pLogonCheck);
  EnableControl(m_pAccounts, on);
  // Unticking drops the typed password, and ticking again does not bring it back. OK then stores
  // an empty password, while the chosen account stays selected and is stored.
  if (!on) SetTextOf(m_pPassword, "");
  EnableControl(m_pPassword, on);
}

// Enter takes the values as the OK button does.
void CDlgLogonAccount::OnOK() { OnOkButton(); }

void CDlgLogonAccount::OnOkButton() {
  if (m_pSystem) {
    // A locked logon part keeps what is stored.
    if (!Locked()) {
      if (m_pLogonCheck && m_pLogonCheck->GetSafeHwnd()) m_pSystem->Service_Logon = IsTicked(m_pLogonCheck) ? 1 : 0;
      if (m_pAccounts && m_pAccounts->GetSafeHwnd() && m_pAccounts->GetCurSel() >= 0) {
        CString name;
        m_pAccounts->GetLBText(m_pAccounts->GetCurSel(), name);
        // The size counts the ending zero, so at most kLogonTextLength characters are kept and a
        // longer name is cut.
        std::snprintf(m_pSystem->Service_ID, kLogonTextLength + 1, "%s", name.GetString());
      }
      if (m_pPassword && m_pPassword->GetSafeHwnd()) {
        std::snprintf(m_pSystem->Service_PW, kLogonTextLength + 1, "%s", TextOf(m_pPassword).GetString());
      }
    }
    // Stored even when the logon part is locked. A text that does not start with a number becomes
    // 0.
    if (m_pTime && m_pTime->GetSafeHwnd()) m_pSystem->Auto_DTime = std::atoi(TextOf(m_pTime).GetString());
  }
  EndDialog(IDOK);
}
