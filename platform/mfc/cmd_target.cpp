/*
 * Finds the handler for a message or command by walking the message maps from the object's own
 * class towards its bases. OnCmdMsg splits nCode into message and notification code,
 * FindCommandEntry picks the first entry that fits, and DispatchCommand calls it through the
 * function type that nSig stands for. Window messages go through FindMessageEntry instead, which
 * passes over command entries.
 */
#include "platform/mfc/cmd_target.h"

using dvr::mfc::HandlerAs;
using dvr::mfc::MsgSig;

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root map holds just the end marker, and its null base function ends the walk in
  // FindInChain.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, MsgSig::kEnd, nullptr, nullptr}};
  static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
  return &messageMap;
}

namespace {

bool IsCommandMessage(UINT message) {
  // Taking off the reflection offset makes reflected WM_COMMAND and WM_NOTIFY count as commands
  // too.
  UINT plain = message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE : message;
  return plain == WM_COMMAND || plain == WM_NOTIFY;
}

template <typename Match>
const AFX_MSGMAP_ENTRY* FindInChain(const AFX_MSGMAP* map, Match match) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // The arrays carry no length, so a map without a kEnd entry would be read past its end. A
    // derived class's entry hides a base entry for the same message.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != MsgSig::kEnd; ++e) {
      if (match(*e)) return e;
    }
  }
  return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  return FindInChain(GetMessageMap(), [message](const AFX_MSGMAP_ENTRY& e) {
    // The entry points to a variable because the number is known only at run time; 0 means not
    // registered and must not match.
    if (e.pRegisteredMessage) return *e.pRegisteredMessage != 0 && *e.pRegisteredMessage == message;
    return e.nMessage == message && !IsCommandMessage(e.nMessage);
  });
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCommandEntry(UINT message, UINT code, UINT id) const {
  return FindInChain(GetMessageMap(), [=](const AFX_MSGMAP_ENTRY& e) {
    return !e.pRegisteredMessage && e.nMessage == message && e.nCode == code && e.nID <= id && id <= e.nLastID;
  });
}

BOOL CCmdTarget::DispatchCommand(const AFX_MSGMAP_ENTRY& entry, UINT nID, void* pExtra) {
  auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
  switch (entry.nSig) {
    case MsgSig::kCmd:
      (this->*HandlerAs<void>(entry.pfn))();
      return TRUE;
    case MsgSig::kCmdBool:
      return (this->*HandlerAs<BOOL>(entry.pfn))();
    case MsgSig::kCmdRange:
      (this->*HandlerAs<void, UINT>(entry.pfn))(nID);
      return TRUE;
    case MsgSig::kCmdUI: {
      auto* ui = static_cast<CCmdUI*>(pExtra);
      // Cleared first, so that only a ContinueRouting call made by this handler turns the result
      // into FALSE.
      ui->m_bContinueRouting = FALSE;
      (this->*HandlerAs<void, CCmdUI*>(entry.pfn))(ui);
      return !ui->m_bContinueRouting;
    }
    case MsgSig::kNotify:
      (this->*HandlerAs<void, NMHDR*, LRESULT*>(entry.pfn))(notify->pNMHDR, notify->pResult);
      return TRUE;
    case MsgSig::kNotifyBool:
      return (this->*HandlerAs<BOOL, NMHDR*, LRESULT*>(entry.pfn))(notify->pNMHDR, notify->pResult);
    case MsgSig::kNotifyRange:
      (this->*HandlerAs<void, UINT, NMHDR*, LRESULT*>(entry.pfn))(nID, notify->pNMHDR, notify->pResult);
      return TRUE;
    case MsgSig::kNotifyEx:
      return (this->*HandlerAs<BOOL, UINT, NMHDR*, LRESULT*>(entry.pfn))(nID, notify->pNMHDR, notify->pResult);
    default:
      return FALSE;
  }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  // The update code is taken whole. Other codes are split: MAKELONG(5, WM_NOTIFY) gives message
  // WM_NOTIFY and code 5.
  if (nCode != CN_UPDATE_COMMAND_UI) {
    if (HIWORD(code) != 0) message = HIWORD(code);
    code = LOWORD(code);
  }
  const AFX_MSGMAP_ENTRY* entry = FindCommandEntry(message, code, nID);
  if (!entry) return FALSE;
  // A notification handler needs its record; without one there is nothing
  // to hand it, so the command is not taken.
  bool notification = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = entry->pfn;
    return TRUE;
  }
  if ((notification || entry->nSig == MsgSig::kCmdUI) && !pExtra) return FALSE;
  return DispatchCommand(*entry, nID, pExtra);
}
