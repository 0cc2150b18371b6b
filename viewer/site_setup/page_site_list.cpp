/*
 * Edits the profile's sites on private copies. Each list line owns a SITE_INFO on the heap, held
 * as its item data, and adding, editing, deleting and moving touch only these. OnSave replaces the
 * profile's array with the lines in their current order, while showing the page again refills the
 * list from the profile and drops unsaved changes. Whatever removes a line must free its copy or
 * pass it on.
 */
#include "viewer/site_setup/page_site_list.h"

#include <cstring>

#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/dlg_site_property.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

// Grid lines, full-row select, flat scroll bars, info tips, underlined hot item.
constexpr DWORD kListStyles = 0x0D21;
constexpr DWORD kNewSitePorts[kSitePorts] = {3000, 3001, 8800, 3003, 3005, 4000, 3007};

CString MethodText(uint8_t method) {
  if (method == 0) return GetSkinText(kTextMethodLan);
  if (method == 1) return GetSkinText(kTextMethodDialUp);
  return GetSkinText(kTextMethodOther);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageSiteList, CSetupPage)
  ON_BN_CLICKED(IDC_SITES_NEW, &CPageSiteList::OnNew)
  ON_BN_CLICKED(IDC_SITES_DELETE, &CPageSiteList::OnDelete)
  ON_BN_CLICKED(IDC_SITES_EDIT, &CPageSiteList::OnEdit)
  ON_BN_CLICKED(IDC_SITES_SAVE, &CPageSiteList::OnSave)
  ON_NOTIFY(NM_DBLCLK, IDC_SITES_LIST, &CPageSiteList::OnDoubleClick)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SITES_SPIN, &CPageSiteList::OnMove)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageSiteList::CPageSiteList() : CSetupPage(kSiteListPageTemplate) {}



void CPageSiteList::Show(int nCmdShow) {
  ShowWindow(nCmdShow);
  if (nCmdShow == SW_SHOW) Refill();
}

BOOL CPageSiteList::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_SITES_LIST, this);
  m_list.SetExtendedStyle(kListStyles);
  m_list.SetBkColor(RGB(0, 0, 255));
  CRect client;
  m_list.GetClientRect(&client);
  const int w = client.Width();
  // The additions cancel out (5 + 20 - 25), so the columns fill the list: a width of 300 gives
  // 105, 120 and 75.
  m_list.InsertColumn(0, GetSkinText(kTextSite), LVCFMT_CENTER, w / 3 + 5);
  m_list.InsertColumn(1, GetSkinText(kTextSiteAddress), LVCFMT_CENTER, w / 3 + 20);
  m_list.InsertColumn(2, GetSkinText(kTextMethod), LVCFMT_CENTER, w / 3 - 25);
  SetSkinTexts(*this, {{IDC_SITES_NEW, kTextNew}, {IDC_SITES_DELETE, kTextDelete}, {IDC_SITES_SAVE, kTextSave}});
  return TRUE;
}

// The line keeps ownership of the result, and nItem must be an existing line.
SITE_INFO* CPageSiteList::SiteOf(int nItem) const { return reinterpret_cast<SITE_INFO*>(m_list.GetItemData(nItem)); }

int CPageSiteList::Selected() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CPageSiteList::ShowLine(int nItem, const SITE_INFO& site) {
  m_list.SetItemText(nItem, 0, site.key);
  m_list.SetItemText(nItem, 1, site.address);
  m_list.SetItemText(nItem, 2, MethodText(site.method));
}

// Takes over `site` even on failure, when it is deleted, so a caller must not use it after a
// negative result.
int CPageSiteList::InsertLine(int nItem, SITE_INFO* site) {
  const int line = m_list.InsertItem(nItem, site->key);
  if (line < 0) {
    delete site;
    return line;
  }
  m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(site));
  ShowLine(line, *site);
  return line;
}

