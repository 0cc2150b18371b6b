// CPageSiteList: the site setup page that lists the recorders (sites) of
// the profile and adds, edits (CDlgSiteProperty), deletes and reorders
// them; Save (button 1015) writes the whole list with
// CProfileStore::SaveSites.
//
// The list is the working copy: each line owns a heap copy of its
// SITE_INFO (the line's item data), freed when the line goes and when the
// page is destroyed. The profile's site array is replaced only by Save;
// positions and the single-site key refer to sites by key and are not
// touched. A new or edited key equal to another line's (compared byte for
// byte) is refused with text 1009 and the list stays as it was.
//
// A child of the site setup dialog: SetProfile before Create; Show(SW_SHOW)
// refills the list from the profile. Window thread only.
#pragma once

#include "platform/mfc.h"
#include "viewer/site_setup/setup_page.h"
#include "viewer/profile/profile_records.h"

class CPageSiteList : public CSetupPage {
 public:
  CPageSiteList();

  void Show(int nCmdShow) override;

  CListCtrl& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnNew();
  void OnDelete();
  void OnEdit();
  void OnSave();
  void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  void OnMove(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void Refill();
  void DeleteLines();
  // Appends (nItem = line count) or inserts a line owning `site`.
  int InsertLine(int nItem, SITE_INFO* site);
  void ShowLine(int nItem, const SITE_INFO& site);
  SITE_INFO* SiteOf(int nItem) const;
  int Selected() const;
  // TRUE when a line other than `except` holds `key`.
  BOOL KeyTaken(const char* key, int except) const;

  CListCtrl m_list;
};
