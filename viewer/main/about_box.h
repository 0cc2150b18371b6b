// The About item of a window's system menu and the About box it opens.
#pragma once

#include "platform/mfc.h"

inline constexpr UINT kAboutCommand = 0x0010;  // the system-menu command of the About item

// The About box (dialog 100): the program's name and version and OK.
class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};

// Appends a separator and the About item (program string 101) to the
// window's system menu.
void AddAboutItem(CWnd& window);

// For a window's WM_SYSCOMMAND: runs the About box for the About item and
// answers TRUE; FALSE for every other command, which the window handles.
BOOL HandleAboutCommand(UINT nID);
