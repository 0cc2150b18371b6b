// CWnd: the window procedure of bound windows and the dispatch of window
// messages through message maps.
#include "platform/mfc/handle_wrappers.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd.h"
#include "platform/mfc/wnd_map.h"

using dvr::mfc::HandlerAs;
using dvr::mfc::HwndOf;
using dvr::mfc::MsgSig;
using namespace dvr::mfc;

namespace {

// Unbinds a window after its WM_NCDESTROY when its object did not (a
// derived OnNcDestroy that forgot the base, or a handler that threw).
class NcDestroyGuard {
 public:
  // For messages other than WM_NCDESTROY the handle stays null, and the destructor then does
  // nothing.
  NcDestroyGuard(HWND hwnd, UINT message) : hwnd_(message == WM_NCDESTROY ? hwnd : HWND()) {}
  // Runs once WindowProc has returned or thrown. The object is looked up again by handle instead
  // of being kept as a pointer, because the regular cleanup may already have unbound it and let it
  // go; in that case nothing is found and the cleanup isn't repeated.
  ~NcDestroyGuard() {
    if (!hwnd_) return;
    if (CWnd* wnd = FindPermanent(hwnd_); wnd && wnd->m_hWnd == hwnd_) wnd->OnNcDestroyCleanup();
  }
  NcDestroyGuard(const NcDestroyGuard&) = delete;
  NcDestroyGuard& operator=(const NcDestroyGuard&) = delete;

 private:
  HWND hwnd_;
};

// Coordinates are signed 16-bit halves, x low and y high, since a point left of or above the
// origin is negative. With lParam 0xFFF60014, x is 0x0014 = 20 and y is 0xFFF6 = -10; without the
// SHORT casts y would be 65526.
CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
}

// An owner-drawn item's message: the control's id in wParam, the item's
// structure in lParam; the answer is TRUE.
template <typename Item>
LRESULT CallItemHandler(CCmdTarget* target, const AFX_MSGMAP_ENTRY& e, WPARAM wParam, LPARAM lParam) {
  (target->*HandlerAs<void, int, Item>(e.pfn))(static_cast<int>(wParam), reinterpret_cast<Item>(lParam));
  return TRUE;
}

}  // namespace

// Entry point for messages of bound windows. The handle leads to its object, whose WindowProc asks
// OnWndMsg for a handler; OnWndMsg finds the map entry and DispatchWindowMessage unpacks the
// parameters for it. What nobody handles ends in DefWindowProc.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FindPermanent(hWnd);
  // A window with no bound object still has to answer, so the system's default handles its
  // messages.
  if (!wnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
  // Records the message for Default() and ReflectLastMsg(), which take no message parameters and
  // read it from CurrentMsg(). It is declared before the guard and so destroyed after it: a
  // cleanup run by the guard still sees this message.
  CurrentMessageScope current({hWnd, message, wParam, lParam});
  NcDestroyGuard guard(hWnd, message);
  return wnd->WindowProc(message, wParam, lParam);
}

// Reached from OnNcDestroy or, failing that, from NcDestroyGuard. The steps that need the handle
// come before Detach, and PostNcDestroy comes last because an override may delete the object:
// nothing may touch the members after it.
void CWnd::OnNcDestroyCleanup() {
  HWND hwnd = m_hWnd;
  // Only the window registered as the thread's main window ends the loop; destroying another
  // window leaves the thread running.
  if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
    // The main window closing ends its thread's message loop.
    thread->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // Done while m_hWnd is still set, ahead of Detach.
  if (m_pModal) EndModalOnDeath();
  // The window is going: let it use its old procedure to the end.
  if (m_pfnSuper && ::IsWindow(hwnd)) ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  // Cleared so that an object bound to another window later doesn't chain to this window's old
  // procedure.
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();
}

// An unhandled message takes its result from the default procedure, which replaces whatever
// OnWndMsg left in result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// A window that had its own procedure before it was bound keeps that behaviour through m_pfnSuper;
// without one the system's default answers.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, not the arguments of the calling handler: a handler that
// changes its parameters and then calls this doesn't change what the default procedure sees.
LRESULT CWnd::Default() {
  const CurrentMessage& msg = CurrentMsg();
  // Both fields empty means no message is being dispatched. A WM_NULL sent to a real window still
  // has its hwnd and goes through.
  if (!msg.message && !msg.hwnd) return 0;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Returns whether the message was handled; FALSE makes WindowProc run the default. Commands and
// notifications are routed by id and code, other messages by a lookup in the message map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  BOOL handled = FALSE;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam);
    result = handled ? 1 : 0;
  } else if (message == WM_NOTIFY) {
    handled = OnNotify(wParam, lParam, &result);
  } else {
    UINT key = message;
    // The control colour messages share a single map entry under WM_CTLCOLOR. Only the lookup key
    // is folded; the original message is still passed on, because the dispatcher works out the
    // kind of control from it.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) key = WM_CTLCOLOR;
    if (message >= WM_REFLECT_BASE + WM_CTLCOLORMSGBOX && message <= WM_REFLECT_BASE + WM_CTLCOLORSTATIC) {
      key = WM_REFLECT_BASE + WM_CTLCOLOR;
    }
    // Finding an entry isn't yet handling: the dispatcher returns FALSE for a signature it doesn't
    // know and for a reflected handler that declines.
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(key)) {
      handled = DispatchWindowMessage(*entry, message, wParam, lParam, &result);
    }
  }
  if (pResult) *pResult = result;
  return handled;
}

