// CDlgSiteSetup: the configuration dialog of one site profile: a tree of
// pages on the left (connection, site list, folders, IP server, password),
// the page chosen on the right under a grey caption. Each page saves its
// own part with its own button; closing saves nothing. Opened with a
// negative index it edits only the viewer-wide default folders.
//
// The dialog owns the profile it loads (with the stored positions kept)
// and hands every page a pointer to it. A profile that does not load is
// told with text 1398 before anything can be saved over it. Delete (1014)
// asks text 1207, deletes the profile and ends with IDOK; the opener then
// reads IsProfileDeleted. Backup (4) runs the backup launch dialog with
// the opener's login; restore (5) asks text 1390, runs the restore launch
// dialog and then ends with IDOK. Modal, window thread.
#pragma once

#include <string>

#include "platform/mfc.h"
#include "viewer/profile/profile_records.h"
#include "viewer/site_setup/page_connection.h"
#include "viewer/site_setup/page_folders.h"
#include "viewer/site_setup/page_ip_server.h"
#include "viewer/site_setup/page_password.h"
#include "viewer/site_setup/page_site_list.h"

class CDlgSiteSetup : public CDialog {
 public:
  explicit CDlgSiteSetup(CWnd* parent = nullptr);
  ~CDlgSiteSetup() override;

  using CDialog::DoModal;
  // Runs the dialog on profile `index` (negative: the default folders).
  INT_PTR DoModal(int index);
  int IsProfileDeleted() const { return m_bProfileDeleted; }

  // The opener's login, handed on to the backup and restore dialogs.
  char m_szUser[256];
  char m_szPassword[256];

  // The pages, for the tests' reach.
  CPageConnection& ConnectionPage() { return m_pageConnection; }
  CWnd* CurrentPage() const { return m_pCurrentPage; }
  const CString& Caption() const { return m_strCaption; }
  CTreeCtrl& Tree() { return m_tree; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  void OnDeleteProfile();
  void OnBackup();
  void OnRestore();
  void OnOkButton();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage(DWORD_PTR item);
  // The page of a tree item (its item data); null for none.
  CSetupPage* PageOf(DWORD_PTR item);

  CString m_strCaption;
  CWnd* m_pCurrentPage;
  CPagePassword m_pagePassword;
  CPageSiteList m_pageSiteList;
  CPageConnection m_pageConnection;
  CPageFolders m_pageFolders;
  CPageIPServer m_pageIPServer;
  CImageList m_imageList;
  PROFILE_INFO m_profile;
  int m_nIndex;
  int m_bProfileDeleted;
  CTreeCtrl m_tree;
  CRect m_rectCaption;
  CRect m_rectPage;
};
