/*
 * Puts an About item in a window's system menu and runs the box when that command returns; without
 * a menu or a label text nothing is added.
 */
#include "viewer/main/about_box.h"

#include "viewer/main/lyskor_resources.h"

CAboutDlg::CAboutDlg() : CDialog(kAboutTemplate) {}

void AddAboutItem(CWnd& window) {
  CMenu* menu = window.GetSystemMenu(FALSE);
  if (!menu) return;
  char text[128] = {};
  LoadString(AfxGetInstanceHandle(), kStringAbout, text, sizeof text);
  if (!text[0]) return;
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kAboutCommand, text);
}

BOOL HandleAboutCommand(UINT nID) {
  // Windows uses the low four bits of a WM_SYSCOMMAND id itself, so they are masked off: 0x0013
  // still matches 0x0010.
  if ((nID & 0xFFF0) != kAboutCommand) return FALSE;
  CAboutDlg about;
  about.DoModal();
  return TRUE;
}
