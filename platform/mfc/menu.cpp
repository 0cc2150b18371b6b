/*
 * Wraps menu handles in objects and forwards menu calls to the system functions of the same names.
 * Creating and loading both go through Attach, which marks the handle as owned; Detach and the
 * destructor act on that mark. Handles that come from elsewhere, such as submenus, get unowned
 * wrappers from a cache kept per thread.
 */
#include "platform/mfc/menu.h"

#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() {
  if (owns_ && m_hMenu) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  thread_local std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
  // One wrapper exists per handle and thread, so repeated calls return the same pointer. Callers
  // must not delete it.
  auto& slot = wrappers[hMenu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = hMenu;
  }
  return slot.get();
}

BOOL CMenu::Attach(HMENU hMenu) {
  // An object holds one menu at a time, so a second Attach is refused until Detach or DestroyMenu.
  // A null handle from a failed create or load fails the IsMenu test and gives FALSE.
  if (m_hMenu || !::IsMenu(hMenu)) return FALSE;
  m_hMenu = hMenu;
  owns_ = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = HMENU{};
  owns_ = false;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) { return Attach(::LoadMenu(HINSTANCE(), lpszResourceName)); }
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first clears the member and the ownership mark, so the destructor cannot destroy the
  // same handle again.
  BOOL ok = ::DestroyMenu(Detach());
  return ok;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
// Unlike DeleteMenu, this leaves the item's submenu alive, and the caller must then reuse or
// destroy it.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
// A failure is -1 from the system call and becomes 0xFFFFFFFF here, so check for it before looping
// up to the count.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The first call only measures. For "File" it gives 4, the buffer gets 5 bytes for the
  // terminator, and the second call copies. A length of 0 still leaves one zero byte, hence an
  // empty string.
  int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  int n = ::GetMenuString(m_hMenu, nIDItem, buffer.data(), length + 1, nFlags);
  rString = buffer.data();
  return n;
}
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // With TPM_RETURNCMD in nFlags the result is the chosen command's id, or 0 for none, rather than
  // a plain success value.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : HWND(), lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd ? pWnd->GetSafeHwnd() : HWND(), lptpm);
}
