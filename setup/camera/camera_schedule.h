// What the camera page's views fill and its value handlers read back: the
// schedule grids' colours and the save-frame lists' last item.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera {

// Colours of the record-schedule kinds 0 to 6 and of the notify values.
inline constexpr COLORREF kScheduleColours[7] = {0xDBDBDB, 0x00FF00, 0x00FFFF, 0x808000, 0xFFFFFF, 0xFF00FF, 0x8080FF};
inline constexpr COLORREF kNotifyOn = 0x00FF00;
inline constexpr COLORREF kNotifyOff = 0xFFFFFF;
inline constexpr int kMaxSaveFrameItem = 30;  // the "MAX" item of the save-frame lists

}  // namespace corvane::camera
