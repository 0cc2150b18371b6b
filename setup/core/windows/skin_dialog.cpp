/*
 * Tests the trait bits fixed at construction in the message handlers, which then either apply the
 * shared handling or leave the message to CDialog.
 */
#include "setup/core/windows/skin_dialog.h"

#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/dialog_keys.h"

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nTemplate, CWnd* pParent, unsigned traits)
    : CDialog(nTemplate, pParent), m_nTraits(traits) {
  RegisterCorvaneDialogs();
}

// Calls the set directly: a virtual DestroyControls would no longer reach a derived override here.
CSkinDialog::~CSkinDialog() { m_Controls.DestroyAll(); }

void CSkinDialog::DestroyControls() { m_Controls.DestroyAll(); }

BOOL CSkinDialog::PreTranslateMessage(MSG* pMsg) {
  // TRUE marks the key as handled, so it is neither translated nor dispatched.
  if ((m_nTraits & kIgnoresEndKeys) && IsDialogEndKey(pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CSkinDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CSkinDialog::BeginModalState() { EnableWindow(FALSE); }

void CSkinDialog::EndModalState() { EnableWindow(TRUE); }

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
  if (m_nTraits & kPaintsWholeBody) return TRUE;
  return CDialog::OnEraseBkgnd(pDC);
}

void CSkinDialog::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_nTraits & kDragsByBody) {
    OnDragByBody(nFlags, point);
  } else {
    CDialog::OnLButtonDown(nFlags, point);
  }
}

void CSkinDialog::OnDragByBody(UINT nFlags, CPoint point) {
  // SendMessage returns only when the move loop has ended, so the base handler gets the press
  // afterwards.
  SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  CDialog::OnLButtonDown(nFlags, point);
}

void CSkinDialog::OnCloseButton() { OnCancel(); }
