/*
 * Edits the profile's registration server settings. Show copies them from the profile into the
 * controls, OnUse enables or disables the server fields to match the check, and OnSave copies them
 * back and stores them. The interval travels as minutes in the combo's item data, so the text of a
 * line is never parsed.
 */
#include "viewer/site_setup/page_ip_server.h"

#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

// A line shows `number` and `unit`, while `minutes` is the value kept in the profile. The two must
// agree: 2 hours goes with 120.
struct IntervalLine {
  const char* format;
  int number;
  unsigned unit;
  int minutes;
};
// One-digit numbers are followed by two blanks and two-digit numbers by one, so the units start at
// the same character.
constexpr IntervalLine kIntervals[] = {
    {"%d  %s", 0, kTextMinutes, 0},  {"%d  %s", 1, kTextMinutes, 1},  {"%d  %s", 5, kTextMinutes, 5},
    {"%d %s", 10, kTextMinutes, 10}, {"%d %s", 30, kTextMinutes, 30}, {"%d  %s", 1, kTextHours, 60},
    {"%d  %s", 2, kTextHours, 120}};

}  // namespace

BEGIN_MESSAGE_MAP(CPageIPServer, CSetupPage)
  ON_BN_CLICKED(IDC_IPS_USE, &CPageIPServer::OnUse)
  ON_BN_CLICKED(IDC_PAGE_SAVE, &CPageIPServer::OnSave)
END_MESSAGE_MAP()

CPageIPServer::CPageIPServer() : CSetupPage(kIPServerPageTemplate) {}



BOOL CPageIPServer::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboInterval.SubclassDlgItem(IDC_IPS_INTERVAL, this);
  for (const IntervalLine& interval : kIntervals) {
    CString line;
    // The cast is needed because %s takes a plain char pointer from the variable arguments, not a
    // CString object.
    line.Format(interval.format, interval.number, static_cast<const char*>(GetSkinText(interval.unit)));
    // The minutes are attached to the index AddString returns, so they stay with their text
    // wherever the combo places the line.
    m_comboInterval.SetItemData(m_comboInterval.AddString(line), static_cast<DWORD_PTR>(interval.minutes));
  }
  m_comboInterval.SetCurSel(0);
  SetSkinTexts(*this, {{IDC_PAGE_SAVE, kTextSave}, {IDC_IPS_USE, kTextUseIPServer},
                       {IDC_IPS_ADDRESS_LABEL, kTextServerAddress}, {IDC_IPS_CODE_LABEL, kTextServerCode},
                       {IDC_IPS_INTERVAL_LABEL, kTextInterval}});
  SendDlgItemMessage(IDC_IPS_ADDRESS, EM_LIMITTEXT, sizeof IPSERVER_INFO{}.address - 1, 0);
  // 19 characters and the terminating zero make up the 20 that OnSave passes for the code; change
  // the two together.
  SendDlgItemMessage(IDC_IPS_CODE, EM_LIMITTEXT, 19, 0);
  return TRUE;
}

void CPageIPServer::Show(int nCmdShow) {
  ShowWindow(nCmdShow);
  if (nCmdShow != SW_SHOW || !m_pProfile) return;
  CheckDlgButton(IDC_IPS_USE, m_pProfile->useIPServer ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_IPS_ADDRESS, m_pProfile->ipServer.address);
  SetDlgItemText(IDC_IPS_CODE, m_pProfile->ipServer.code);
  for (int line = 0; line < m_comboInterval.GetCount(); ++line)
    if (static_cast<int>(m_comboInterval.GetItemData(line)) == m_pProfile->ipServer.notifyInterval)
      m_comboInterval.SetCurSel(line);
  // CheckDlgButton sends no click notification, so the fields have to be matched to the check
  // here.
  OnUse();
}

void CPageIPServer::OnUse() {
  const BOOL use = IsDlgButtonChecked(IDC_IPS_USE) == BST_CHECKED;
  m_comboInterval.EnableWindow(use);
  GetDlgItem(IDC_IPS_ADDRESS)->EnableWindow(use);
  GetDlgItem(IDC_IPS_CODE)->EnableWindow(use);
}

void CPageIPServer::OnSave() {
  if (!m_pProfile) return;
  m_pProfile->useIPServer = IsDlgButtonChecked(IDC_IPS_USE) == BST_CHECKED ? 1 : 0;
  // With the check cleared the edits are not read, so text typed there is replaced by the
  // profile's at the next Show.
  if (m_pProfile->useIPServer) {
    GetDlgItemText(IDC_IPS_ADDRESS, m_pProfile->ipServer.address, sizeof m_pProfile->ipServer.address);
    GetDlgItemText(IDC_IPS_CODE, m_pProfile->ipServer.code, 20);
    const int line = m_comboInterval.GetCurSel();
    if (line != CB_ERR) m_pProfile->ipServer.notifyInterval = static_cast<int>(m_comboInterval.GetItemData(line));
  }
  CProfileStore().SaveIPServer(m_nIndex, m_pProfile->useIPServer, m_pProfile->ipServer);
}
