/*
 * Lets a popup be moved by its body: a press sends a move request to the popup's own window, where
 * WindowProc runs it and answers 0; other messages go on to CDialog.
 */
#include "setup/core/dlg_popup.h"

#include "setup/core/corvane_dialogs.h"
#include "setup/core/dlg_drag.h"

CDlgPopup::CDlgPopup(CWnd* pParent) : CDialog(kPopupTemplate, pParent) { RegisterCorvaneDialogs(); }

CDlgPopup::~CDlgPopup() = default;

void CDlgPopup::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDlgPopup::BeginModalState() { EnableWindow(FALSE); }

void CDlgPopup::EndModalState() { EnableWindow(TRUE); }

void CDlgPopup::OnDragByBody(UINT nFlags, CPoint point) {
  // SendMessage returns only after WindowProc has handled the request, so CDialog gets the press
  // last.
  corvane::RequestBodyDrag(*this, point);
  CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPopup::OnCloseButton() { OnCancel(); }

LRESULT CDlgPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (corvane::RunMoveRequest(*this, message, wParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}
