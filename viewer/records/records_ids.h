// Numbers of the site records and logs: the skin texts an event record is
// shown with (GetSkinText).
#pragma once

#include "platform/base/wintypes.h"

inline constexpr UINT kTextEventAlarm = 8, kTextEventSensor = 9, kTextEventOther = 88;
