// CWnd: commands, notifications and their reflection to child controls;
// the handlers CWnd's own map routes (they reflect before the default).
#include "platform/mfc/handle_wrappers.h"
#include "platform/mfc/wnd.h"
#include "platform/mfc/wnd_map.h"

using dvr::mfc::HandlerAs;
using dvr::mfc::HwndOf;
using dvr::mfc::MsgSig;
using namespace dvr::mfc;

// Offers messages that controls send to their parent first to the control's own object, and only
// then to the parent. Commands and notifications arrive through OnCommand and OnNotify, the
// colour, owner-draw and scroll messages through the handlers in this map. Both ways lead through
// ReflectToChild to the control's OnChildNotify, which looks for a handler under the message
// number raised by WM_REFLECT_BASE. If the control declines, the parent's OnCmdMsg or Default()
// takes over. The map's handlers reflect the message held by CurrentMsg(), so they rely on it
// being the one they were called for.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_DELETEITEM()
  ON_WM_COMPAREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// FALSE, for a null handle, a window without a bound object or a control that declines, tells the
// caller to carry on with its own handling.
BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* wnd = child ? FindPermanent(child) : nullptr;
  if (!wnd) return FALSE;
  LRESULT ignored = 0;
  return wnd->OnChildNotify(message, wParam, lParam, pResult ? pResult : &ignored);
}

bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

// The low word of wParam is the id, the high word the control's code: 0x030003E9 from an edit
// control gives id 1001 and code 0x0300 (EN_CHANGE). A control that handles its own command keeps
// it from the parent's routing.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND control = HwndOf(lParam);
  if (control && ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  // Menus and accelerators (no control) send plain commands.
  int nCode = control ? HIWORD(wParam) : CN_COMMAND;
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, header};
  // WM_NOTIFY in the high word keeps notification codes apart from command codes. NM_CLICK (-2) is
  // cut to 0xFFFE and becomes 0x004EFFFE.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify,
                  nullptr);
}

// Runs on the control's object, not on the parent that received the message.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT ignored = 0;
  if (!pResult) pResult = &ignored;
  // CCmdTarget's lookup, not a class's wider routing: a reflected message
  // belongs to the control alone.
  switch (message) {
    case WM_COMMAND:
      // Reflected entries are looked up under id 0, as the control is handling its own message and
      // needs no id to tell it from others.
      return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)),
                                  nullptr, nullptr);
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (!header) return FALSE;
      AFX_NOTIFY notify{pResult, header};
      return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                                  nullptr);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Goes back through OnWndMsg with the raised number, so the control's map is searched and
      // the entry ends up in DispatchReflected.
      return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
      if (IsCtlColor(message)) return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
      return FALSE;
  }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  const CurrentMessage& msg = CurrentMsg();
  return ReflectToChild(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

// Writes *pResult without a check; OnWndMsg supplies a local result, so it isn't null on that
// path.
BOOL CWnd::DispatchReflected(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* pResult) {
  switch (e.nSig) {
    case MsgSig::kReflectCtlColor: {
      // Both offsets come off: a reflected WM_CTLCOLOREDIT gives kind 1, the same as for the
      // parent's handler.
      UINT kind = message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX;
      HBRUSH brush = (this->*HandlerAs<HBRUSH, CDC*, UINT>(e.pfn))(DcFromHandle(reinterpret_cast<HDC>(wParam)), kind);
      // No brush: the control leaves the colours to its parent.
      if (!brush) return FALSE;
      *pResult = reinterpret_cast<LRESULT>(brush);
      return TRUE;
    }
    case MsgSig::kReflectDrawItem:
      (this->*HandlerAs<void, LPDRAWITEMSTRUCT>(e.pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    case MsgSig::kReflectMeasureItem:
      (this->*HandlerAs<void, LPMEASUREITEMSTRUCT>(e.pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      *pResult = TRUE;
      return TRUE;
    case MsgSig::kReflectScroll:
      (this->*HandlerAs<void, UINT, UINT>(e.pfn))(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

// --- handlers of CWnd's own map ---

void CWnd::OnNcDestroy() {
  // The default procedure must run first, while the window is still bound; the cleanup unbinds it
  // and may end the object's life.
  Default();
  OnNcDestroyCleanup();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT result = 0;
  if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // For a menu item hwndItem holds a menu handle, not a window, so there is no control to reflect
  // to.
  if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
    // MEASUREITEMSTRUCT carries no window handle, so the control is found by its id.
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID));
    if (control && ReflectLastMsg(control)) return;
  }
  Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
  if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
  LRESULT result = 0;
  if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &result)) return static_cast<int>(result);
  return static_cast<int>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
  // lParam is null for the window's own scroll bar; ReflectToChild then refuses and the default
  // runs.
  if (ReflectLastMsg(HwndOf(CurrentMsg().lParam))) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
  if (ReflectLastMsg(HwndOf(CurrentMsg().lParam))) return;
  Default();
}
