/*
 * Keeps one modeless window that is created once, appears when its text is set and is hidden
 * again; before Create, SetText and Hide do nothing.
 */
#include "viewer/main/dlg_wait.h"

#include "viewer/main/main_window_ids.h"
#include "viewer/main/main_window_resources.h"

CDlgWait::CDlgWait() = default;

BOOL CDlgWait::Create(CWnd* parent) {
  RegisterMainWindowResources();
  return CDialog::Create(kWaitTemplate, parent);
}

void CDlgWait::SetText(const char* text) {
  if (!GetSafeHwnd()) return;
  SetDlgItemText(IDC_WAIT_TEXT, text ? text : "");
  if (!IsWindowVisible()) {
    ShowWindow(SW_SHOW);
    // Paints now, without waiting for the message loop, so the text shows even if the caller keeps
    // the thread busy.
    UpdateWindow();
  }
}

void CDlgWait::Hide() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}
