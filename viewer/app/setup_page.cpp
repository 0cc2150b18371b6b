/*
 * Registers the site setup templates before CDialog::Create looks up the page's m_nTemplate.
 */
#include "viewer/app/setup_page.h"

#include "viewer/app/site_setup_resources.h"

BOOL CSetupPage::Create(CWnd* parent) {
  RegisterSiteSetupResources();
  return CDialog::Create(m_nTemplate, parent);
}
