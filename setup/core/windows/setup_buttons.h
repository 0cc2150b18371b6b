// The buttons that the main setup frame and the launcher share, built from
// skin set 1: sections and modules 2002-2009 and 2011, exit 2010, the log
// viewer 2019 and the backup viewer 2020. Each exists only when the skin
// has its id; each is drawn from its normal and pressed images in the skin
// picture.
//
// Threads: the owner window's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/skin_ids.h"

class CSkinButton;

class CSetupButtons {
 public:
  CSetupButtons() = default;
  ~CSetupButtons() { Destroy(); }
  CSetupButtons(const CSetupButtons&) = delete;
  CSetupButtons& operator=(const CSetupButtons&) = delete;

  // Builds the buttons the skin defines as children of `parent`.
  void Create(CWnd* parent);
  // Deletes them, also while the parent window is being destroyed.
  void Destroy();
  // The button, or null when the skin has no such id.
  CSkinButton* Get(UINT nId) const;
  // Enables or disables the button when it exists.
  void Enable(UINT nId, BOOL bEnable) const;

 private:
  static constexpr UINT kFirst = kSectionButton1;
  static constexpr UINT kLast = kSectionButton7;
  CSkinButton* m_pRow[kLast - kFirst + 1] = {};
  CSkinButton* m_pLogViewer = nullptr;
  CSkinButton* m_pBackupViewer = nullptr;
};
