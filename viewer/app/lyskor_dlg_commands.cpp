// The main window's commands: its buttons (but the four panel buttons,
// lyskor_dlg_panels.cpp), the megapixel viewer and the starts of the
// sibling programs.
#include <cstdio>

#include "platform/kernel/debug_output.h"
#include "viewer/app/lyskor_dlg.h"
#include "viewer/app/main_window_ids.h"

// ---------------------------------------------------------------------------
// The megapixel viewer

void CLyskorDlg::OnMegaPixel() { m_sarrowener.Execute(); }

BOOL CLyskorDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct && pCopyDataStruct->dwData == kMegaPixelDataKind) {
    OutputDebugString("CLyskorDlg::OnCopyData() => Received MEGA PIXEL ID\n");
    return m_sarrowener.OnCopyData(pWnd, pCopyDataStruct);
  }
  OutputDebugString("CLyskorDlg::OnCopyData() => Received OTHER ID\n");
  return CDialog::OnCopyData(pWnd, pCopyDataStruct);
}
