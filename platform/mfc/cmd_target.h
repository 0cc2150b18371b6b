// CCmdTarget: an object with a message map that commands are routed to;
// CCmdUI: the record an ON_UPDATE_COMMAND_UI handler enables, checks or
// renames a command's user interface through.
//
// OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) looks the command up in the
// object's map chain and calls the handler. nCode carries the notification
// code in its low word and the message in its high word (0 stands for
// WM_COMMAND): CN_COMMAND for a plain command, CN_UPDATE_COMMAND_UI with a
// CCmdUI in pExtra, MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra.
// It returns TRUE when a handler took the command (an _EX handler decides
// by its result; a CCmdUI handler that calls ContinueRouting passes it on).
// With pHandlerInfo it only reports the handler, without calling it.
// Classes that route further (to a parent, a document, the application)
// override OnCmdMsg and call the base first.
#pragma once

#include "platform/mfc/message_map.h"
#include "platform/mfc/object.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;

  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry of the map chain for a window message (registered
  // messages included), or NULL. Command entries are not returned.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
  // The first entry for a command: message, notification code and an id
  // inside the entry's range.
  const AFX_MSGMAP_ENTRY* FindCommandEntry(UINT message, UINT code, UINT id) const;
  // Calls a command-kind handler (MsgSig::kCmd ... kNotifyEx); the routing
  // result as OnCmdMsg reports it.
  BOOL DispatchCommand(const AFX_MSGMAP_ENTRY& entry, UINT nID, void* pExtra);
};

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  // With m_pOther set (a control standing for the command) these act on
  // that window; otherwise they only record the request.
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  // From an update handler: let the next target in the route decide too.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks `target` to update this command; with bDisableIfNoHandler a command
  // nobody handles is disabled. TRUE when an update handler answered.
  BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // What the handlers asked for, also without a window to apply it to.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
};
