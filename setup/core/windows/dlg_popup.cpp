#include "setup/core/windows/dlg_popup.h"

#include "setup/core/windows/corvane_dialogs.h"

CDlgPopup::CDlgPopup(CWnd* pParent) : CDialog(kPopupTemplate, pParent) { RegisterCorvaneDialogs(); }

CDlgPopup::~CDlgPopup() { m_Controls.DestroyAll(); }

void CDlgPopup::DestroyControls() { m_Controls.DestroyAll(); }

void CDlgPopup::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDlgPopup::BeginModalState() { EnableWindow(FALSE); }

void CDlgPopup::EndModalState() { EnableWindow(TRUE); }

void CDlgPopup::OnDragByBody(UINT nFlags, CPoint point) {
  // A press on the body moves the borderless dialog as a caption would.
  SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPopup::OnCloseButton() { OnCancel(); }

