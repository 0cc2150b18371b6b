/*
 * Shows five of a site's seven ports and, on OK, writes them back into the caller's array through
 * the table kEdits. SetPorts has to come before DoModal; the array is not copied, and Cancel
 * leaves it as it was.
 */
#include "viewer/site_setup/dlg_site_ports.h"

#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_resources.h"
#include "viewer/skin/skin_text.h"

namespace {

// The edits in their order on the dialog and the port (0-based) each holds.
struct PortEdit {
  int id;
  int port;
};
constexpr PortEdit kEdits[] = {
    {IDC_PORTS_PORT1, 0}, {IDC_PORTS_PORT2, 1}, {IDC_PORTS_PORT4, 3}, {IDC_PORTS_PORT3, 2}, {IDC_PORTS_PORT7, 6}};

}  // namespace

CDlgSitePorts::CDlgSitePorts(CWnd* parent) : CDialog(kSitePortsTemplate, parent), m_pPorts(nullptr), m_nCount(0) {
  RegisterSiteSetupResources();
}

void CDlgSitePorts::SetPorts(DWORD* ports, int count) {
  m_pPorts = ports;
  m_nCount = count;
}

BOOL CDlgSitePorts::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < std::size(kEdits); ++i) {
    // Each label stands just before its edit.
    SetDlgItemText(kEdits[i].id - 1, GetSkinText(kTextPort1 + static_cast<unsigned>(i)));
    // Signed both ways: 0xFFFFFFFF shows as -1, and OnOK reads -1 back as the same bits.
    if (HasPorts()) SetDlgItemInt(kEdits[i].id, m_pPorts[kEdits[i].port], TRUE);
  }
  SetSkinTexts(*this, {{IDOK, kTextOk}, {IDCANCEL, kTextCancel}});
  return TRUE;
}

void CDlgSitePorts::OnOK() {
  // GetDlgItemInt gives 0 for an empty or unreadable edit, so that port becomes 0.
  if (HasPorts())
    for (const PortEdit& edit : kEdits) m_pPorts[edit.port] = GetDlgItemInt(edit.id, nullptr, TRUE);
  EndDialog(IDOK);
}
