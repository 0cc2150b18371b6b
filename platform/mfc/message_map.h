// Message maps: the tables that route messages and commands to member
// functions.
//
// A class writes DECLARE_MESSAGE_MAP() in its body and, in one source file,
//
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_TIMER()
//     ON_BN_CLICKED(IDC_START, &CMyWnd::OnStart)
//   END_MESSAGE_MAP()
//
// Each entry names a message (or WM_COMMAND / WM_NOTIFY with a notification
// code and an id range), a tag that says how the message's parameters become
// the handler's arguments, and the handler as a member-function pointer.
// A lookup walks the class's own table first, then its base class's, so a
// derived map overrides its base and falls back to it; the first matching
// entry wins.
//
// Each ON_ macro checks the handler's signature at compile time by
// converting it to the exact member-function type the message calls for.
// The window-message macros (ON_WM_*) live in window_message_macros.h.
#pragma once

#include <bit>
#include <type_traits>

#include "platform/mfc/afx_types.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

using AFX_PMSG = void (CCmdTarget::*)();

namespace dvr::mfc {

// How a handler is called. Commands (OnCmdMsg) first, then window messages
// (CWnd::OnWndMsg), then messages a parent reflects to its child.
enum class MsgSig : UINT_PTR {
  kEnd = 0,
  kCmd,           // void ()
  kCmdBool,       // BOOL () -- FALSE passes the command on
  kCmdRange,      // void (UINT id)
  kCmdUI,         // void (CCmdUI*)
  kNotify,        // void (NMHDR*, LRESULT*)
  kNotifyBool,    // BOOL (NMHDR*, LRESULT*)
  kNotifyRange,   // void (UINT id, NMHDR*, LRESULT*)
  kNotifyEx,      // BOOL (UINT id, NMHDR*, LRESULT*)
  kWpLp,          // LRESULT (WPARAM, LPARAM)
  kThreadMsg,     // void (WPARAM, LPARAM), on a CWinThread
  kCreate,        // int (LPCREATESTRUCT)
  kVoid,          // void ()
  kSize,          // void (UINT type, int cx, int cy)
  kMove,          // void (int x, int y)
  kTimer,         // void (UINT_PTR id)
  kShowWindow,    // void (BOOL show, UINT status)
  kEnable,        // void (BOOL)
  kWndFromW,      // void (CWnd*), the window in wParam
  kWndFromL,      // void (CWnd*), the window in lParam
  kActivate,      // void (UINT state, CWnd* other, BOOL minimized)
  kCopyData,      // BOOL (CWnd*, COPYDATASTRUCT*)
  kKey,           // void (UINT char, UINT repeat, UINT flags)
  kMouse,         // void (UINT flags, CPoint)
  kMouseWheel,    // BOOL (UINT flags, short delta, CPoint)
  kSetCursor,     // BOOL (CWnd*, UINT hitTest, UINT message)
  kHitTest,       // LRESULT (CPoint)
  kEraseBkgnd,    // BOOL (CDC*)
  kCtlColor,      // HBRUSH (CDC*, CWnd*, UINT kind)
  kDrawItem,      // void (int id, LPDRAWITEMSTRUCT)
  kMeasureItem,   // void (int id, LPMEASUREITEMSTRUCT)
  kDeleteItem,    // void (int id, LPDELETEITEMSTRUCT)
  kCompareItem,   // int (int id, LPCOMPAREITEMSTRUCT)
  kScroll,        // void (UINT code, UINT pos, CScrollBar*)
  kUintVoid,      // UINT ()
  kSysCommand,    // void (UINT id, LPARAM)
  kWindowPos,     // void (WINDOWPOS*)
  kNcCalcSize,    // void (BOOL, NCCALCSIZE_PARAMS*)
  kCursorVoid,    // HCURSOR ()
  kDropFiles,     // void (HDROP)
  kContextMenu,   // void (CWnd*, CPoint)
  kInitMenuPopup, // void (CMenu*, UINT index, BOOL systemMenu)
  kReflectCtlColor,     // HBRUSH (CDC*, UINT kind)
  kReflectDrawItem,     // void (LPDRAWITEMSTRUCT)
  kReflectMeasureItem,  // void (LPMEASUREITEMSTRUCT)
  kReflectScroll,       // void (UINT code, UINT pos)
};

// Stores a handler of any class derived from CCmdTarget in the common
// pointer type: first as a member of CCmdTarget with its own signature (a
// checked conversion), then with its bits kept unchanged. The dispatcher
// restores exactly that type from the bits (HandlerAs, driven by the
// entry's MsgSig) before calling it on an object of the handler's class.
template <typename C, typename R, typename... A>
AFX_PMSG Handler(R (C::*handler)(A...)) {
  static_assert(std::is_base_of_v<CCmdTarget, C>, "message handlers are members of CCmdTarget classes");
  using Exact = R (CCmdTarget::*)(A...);
  static_assert(sizeof(Exact) == sizeof(AFX_PMSG));
  return std::bit_cast<AFX_PMSG>(static_cast<Exact>(handler));
}

template <typename R, typename... A>
R (CCmdTarget::*HandlerAs(AFX_PMSG stored))(A...) {
  return std::bit_cast<R (CCmdTarget::*)(A...)>(stored);
}

}  // namespace dvr::mfc

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // the message; WM_COMMAND / WM_NOTIFY (+ WM_REFLECT_BASE) for commands
  UINT nCode;      // notification code for commands; 0 for window messages
  UINT nID;        // first id of the range (0 for window messages)
  UINT nLastID;    // last id of the range
  dvr::mfc::MsgSig nSig;
  AFX_PMSG pfn;
  const UINT* pRegisteredMessage = nullptr;  // ON_REGISTERED_MESSAGE: where the number is kept
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<int>(0xFFFFFFFFu))

