// The one notification code with which the skinned controls and the
// schedule matrix tell their parents something happened (WM_NOTIFY, wParam
// the control id). Each control's header gives the record that follows
// the NMHDR.
#pragma once

#include "platform/mfc.h"
#include "platform/ui/core/notify.h"

namespace corvane::controls {

inline constexpr UINT kSkinNotifyCode = static_cast<UINT>(-552);

// Sends the bare notification (an NMHDR alone) from `from` (its window and
// id) to `owner`; nothing when either has no window.
inline void SendSkinNotify(CWnd* owner, CWnd* from) {
  if (!owner || !owner->GetSafeHwnd() || !from || !from->GetSafeHwnd()) return;
  NMHDR header{};
  header.hwndFrom = from->GetSafeHwnd();
  header.idFrom = static_cast<UINT_PTR>(from->GetDlgCtrlID());
  header.code = kSkinNotifyCode;
  owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

}  // namespace corvane::controls