// nSig names the real type of the handler stored in e.pfn, and each case casts it back and unpacks
// the parameters to suit. The signature must match the handler's declaration, since a wrong cast
// calls it with the wrong arguments. Cases for void handlers leave *pResult alone, so the 0 set by
// OnWndMsg stands.
BOOL CWnd::DispatchWindowMessage(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult) {
  auto lo = [](std::uintptr_t v) { return static_cast<UINT>(LOWORD(v)); };
  auto hi = [](std::uintptr_t v) { return static_cast<UINT>(HIWORD(v)); };
  auto ul = static_cast<std::uintptr_t>(lParam);
  LRESULT& r = *pResult;
  switch (e.nSig) {
    case MsgSig::kWpLp:
      r = (this->*HandlerAs<LRESULT, WPARAM, LPARAM>(e.pfn))(wParam, lParam);
      return TRUE;
    // The int widens with its sign, so a handler's -1 stays -1, which makes the window's creation
    // fail.
    case MsgSig::kCreate:
      r = (this->*HandlerAs<int, LPCREATESTRUCT>(e.pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      return TRUE;
    case MsgSig::kVoid:
      (this->*HandlerAs<void>(e.pfn))();
      return TRUE;
    // Width and height are unsigned halves, unlike the position in kMove, which may be negative.
    case MsgSig::kSize:
      (this->*HandlerAs<void, UINT, int, int>(e.pfn))(static_cast<UINT>(wParam), static_cast<int>(lo(ul)),
                                                      static_cast<int>(hi(ul)));
      return TRUE;
    case MsgSig::kMove:
      (this->*HandlerAs<void, int, int>(e.pfn))(static_cast<SHORT>(lo(ul)), static_cast<SHORT>(hi(ul)));
      return TRUE;
    case MsgSig::kTimer:
      (this->*HandlerAs<void, UINT_PTR>(e.pfn))(static_cast<UINT_PTR>(wParam));
      return TRUE;
    case MsgSig::kShowWindow:
      (this->*HandlerAs<void, BOOL, UINT>(e.pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      return TRUE;
    case MsgSig::kEnable:
      (this->*HandlerAs<void, BOOL>(e.pfn))(static_cast<BOOL>(wParam));
      return TRUE;
    case MsgSig::kWndFromW:
      (this->*HandlerAs<void, CWnd*>(e.pfn))(FromHandle(HwndOf(wParam)));
      return TRUE;
    case MsgSig::kWndFromL:
      (this->*HandlerAs<void, CWnd*>(e.pfn))(FromHandle(HwndOf(lParam)));
      return TRUE;
    case MsgSig::kActivate:
      (this->*HandlerAs<void, UINT, CWnd*, BOOL>(e.pfn))(lo(wParam), FromHandle(HwndOf(lParam)),
                                                         static_cast<BOOL>(hi(wParam)));
      return TRUE;
    case MsgSig::kCopyData:
      r = (this->*HandlerAs<BOOL, CWnd*, COPYDATASTRUCT*>(e.pfn))(FromHandle(HwndOf(wParam)),
                                                                  reinterpret_cast<COPYDATASTRUCT*>(lParam));
      return TRUE;
    case MsgSig::kKey:
      (this->*HandlerAs<void, UINT, UINT, UINT>(e.pfn))(static_cast<UINT>(wParam), lo(ul), hi(ul));
      return TRUE;
    case MsgSig::kMouse:
      (this->*HandlerAs<void, UINT, CPoint>(e.pfn))(static_cast<UINT>(wParam), PointOf(lParam));
      return TRUE;
    // The wheel's distance is the signed high word of wParam: 0xFF88 becomes -120, one notch
    // towards the user.
    case MsgSig::kMouseWheel:
      r = (this->*HandlerAs<BOOL, UINT, short, CPoint>(e.pfn))(lo(wParam), static_cast<short>(hi(wParam)),
                                                               PointOf(lParam));
      return TRUE;
    case MsgSig::kSetCursor:
      r = (this->*HandlerAs<BOOL, CWnd*, UINT, UINT>(e.pfn))(FromHandle(HwndOf(wParam)), lo(ul), hi(ul));
      return TRUE;
    case MsgSig::kHitTest:
      r = (this->*HandlerAs<LRESULT, CPoint>(e.pfn))(PointOf(lParam));
      return TRUE;
    case MsgSig::kEraseBkgnd:
      r = (this->*HandlerAs<BOOL, CDC*>(e.pfn))(DcFromHandle(reinterpret_cast<HDC>(wParam)));
      return TRUE;
    case MsgSig::kCtlColor: {
      // The kind is the distance from the first colour message: WM_CTLCOLOREDIT (0x0133) minus
      // WM_CTLCOLORMSGBOX (0x0132) gives 1, CTLCOLOR_EDIT. A plain WM_CTLCOLOR lies outside that
      // range and would underflow, so it gets a fixed kind.
      UINT kind = message == WM_CTLCOLOR ? CTLCOLOR_MSGBOX : message - WM_CTLCOLORMSGBOX;
      HBRUSH brush = (this->*HandlerAs<HBRUSH, CDC*, CWnd*, UINT>(e.pfn))(
          DcFromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(HwndOf(lParam)), kind);
      r = reinterpret_cast<LRESULT>(brush);
      return TRUE;
    }
    case MsgSig::kDrawItem:
      r = CallItemHandler<LPDRAWITEMSTRUCT>(this, e, wParam, lParam);
      return TRUE;
    case MsgSig::kMeasureItem:
      r = CallItemHandler<LPMEASUREITEMSTRUCT>(this, e, wParam, lParam);
      return TRUE;
    case MsgSig::kDeleteItem:
      r = CallItemHandler<LPDELETEITEMSTRUCT>(this, e, wParam, lParam);
      return TRUE;
    case MsgSig::kCompareItem:
      r = (this->*HandlerAs<int, int, LPCOMPAREITEMSTRUCT>(e.pfn))(static_cast<int>(wParam),
                                                                   reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      return TRUE;
    case MsgSig::kScroll:
      // A scroll bar control's object is a CWnd until the control layer
      // exists; CScrollBar adds no data to it.
      (this->*HandlerAs<void, UINT, UINT, CScrollBar*>(e.pfn))(
          lo(wParam), hi(wParam), reinterpret_cast<CScrollBar*>(FromHandle(HwndOf(lParam))));
      return TRUE;
    case MsgSig::kUintVoid:
      r = (this->*HandlerAs<UINT>(e.pfn))();
      return TRUE;
    case MsgSig::kSysCommand:
      (this->*HandlerAs<void, UINT, LPARAM>(e.pfn))(static_cast<UINT>(wParam), lParam);
      return TRUE;
    case MsgSig::kWindowPos:
      (this->*HandlerAs<void, WINDOWPOS*>(e.pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      return TRUE;
    case MsgSig::kNcCalcSize:
      (this->*HandlerAs<void, BOOL, NCCALCSIZE_PARAMS*>(e.pfn))(static_cast<BOOL>(wParam),
                                                                reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      return TRUE;
    case MsgSig::kCursorVoid:
      r = reinterpret_cast<LRESULT>((this->*HandlerAs<HCURSOR>(e.pfn))());
      return TRUE;
    case MsgSig::kDropFiles:
      (this->*HandlerAs<void, HDROP>(e.pfn))(reinterpret_cast<HDROP>(wParam));
      return TRUE;
    case MsgSig::kContextMenu:
      (this->*HandlerAs<void, CWnd*, CPoint>(e.pfn))(FromHandle(HwndOf(wParam)), PointOf(lParam));
      return TRUE;
    case MsgSig::kInitMenuPopup:
      (this->*HandlerAs<void, CMenu*, UINT, BOOL>(e.pfn))(MenuFromHandle(reinterpret_cast<HMENU>(wParam)), lo(ul),
                                                          static_cast<BOOL>(hi(ul)));
      return TRUE;
    // Reflected signatures run on the control's own object, and a handler there may decline, which
    // the cases above can't express.
    case MsgSig::kReflectCtlColor:
    case MsgSig::kReflectDrawItem:
    case MsgSig::kReflectMeasureItem:
    case MsgSig::kReflectScroll:
      return DispatchReflected(e, message, wParam, lParam, pResult);
    // An unknown signature counts as unhandled, so the default procedure still gets the message.
    default:
      return FALSE;
  }
}
