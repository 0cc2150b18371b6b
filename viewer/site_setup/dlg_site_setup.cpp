/*
 * Runs a modal dialog in which a tree on the left picks one of five pages, all sharing the one
 * loaded profile. DoModal notes the index, OnInitDialog loads the profile, creates the pages and
 * fills the tree, and from then on each selection goes through OnSelChanged to ShowPage, which
 * swaps the pages and the caption that OnPaint draws. The tree item's data is the link between
 * tree, page and caption. The site list is freed when the window is destroyed and once more in the
 * destructor.
 */
#include "viewer/site_setup/dlg_site_setup.h"

#include <cstring>
#include <iterator>

#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/dlg_backup_file.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_resources.h"
#include "viewer/skin/skin_text.h"

namespace {

// Stored as tree item data and used by PageOf as an array index, so the values must run from 0
// without gaps in the order of its array.
enum PageItem : DWORD_PTR { kConnection = 0, kSiteList = 1, kFolders = 2, kIPServer = 3, kPassword = 4 };

struct TreeItem {
  unsigned text;
  PageItem page;
};
// In the tree's order.
constexpr TreeItem kItems[] = {{kTextConnectionItem, kConnection},
                               {kTextSiteListItem, kSiteList},
                               {kTextFoldersItem, kFolders},
                               {kTextIPServerItem, kIPServer},
                               {kTextPasswordItem, kPassword}};

unsigned CaptionOf(DWORD_PTR page) {
  for (const TreeItem& item : kItems)
    if (item.page == page) return item.text;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSiteSetup, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_NOTIFY(TVN_SELCHANGED, IDC_SETUP_TREE, &CDlgSiteSetup::OnSelChanged)
  ON_BN_CLICKED(IDC_SETUP_DELETE, &CDlgSiteSetup::OnDeleteProfile)
  ON_BN_CLICKED(IDC_SETUP_BACKUP, &CDlgSiteSetup::OnBackup)
  ON_BN_CLICKED(IDC_SETUP_RESTORE, &CDlgSiteSetup::OnRestore)
  ON_BN_CLICKED(IDC_SETUP_OK, &CDlgSiteSetup::OnOkButton)
END_MESSAGE_MAP()

CDlgSiteSetup::CDlgSiteSetup(CWnd* parent)
    : CDialog(kSiteSetupTemplate, parent),
      m_szUser(),
      m_szPassword(),
      m_pCurrentPage(nullptr),
      m_nIndex(-1),
      m_bProfileDeleted(0) {
  RegisterSiteSetupResources();
}

// After a normal run OnDestroy has already called FreeSites, so it has to accept a profile whose
// sites are gone.
CDlgSiteSetup::~CDlgSiteSetup() { CProfileStore().FreeSites(m_profile); }

INT_PTR CDlgSiteSetup::DoModal(int index) {
  m_nIndex = index;
  return CDialog::DoModal();
}

BOOL CDlgSiteSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(IDC_SETUP_TREE, this);
  GetDlgItem(IDC_SETUP_CAPTION)->GetWindowRect(&m_rectCaption);
  ScreenToClient(&m_rectCaption);
  GetDlgItem(IDC_SETUP_PAGE_AREA)->GetWindowRect(&m_rectPage);
  ScreenToClient(&m_rectPage);
  // The two statics only mark where the caption and the pages go.
  GetDlgItem(IDC_SETUP_CAPTION)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_SETUP_PAGE_AREA)->ShowWindow(SW_HIDE);

  BOOL loaded = TRUE;
  if (m_nIndex >= 0)
    loaded = CProfileStore().LoadProfile(m_nIndex, m_profile, TRUE);
  else
    CProfileStore().LoadDefaultGeneral(m_profile.general);  // what the folders page edits then

  CSetupPage* const pages[] = {&m_pagePassword, &m_pageSiteList, &m_pageConnection, &m_pageFolders, &m_pageIPServer};
  // Every page gets the profile before any is created, because Create runs a page's OnInitDialog,
  // and the connection page reads the profile there.
  for (CSetupPage* page : pages) page->SetProfile(m_nIndex, &m_profile);
  for (CSetupPage* page : pages) page->Create(this);
  for (CSetupPage* page : pages) page->MoveWindow(&m_rectPage);

