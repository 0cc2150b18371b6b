/*
 * Fills, places and hides the login's drop list, and reports a pick to its owner. Lines are known
 * by their item data, not their number, so the caller adds them with AddItem and gets the same
 * value back in the message.
 */
#include "viewer/profile/dlg_list_popup.h"

#include "viewer/profile/login_ids.h"
#include "viewer/profile/login_resources.h"

BEGIN_MESSAGE_MAP(CDlgListPopup, CDialog)
  ON_LBN_SELCHANGE(IDC_POPUP_LIST, &CDlgListPopup::OnPicked)
  ON_LBN_DBLCLK(IDC_POPUP_LIST, &CDlgListPopup::OnPicked)
END_MESSAGE_MAP()

CDlgListPopup::CDlgListPopup() = default;

BOOL CDlgListPopup::Create(CWnd* parent) {
  RegisterLoginResources();
  m_pOwner = parent;
  if (!CDialog::Create(kListPopupTemplate, parent)) return FALSE;
  UpdateData(FALSE);
  return TRUE;
}

void CDlgListPopup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_POPUP_LIST, m_list);
}

void CDlgListPopup::MoveTo(int x, int y, int width, int height) {
  CRect window;
  GetWindowRect(&window);
  if (width == 0) width = window.Width();
  if (height == 0) height = window.Height();
  MoveWindow(x, y, width, height, TRUE);
  CRect client;
  GetClientRect(&client);
  // List coordinates are relative to the popup's client area, so this is read only after the popup
  // has its new size.
  m_list.MoveWindow(&client, TRUE);
}

void CDlgListPopup::AddItem(const char* text, DWORD data) {
  const int line = m_list.AddString(text);
  // AddString returns a negative number on failure; otherwise it is the line's actual place, which
  // in a sorted list need not be the last.
  if (line >= 0) m_list.SetItemData(line, data);
}

void CDlgListPopup::Clear() { m_list.ResetContent(); }

// SetCurSel sends no LBN_SELCHANGE, so selecting from code does not run OnPicked.
void CDlgListPopup::SelectByData(DWORD data) {
  for (int line = 0; line < m_list.GetCount(); ++line) {
    if (m_list.GetItemData(line) == data) {
      m_list.SetCurSel(line);
      return;
    }
  }
  m_list.SetCurSel(0);
}

DWORD CDlgListPopup::GetSelectedData() const {
  const int line = m_list.GetCurSel();
  // A 0 can also be a line's own data, so it does not prove that nothing is selected.
  return line < 0 ? 0 : static_cast<DWORD>(m_list.GetItemData(line));
}

void CDlgListPopup::OnPicked() {
  if (m_list.GetCurSel() < 0) return;
  ShowWindow(SW_HIDE);
  // SendMessage returns only when the owner has handled the choice, so the popup is hidden first.
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->SendMessage(kMsgListPopupChosen, GetSelectedData(), 0);
}
