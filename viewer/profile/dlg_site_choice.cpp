#include "viewer/profile/dlg_site_choice.h"

#include "viewer/profile/login_ids.h"
#include "viewer/profile/login_resources.h"
#include "viewer/skin/skin_text.h"

BEGIN_MESSAGE_MAP(CDlgSiteChoice, CDialog)
  ON_LBN_DBLCLK(IDC_CHOICE_LIST, &CDlgSiteChoice::OnDblClk)
END_MESSAGE_MAP()

CDlgSiteChoice::CDlgSiteChoice(CWnd* parent) : CDialog(kSiteChoiceTemplate, parent) { RegisterLoginResources(); }

void CDlgSiteChoice::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHOICE_LIST, m_list);
}

BOOL CDlgSiteChoice::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(GetSkinText(kTextSiteChoiceCaption));
  SetSkinTexts(*this, {{IDOK, kTextOk}, {IDCANCEL, kTextCancel}});
  if (!m_pProfile || !m_pProfile->sites || m_pProfile->siteCount == 0) {
    AfxMessageBox(GetSkinText(kTextNoSites));
    // Ended from the loop: the modal run does not yet see an EndDialog
    // made while the dialog initialises.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  // Unsorted, so that a line number is a position in the site array.
  for (int i = 0; i < m_pProfile->siteCount; ++i) m_list.AddString(m_pProfile->sites[i].key);
  return TRUE;
}

void CDlgSiteChoice::OnDblClk() {
  const int line = m_list.GetCurSel();
  if (line < 0) return;
  m_nSelection = line;
  EndDialog(IDOK);
}

void CDlgSiteChoice::OnOK() {
  const int line = m_list.GetCurSel();
  if (m_list.GetCount() > 0 && line < 0) {
    AfxMessageBox(GetSkinText(kTextNoSiteChosen));
    return;
  }
  m_nSelection = line;
  EndDialog(IDOK);
}