void CPageSiteList::DeleteLines() {
  // The copies are freed first, because the pointers to them are lost with the items.
  for (int i = 0; i < m_list.GetItemCount(); ++i) delete SiteOf(i);
  m_list.DeleteAllItems();
}

void CPageSiteList::Refill() {
  DeleteLines();
  if (!m_pProfile || !m_pProfile->sites) return;
  for (int i = 0; i < m_pProfile->siteCount; ++i) InsertLine(m_list.GetItemCount(), new SITE_INFO(m_pProfile->sites[i]));
}

// `except` is the line being edited, so that a site may keep its own key; -1 leaves no line out.
BOOL CPageSiteList::KeyTaken(const char* key, int except) const {
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (i != except && std::strcmp(SiteOf(i)->key, key) == 0) return TRUE;
  return FALSE;
}

void CPageSiteList::OnNew() {
  // The site lives on the stack until the dialog is accepted and the key is free, so the early
  // returns have nothing to release.
  SITE_INFO site;
  std::memcpy(site.ports, kNewSitePorts, sizeof site.ports);
  CDlgSiteProperty dialog(this);
  dialog.SetSite(&site);
  if (dialog.DoModal() != IDOK) return;
  if (KeyTaken(site.key, -1)) {
    AfxMessageBox(GetSkinText(kTextDuplicateKey));
    return;
  }
  InsertLine(m_list.GetItemCount(), new SITE_INFO(site));
}

void CPageSiteList::OnEdit() {
  const int line = Selected();
  if (line < 0) return;
  // The dialog works on a copy, so Cancel or a duplicate key leaves the line unchanged.
  SITE_INFO site = *SiteOf(line);
  CDlgSiteProperty dialog(this);
  dialog.SetSite(&site);
  if (dialog.DoModal() != IDOK) return;
  if (KeyTaken(site.key, line)) {
    AfxMessageBox(GetSkinText(kTextDuplicateKey));
    return;
  }
  *SiteOf(line) = site;
  ShowLine(line, site);
}

void CPageSiteList::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  OnEdit();
  *pResult = 0;
}

void CPageSiteList::OnDelete() {
  const int line = Selected();
  if (line < 0) return;
  delete SiteOf(line);
  m_list.DeleteItem(line);
}

void CPageSiteList::OnMove(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 1;  // the spin keeps no position of its own
  const int line = Selected();
  if (line < 0) return;
  const bool up = reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta < 1;
  if ((up && line == 0) || (!up && line == m_list.GetItemCount() - 1)) return;
  // The pointer is fetched before the item goes and is not deleted, since InsertLine puts the same
  // copy back.
  SITE_INFO* site = SiteOf(line);
  m_list.DeleteItem(line);
  const int moved = InsertLine(up ? line - 1 : line + 1, site);
  // InsertLine has already deleted the site here.
  if (moved < 0) return;
  // The new item starts unselected; selecting it lets repeated clicks on the spin keep moving the
  // same site.
  m_list.SetItemState(moved, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetFocus();
  m_list.EnsureVisible(moved, FALSE);
}

void CPageSiteList::OnSave() {
  if (!m_pProfile) return;
  CProfileStore store;
  // The old array is released before the count and pointer that describe it are overwritten.
  store.FreeSites(*m_pProfile);
  const int count = m_list.GetItemCount();
  m_pProfile->siteCount = static_cast<uint16_t>(count);
  // An empty list is kept as a null pointer, which Refill takes as no sites.
  m_pProfile->sites = count > 0 ? new SITE_INFO[count]() : nullptr;
  // The array gets copies, so the lines still own theirs and editing can go on after the save.
  for (int i = 0; i < count; ++i) m_pProfile->sites[i] = *SiteOf(i);
  store.SaveSites(m_nIndex, m_pProfile->siteCount, m_pProfile->sites);
}

void CPageSiteList::OnDestroy() {
  // A parent receives WM_DESTROY before its child windows are destroyed, so the list can still be
  // asked for its pointers.
  DeleteLines();
  CDialog::OnDestroy();
}
