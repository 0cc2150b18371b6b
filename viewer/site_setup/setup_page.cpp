/*
 * Registers the dialog templates, then creates the page from its own.
 */
#include "viewer/site_setup/setup_page.h"

#include "viewer/site_setup/site_setup_resources.h"

BOOL CSetupPage::Create(CWnd* parent) {
  RegisterSiteSetupResources();
  return CDialog::Create(m_nTemplate, parent);
}
