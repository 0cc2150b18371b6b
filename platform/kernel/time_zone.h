// The host's time zone in the Windows shape: GetTimeZoneInformation.
//
// The zone is the host's zone rules (TZ, or the system's local time when
// TZ is unset), read at the platform clock's wall time, so a test that sets
// virtual time and a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3") fixes
// the answer. Biases are minutes WEST of UTC, as on Windows: UTC = local
// time + Bias (+ DaylightBias while daylight time is in force).
//
// What is filled: Bias (the standard offset), StandardBias (always 0),
// DaylightBias (daylight offset minus standard offset, 0 for a zone without
// daylight time) and the two names (the zone's abbreviations). The
// transition dates are left zero: the suite asks only for the biases and
// the state.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/wide_text.h"

struct TIME_ZONE_INFORMATION {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u

// TIME_ZONE_ID_DAYLIGHT or TIME_ZONE_ID_STANDARD for a zone with daylight
// time (by which one is in force now), TIME_ZONE_ID_UNKNOWN for a zone
// without; TIME_ZONE_ID_INVALID with ERROR_INVALID_PARAMETER for a null
// pointer.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information);
