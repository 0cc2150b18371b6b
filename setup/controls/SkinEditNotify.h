// The notification the skinned controls send their owner: WM_NOTIFY with
// a bare NMHDR whose code is -552.
#pragma once

#include "platform/mfc.h"

constexpr UINT kSkinControlNotify = static_cast<UINT>(-552);

// Sends the notification from `from` (its window and id) to `owner`;
// nothing when either has no window.
inline void SendSkinNotify(CWnd* owner, CWnd* from) {
  if (!owner || !owner->GetSafeHwnd() || !from || !from->GetSafeHwnd()) return;
  NMHDR header{};
  header.hwndFrom = from->GetSafeHwnd();
  header.idFrom = static_cast<UINT_PTR>(from->GetDlgCtrlID());
  header.code = kSkinControlNotify;
  owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}
