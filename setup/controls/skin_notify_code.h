// The one notification code with which the skinned controls and the
// schedule matrix tell their parents something happened (WM_NOTIFY, wParam
// the control id). Each control's header gives the record that follows
// the NMHDR.
#pragma once

#include "platform/ui/notify.h"

namespace corvane::controls {

inline constexpr UINT kSkinNotifyCode = static_cast<UINT>(-552);

}  // namespace corvane::controls
