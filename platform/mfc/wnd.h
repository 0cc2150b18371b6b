// CWnd: a C++ object bound to a window.
//
// Binding. A window is bound to at most one permanent CWnd, kept in a
// process-wide map from HWND to CWnd* (FromHandlePermanent looks it up from
// any thread). Create/CreateEx make the window and bind it before its first
// message (WM_NCCREATE): the object receives every message of the window
// through its message map. SubclassWindow binds an existing window and
// routes its messages through the map, unhandled ones to the procedure it
// had before; UnsubclassWindow undoes that. Attach only binds (messages do
// not pass through the object); Detach unbinds.
//
// FromHandle gives the permanent object when there is one, otherwise a
// temporary CWnd kept in the calling thread's own map until the thread's
// next idle time (CWinThread::OnIdle) or its end: do not keep the pointer.
//
// Routing. The window procedure of a bound window calls WindowProc, which
// calls OnWndMsg: WM_COMMAND goes to OnCommand, WM_NOTIFY to OnNotify
// (both reflect the message to the child control that sent it first, then
// route it through OnCmdMsg), every other message to the first matching
// entry of the map chain. What no entry takes goes to DefWindowProc: the
// procedure the window had before it was bound, else ::DefWindowProc.
// Default() does the same for the message being handled right now.
//
// Reflection. WM_COMMAND and WM_NOTIFY from a control, WM_CTLCOLOR*,
// WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM, WM_HSCROLL and
// WM_VSCROLL are offered to the control's own permanent CWnd first
// (OnChildNotify, whose default looks for
// *_REFLECT entries in the control's map). A control that takes it answers
// for the parent; a _EX reflect handler returning FALSE lets the parent
// handle the message as well.
//
// Lifetime. When a bound window dies, its last message WM_NCDESTROY unbinds
// the object and calls PostNcDestroy, where an object allocated with `new`
// for the window's lifetime may `delete this`. Destroying a CWnd object
// whose window is still alive destroys the window first; when that window
// is already being destroyed (a page deleting its controls in OnDestroy),
// the object lets go of it instead and its last messages go to the
// procedure it had before it was bound. An object must not be destroyed by
// one thread while its window handles a message on another.
//
// Threads. A window's messages run on the thread that created it; the
// wrappers below may be called from any thread (they forward to the window
// functions, which hand work to the owning thread where needed).
#pragma once

#include "platform/base/base.h"
#include "platform/mfc/cmd_target.h"
#include "platform/mfc/window_message_macros.h"
#include "platform/ui/ui.h"

// For the painting members: PAINTSTRUCT, RDW_* and the drawing classes.
#include "platform/ui/paint/paint.h"
// For the scroll members: SB_HORZ, SB_VERT.
#include "platform/ui/window/scroll_bar.h"
class CFont;
class CRgn;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  explicit CWnd(HWND hWnd);  // a bare wrapper, bound to nothing
  ~CWnd() override;

  HWND m_hWnd;

  // Stand-ins for HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST
  // in SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const;
  BOOL operator==(const CWnd& other) const { return other.m_hWnd == m_hWnd; }

  // --- binding ---
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Frees the calling thread's temporary objects.
  static void DeleteTempMap();
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // --- creation and destruction ---
  // A child window (WS_CHILD is added) with id nID.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  // A NULL class name uses a class of this library with no background and
  // the default procedure. PreCreateWindow may change the record first;
  // FALSE from it, or a window that could not be made, gives FALSE (and
  // PostNcDestroy when the object had been bound).
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow() {}
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual void PostNcDestroy() {}

  // --- messages ---
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being handled now.
  LRESULT Default();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers a message from a child to the child's permanent object; TRUE
  // when the child took it.
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
  // bOnlyPerm: only windows with a permanent object, called directly.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE) const;

  // --- modal loop (dialogs) ---
  // Pumps the thread's messages until EndModalLoop; returns its result, or
  // -1 when WM_QUIT came (it is posted again for the outer loop) or the
  // window died. MLF_* flags: no WM_ENTERIDLE to the parent, no
  // WM_KICKIDLE to the window, show the window at the first idle moment.
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // --- tree ---
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetTopLevelParent() const;
  // The window that receives this one's notifications: the one SetOwner
  // named, else the parent.
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  BOOL IsChild(const CWnd* pWnd) const;
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }

  // --- state ---
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Changes the style bits; with nFlags also calls SetWindowPos with them.
  // FALSE when nothing changed.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  CWnd* SetFocus();
  static CWnd* GetFocus();
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // --- geometry ---
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;

  // --- scroll bars and the system menu ---
  int GetScrollPos(int nBar) const;
  // The highest position the bar's thumb can reach (max - page + 1), never
  // below the minimum; 0 for a bad bar.
  int GetScrollLimit(int nBar) const;
  // The window's own copy of the system menu, as an object that does not
  // own it (CMenu::FromHandle); items added to it show whenever the system
  // menu opens. bRevert TRUE drops the copy and answers NULL.
  CMenu* GetSystemMenu(BOOL bRevert) const;

  // --- painting and fonts (wnd_paint.cpp) ---
  // DCs come as temporary CDC objects (do not keep them); give GetDC and
  // GetWindowDC ones back with ReleaseDC. Rectangles are client
  // coordinates; SetWindowRgn's region is in window coordinates and
  // belongs to the window afterwards.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  void EndPaint(LPPAINTSTRUCT lpPaint);
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void ValidateRgn(CRgn* pRgn);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
  int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
  int GetWindowRgn(HRGN hRgn) const;
  // WM_SETFONT / WM_GETFONT; GetFont answers NULL when the window has none.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  // --- end of painting and fonts ---

 protected:
  DECLARE_MESSAGE_MAP()

  // Handlers whose default is Default() unless said otherwise.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  // Unbinds the object and calls PostNcDestroy; a derived handler must
  // call it last.
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  // Reflects to the control first.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

 public:
  // Library state; m_nFlags carries WF_* bits.
  WNDPROC m_pfnSuper = nullptr;
  int m_nFlags = 0;
  int m_nModalResult = 0;
  HWND m_hWndOwner;

 private:
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  BOOL DispatchWindowMessage(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* pResult);
  BOOL DispatchReflected(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult);
  void EndModalOnDeath();

  struct ModalState;
  ModalState* m_pModal = nullptr;

 public:
  // The end of a window for its object: ends the thread's loop when it is
  // the main window, unbinds the object and calls PostNcDestroy. Run by
  // OnNcDestroy, or after WM_NCDESTROY when a derived handler did not.
  void OnNcDestroyCleanup();
};

#define WF_MODALLOOP 0x0001
#define WF_CONTINUEMODAL 0x0002

#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// The window procedure of every bound window.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// A class of this library: registered once per distinct style, cursor,
// background and icon; the name is valid for the life of the process.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);