// What OnCmdMsg gets in pExtra for WM_NOTIFY.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when asked who would handle a command (without
// calling the handler).
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

#define DECLARE_MESSAGE_MAP()                            \
 protected:                                              \
  static const AFX_MSGMAP* GetThisMessageMap();          \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
    using ThisClass [[maybe_unused]] = theClass;                                     \
    using TheBaseClass = baseClass;                                                  \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                               \
  {0, 0, 0, 0, dvr::mfc::MsgSig::kEnd, nullptr, nullptr}};                              \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &messageMap;                                                                   \
  }

#define DVR_MSG_ENTRY(message, code, first, last, sig, type, fn) \
  {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
   dvr::mfc::MsgSig::sig, dvr::mfc::Handler(static_cast<type>(fn)), nullptr},

// --- any message ---
#define ON_MESSAGE(message, memberFxn) \
  DVR_MSG_ENTRY(message, 0, 0, 0, kWpLp, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                            \
  {0, 0, 0, 0, dvr::mfc::MsgSig::kWpLp,                                                              \
   dvr::mfc::Handler(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn)), &(messageVariable)},
#define ON_THREAD_MESSAGE(message, memberFxn) \
  DVR_MSG_ENTRY(message, 0, 0, 0, kThreadMsg, void (CWinThread::*)(WPARAM, LPARAM), memberFxn)
#define ON_REGISTERED_THREAD_MESSAGE(messageVariable, memberFxn)                                       \
  {0, 0, 0, 0, dvr::mfc::MsgSig::kThreadMsg,                                                           \
   dvr::mfc::Handler(static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(memberFxn)), &(messageVariable)},

// --- commands: WM_COMMAND from menus, accelerators and controls ---
#define ON_COMMAND(id, memberFxn) DVR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, kCmd, void (CCmdTarget::*)(), memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  DVR_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, kCmdRange, void (CCmdTarget::*)(UINT), memberFxn)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  DVR_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, kCmdUI, void (CCmdTarget::*)(CCmdUI*), memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  DVR_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, kCmdUI, void (CCmdTarget::*)(CCmdUI*), memberFxn)
#define ON_CONTROL(code, id, memberFxn) \
  DVR_MSG_ENTRY(WM_COMMAND, static_cast<WORD>(code), id, id, kCmd, void (CCmdTarget::*)(), memberFxn)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  DVR_MSG_ENTRY(WM_COMMAND, static_cast<WORD>(code), id, idLast, kCmdRange, void (CCmdTarget::*)(UINT), memberFxn)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// --- WM_NOTIFY ---
#define ON_NOTIFY(code, id, memberFxn) \
  DVR_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, kNotify, void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                       \
  DVR_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, kNotifyRange,                              \
                void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_EX(code, id, memberFxn) \
  DVR_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, kNotifyEx, BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                    \
  DVR_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, kNotifyEx,                                 \
                BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)

// --- reflected to the control that sent them (entries of the control's map) ---
#define ON_CONTROL_REFLECT(code, memberFxn) \
  DVR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, kCmd, void (CCmdTarget::*)(), memberFxn)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  DVR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, kCmdBool, BOOL (CCmdTarget::*)(), memberFxn)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                \
  DVR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, kNotify,      \
                void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                             \
  DVR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, kNotifyBool,  \
                BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)
