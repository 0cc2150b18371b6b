/*
 * Checks GetTimeZoneInformation against POSIX zone strings at two fixed instants, one in northern
 * summer and one in northern winter. Each case sets TZ through ZoneScope and moves the platform
 * clock to virtual time before it asks, since the answer depends on both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/base/clock.h"
#include "platform/kernel/time_zone.h"

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The value is copied because setenv may invalidate the pointer from getenv; hadOld_ keeps an
    // unset TZ apart from an empty one.
    if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (hadOld_) setenv("TZ", old_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

constexpr std::int64_t kJuly2026 = 1783684800LL * 1'000'000;    // 2026-07-10 12:00 UTC
constexpr std::int64_t kJanuary2026 = 1768046400LL * 1'000'000;  // 2026-01-10 12:00 UTC

TEST(TimeZone, BiasesAndStateFollowTheZoneRulesAtTheClocksWallTime) {
  struct Case {
    const char* zone;
    std::int64_t when;
    // Both are minutes west of UTC, the same sign as in the POSIX string: NST3:30 gives 3 * 60 +
    // 30 = 210, CET-1 gives -60.
    LONG bias, daylightBias;
    DWORD result;
  } cases[] = {
      {"UTC0", kJuly2026, 0, 0, TIME_ZONE_ID_UNKNOWN},
      {"IST-5:30", kJuly2026, -330, 0, TIME_ZONE_ID_UNKNOWN},
      {"NST3:30", kJanuary2026, 210, 0, TIME_ZONE_ID_UNKNOWN},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly2026, -60, -60, TIME_ZONE_ID_DAYLIGHT},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJanuary2026, -60, -60, TIME_ZONE_ID_STANDARD},
      {"EST5EDT,M3.2.0,M11.1.0", kJuly2026, 300, -60, TIME_ZONE_ID_DAYLIGHT},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", kJuly2026, -600, -60, TIME_ZONE_ID_STANDARD},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", kJanuary2026, -600, -60, TIME_ZONE_ID_DAYLIGHT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + (c.when == kJuly2026 ? " July" : " January"));
    ZoneScope zone(c.zone);
    dvr::clock::UseVirtualTime(c.when);
    TIME_ZONE_INFORMATION info;
    // EXPECT, unlike ASSERT, carries on after a mismatch, so UseRealTime below is still reached.
    EXPECT_EQ(GetTimeZoneInformation(&info), c.result);
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(info.DaylightBias, c.daylightBias);
    dvr::clock::UseRealTime();
  }
}

TEST(TimeZone, NullPointerIsInvalid) {
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

}  // namespace
