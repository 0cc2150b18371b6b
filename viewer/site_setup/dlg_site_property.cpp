/*
 * Edits one site through a pointer the caller sets with SetSite before DoModal. OnInitDialog
 * copies the site into the controls, and OnOK copies them back once the user name passes its
 * check. The ports and dial-up buttons open further dialogs that write straight to the same site,
 * so cancelling this dialog does not undo what they took. SelectedMethod reads the method from the
 * item data of the combo line, and OnMethodChange uses it to switch the dial-up button.
 */
#include "viewer/site_setup/dlg_site_property.h"

#include <cstring>

#include "viewer/site_setup/dlg_dial_up.h"
#include "viewer/site_setup/dlg_site_ports.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_resources.h"
#include "viewer/skin/skin_text.h"

namespace {

constexpr int kMethodDialUp = 1;

// A text edit and the most characters it takes, without the terminator; the site's field must hold
// limit + 1.
struct FieldEdit {
  int id;
  int limit;
};
constexpr FieldEdit kKeyEdit{IDC_PROP_KEY, 19};
constexpr FieldEdit kAddressEdit{IDC_PROP_ADDRESS, 49};
constexpr FieldEdit kUserEdit{IDC_PROP_USER, 19};
constexpr FieldEdit kPasswordEdit{IDC_PROP_PASSWORD, 19};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSiteProperty, CDialog)
  ON_CBN_SELCHANGE(IDC_PROP_METHOD, &CDlgSiteProperty::OnMethodChange)
  ON_BN_CLICKED(IDC_PROP_PORTS, &CDlgSiteProperty::OnPorts)
  ON_BN_CLICKED(IDC_PROP_DIALUP, &CDlgSiteProperty::OnDialUp)
END_MESSAGE_MAP()

CDlgSiteProperty::CDlgSiteProperty(CWnd* parent) : CDialog(kSitePropertyTemplate, parent), m_pSite(nullptr) {
  RegisterSiteSetupResources();
}

BOOL CDlgSiteProperty::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnDialUp.SubclassDlgItem(IDC_PROP_DIALUP, this);
  m_comboMethod.SubclassDlgItem(IDC_PROP_METHOD, this);
  SetSkinTexts(*this, {{IDC_PROP_KEY_LABEL, kTextSite},         {IDC_PROP_METHOD_LABEL, kTextMethod},
                       {IDC_PROP_ADDRESS_LABEL, kTextAddressLabel}, {IDC_PROP_LOGIN_LABEL, kTextLogin},
                       {IDC_PROP_USER_LABEL, kTextUserLabel},    {IDC_PROP_PASSWORD_LABEL, kTextPasswordLabel},
                       {IDC_PROP_PORTS, kTextSetting},           {IDC_PROP_DIALUP, kTextSetting},
                       {IDOK, kTextOk},                          {IDCANCEL, kTextCancel}});
  // The data goes to the line AddString returns, so a line is known by its method value and not by
  // its place.
  m_comboMethod.SetItemData(m_comboMethod.AddString(GetSkinText(kTextMethodLan)), 0);
  m_comboMethod.SetItemData(m_comboMethod.AddString(GetSkinText(kTextMethodOther)), 2);
  m_comboMethod.SetCurSel(0);
  for (const FieldEdit& edit : {kKeyEdit, kAddressEdit, kUserEdit, kPasswordEdit})
    SendDlgItemMessage(edit.id, EM_LIMITTEXT, edit.limit, 0);
  if (m_pSite) {
    SetDlgItemText(IDC_PROP_KEY, m_pSite->key);
    SetDlgItemText(IDC_PROP_ADDRESS, m_pSite->address);
    SetDlgItemText(IDC_PROP_USER, m_pSite->user);
    SetDlgItemText(IDC_PROP_PASSWORD, m_pSite->password);
    for (int line = 0; line < m_comboMethod.GetCount(); ++line)
      if (m_comboMethod.GetItemData(line) == m_pSite->method) m_comboMethod.SetCurSel(line);
  }
  // SetCurSel sends no CBN_SELCHANGE, so the button's state is set here by hand.
  OnMethodChange();
  return TRUE;
}

int CDlgSiteProperty::SelectedMethod() const {
  const int line = m_comboMethod.GetCurSel();
  return line == CB_ERR ? -1 : static_cast<int>(m_comboMethod.GetItemData(line));
}

void CDlgSiteProperty::OnMethodChange() { m_btnDialUp.EnableWindow(SelectedMethod() == kMethodDialUp); }

void CDlgSiteProperty::OnPorts() {
  if (!m_pSite) return;
  CDlgSitePorts ports(this);
  ports.SetPorts(m_pSite->ports, kSitePorts);
  ports.DoModal();
}

void CDlgSiteProperty::OnDialUp() {
  if (!m_pSite || SelectedMethod() != kMethodDialUp) return;
  CDlgDialUp dialUp(this);
  dialUp.SetLogin(m_pSite->rasUser, sizeof m_pSite->rasUser, m_pSite->rasPassword, sizeof m_pSite->rasPassword);
  dialUp.DoModal();
}

void CDlgSiteProperty::OnOK() {
  CString user;
  GetDlgItemText(IDC_PROP_USER, user);
  // Checked before anything is copied, so a refused OK leaves the site's key, address, login and
  // method unchanged.
  if (user.Find(',') >= 0) {
    AfxMessageBox(GetSkinText(kTextCommaInUser));
    return;
  }
  if (m_pSite) {
    // limit + 1 counts the terminator: 19 characters of key need a size of 20.
    GetDlgItemText(IDC_PROP_KEY, m_pSite->key, kKeyEdit.limit + 1);
    GetDlgItemText(IDC_PROP_ADDRESS, m_pSite->address, kAddressEdit.limit + 1);
    GetDlgItemText(IDC_PROP_USER, m_pSite->user, kUserEdit.limit + 1);
    GetDlgItemText(IDC_PROP_PASSWORD, m_pSite->password, kPasswordEdit.limit + 1);
    const int method = SelectedMethod();
    // With no line selected SelectedMethod gives -1, which is stored as method 0.
    m_pSite->method = static_cast<uint8_t>(method < 0 ? 0 : method);
  }
  EndDialog(IDOK);
}
