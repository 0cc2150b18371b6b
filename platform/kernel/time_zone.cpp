#include "platform/kernel/time_zone.h"

#include <ctime>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace {

void CopyName(const char* name, WCHAR (&out)[32]) {
  std::memset(out, 0, sizeof out);
  for (int i = 0; name && name[i] && i < 31; ++i) out[i] = static_cast<unsigned char>(name[i]);
}

}  // namespace

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information) {
  if (!information) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  std::memset(information, 0, sizeof *information);
  tzset();  // a test or the host may have changed TZ since the last call
  std::time_t now = static_cast<std::time_t>(dvr::clock::WallTimeUs() / 1'000'000);
  std::tm local{};
  localtime_r(&now, &local);

  // POSIX gives only the offset in force; the other one is found by looking
  // at the middle of every month of the year around now.
  long standardOffset = local.tm_isdst > 0 ? 0 : local.tm_gmtoff;
  long daylightOffset = local.tm_isdst > 0 ? local.tm_gmtoff : 0;
  bool haveStandard = local.tm_isdst <= 0, haveDaylight = local.tm_isdst > 0;
  for (int month = 0; month < 12 && !(haveStandard && haveDaylight); ++month) {
    std::time_t probe = now + static_cast<std::time_t>(month) * 30 * 86400 + 15 * 86400;
    std::tm other{};
    if (!localtime_r(&probe, &other)) continue;
    if (other.tm_isdst > 0 && !haveDaylight) {
      daylightOffset = other.tm_gmtoff;
      haveDaylight = true;
    } else if (other.tm_isdst == 0 && !haveStandard) {
      standardOffset = other.tm_gmtoff;
      haveStandard = true;
    }
  }
  information->Bias = static_cast<LONG>(-standardOffset / 60);
  information->StandardBias = 0;
  information->DaylightBias = haveDaylight ? static_cast<LONG>(-(daylightOffset - standardOffset) / 60) : 0;
  CopyName(tzname[0], information->StandardName);
  CopyName(tzname[1], information->DaylightName);
  if (!haveDaylight) return TIME_ZONE_ID_UNKNOWN;
  return local.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