  if (m_imageList.Create(kSiteSetupTreeBitmap, 16, 0, RGB(255, 255, 255))) m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);

  HTREEITEM select = nullptr;
  if (m_nIndex < 0) {
    select = m_tree.InsertItem(GetSkinText(kTextFoldersItem), 0, 1);
    m_tree.SetItemData(select, kFolders);
    GetDlgItem(IDC_SETUP_DELETE)->EnableWindow(FALSE);
  } else {
    // With no sites there is nothing for the connection page to list, so the site list comes
    // first.
    const PageItem first = m_profile.siteCount > 0 ? kConnection : kSiteList;
    for (const TreeItem& item : kItems) {
      HTREEITEM inserted = m_tree.InsertItem(GetSkinText(item.text), 0, 1);
      m_tree.SetItemData(inserted, item.page);
      if (item.page == first) select = inserted;
    }
  }
  SetSkinTexts(*this, {{IDC_SETUP_DELETE, kTextDeleteProfile}, {IDC_SETUP_OK, kTextOkButton}, {IDCANCEL, kTextClose}});
  SetWindowText(GetSkinText(kTextSetupTitle));
  m_tree.SelectItem(select);
  // Shows the page even if SelectItem sent no notification; after one, ShowPage merely hides and
  // shows the same page again.
  ShowPage(m_tree.GetItemData(select));
  // Saving a page over a profile that did not load would write empty
  // settings (an empty site list) over the stored ones: the operator is told.
  if (!loaded) AfxMessageBox(GetSkinText(kTextLoadFailed));
  return TRUE;
}

CSetupPage* CDlgSiteSetup::PageOf(DWORD_PTR item) {
  CSetupPage* const pages[] = {&m_pageConnection, &m_pageSiteList, &m_pageFolders, &m_pageIPServer, &m_pagePassword};
  static_assert(sizeof pages / sizeof *pages == std::size(kItems), "a page for every tree item, in PageItem order");
  // DWORD_PTR is unsigned, so one comparison covers every value outside the array.
  return item < std::size(pages) ? pages[item] : nullptr;
}

void CDlgSiteSetup::ShowPage(DWORD_PTR item) {
  if (m_pCurrentPage) m_pCurrentPage->ShowWindow(SW_HIDE);
  m_pCurrentPage = nullptr;
  CSetupPage* const page = PageOf(item);
  // An unknown item leaves no page shown and the old caption in place.
  if (!page) return;
  // Show and not ShowWindow: it is what lets the connection page reload its sites and positions.
  page->Show(SW_SHOW);
  m_pCurrentPage = page;
  m_strCaption = GetSkinText(CaptionOf(item));
  InvalidateRect(&m_rectCaption);
}

void CDlgSiteSetup::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  // lParam is the value given to SetItemData in OnInitDialog.
  ShowPage(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.lParam);
  *pResult = 0;
}

void CDlgSiteSetup::OnPaint() {
  CPaintDC dc(this);
  dc.FillSolidRect(&m_rectCaption, RGB(129, 129, 129));
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc.SetTextColor(RGB(255, 255, 255));
  CRect text = m_rectCaption;
  text.left += 4;
  dc.DrawText(m_strCaption, &text, DT_SINGLELINE | DT_VCENTER);
  dc.SetTextColor(oldColour);
  dc.SetBkMode(oldMode);
}

void CDlgSiteSetup::OnDeleteProfile() {
  if (AfxMessageBox(GetSkinText(kTextDeleteQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CProfileStore().DeleteProfile(m_nIndex);
  m_bProfileDeleted = 1;
  EndDialog(IDOK);
}

void CDlgSiteSetup::OnDestroy() {
  CDialog::OnDestroy();
  CProfileStore().FreeSites(m_profile);
}

void CDlgSiteSetup::OnBackup() {
  CDlgBackupFile backup(this);
  // Whole buffers are copied, so the fields of the backup dialog must be at least as large, 256
  // bytes each.
  std::memcpy(backup.m_szUser, m_szUser, sizeof m_szUser);
  std::memcpy(backup.m_szPassword, m_szPassword, sizeof m_szPassword);
  backup.DoModal();
}

void CDlgSiteSetup::OnRestore() {
  if (AfxMessageBox(GetSkinText(kTextRestoreQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CDlgRestoreFile restore(this);
  std::memcpy(restore.m_szUser, m_szUser, sizeof m_szUser);
  std::memcpy(restore.m_szPassword, m_szPassword, sizeof m_szPassword);
  restore.DoModal();
  // Ends whatever the restore dialog returned, so no page can then save the profile loaded before
  // it.
  EndDialog(IDOK);
}

void CDlgSiteSetup::OnOkButton() { EndDialog(IDOK); }
