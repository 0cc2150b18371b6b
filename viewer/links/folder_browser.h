// CFolderBrowser: the shell's folder chooser for one folder. It opens on
// the start folder when one is given and shows the path of the folder
// selected as its status text. Modal, window thread.
#pragma once

#include <string>

#include "platform/mfc.h"

class CFolderBrowser {
 public:
  // `root` would limit the choice to a folder tree; the chooser here has
  // no tree to limit, so it is kept and not used.
  CFolderBrowser(const char* title, const char* root, const char* start, CWnd* owner);

  // 1 when a folder was chosen.
  int DoModal();
  CString GetPath() const { return m_strPath; }

 private:
  static int CALLBACK Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

  std::string m_strTitle;
  std::string m_strRoot;
  std::string m_strStart;
  CWnd* m_pOwner;
  CString m_strPath;
};
