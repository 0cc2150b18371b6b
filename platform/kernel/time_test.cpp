/*
 * Checks the conversions between calendar dates and 64-bit counts of 100 ns since 1601, their use
 * of the local zone, and the performance counter. Ticks and FromTicks join and split the two
 * halves of a FILETIME so that counts can be handled as one number.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/base/errors.h"
#include "platform/kernel/kernel_time.h"

namespace {

ULONGLONG Ticks(const FILETIME& f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

FILETIME FromTicks(ULONGLONG t) { return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}; }

TEST(FileTime, ConversionsRoundTrip) {
  struct Case {
    SYSTEMTIME st;  // year, month, day of week, day, hour, minute, second, ms
    ULONGLONG ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
      {{2000, 2, 2, 29, 23, 59, 59, 999}, 125963423999990000ULL},
      {{2024, 3, 5, 1, 0, 0, 0, 100}, 133537248001000000ULL},
      {{2038, 1, 2, 19, 3, 14, 8, 0}, 137919572480000000ULL},
  };
  // In the 2024 row, 100 ms add 1,000,000 ticks to 133537248000000000. The 2038 row lies one
  // second beyond what a signed 32-bit count of seconds since 1970 can hold.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.st.wYear);
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    EXPECT_EQ(Ticks(ft), c.ticks);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    // Compares every field, so the day of the week must be worked out as well.
    EXPECT_EQ(std::memcmp(&back, &c.st, sizeof back), 0) << back.wYear << "-" << back.wMonth << "-" << back.wDay
                                                         << " dow " << back.wDayOfWeek;
  }
}

TEST(FileTime, InvalidDatesAreRefused) {
  SYSTEMTIME bad[] = {
      {2023, 2, 0, 29, 0, 0, 0, 0},  {2024, 2, 0, 30, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0},
      {1600, 12, 0, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0, 0},  {2024, 1, 0, 1, 24, 0, 0, 0},
      {2024, 1, 0, 1, 0, 60, 0, 0},  {2024, 1, 0, 1, 0, 0, 0, 1000},
  };
  // Each row breaks a single limit, such as 29 February in 2023 or a date before 1601.
  for (const auto& st : bad) {
    FILETIME ft;
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  FILETIME negative = FromTicks(0x8000000000000000ULL);
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
}

TEST(FileTime, LocalConversionsUseTheZoneAtThatInstant) {
  std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  // POSIX signs run the other way, so CET-1 is one hour ahead of UTC. The rule carries its own
  // summer-time dates, and tzset makes the library read it.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  struct Case {
    SYSTEMTIME utc;
    WORD localHour;
  } cases[] = {
      {{2024, 1, 0, 15, 12, 0, 0, 0}, 13},  // winter: +1
      {{2024, 7, 0, 15, 12, 0, 0, 0}, 14},  // summer: +2
  };
  // Noon UTC must give 13 in January and 14 in July, so the offset has to come from the instant
  // converted and not from the current date.
  for (const auto& c : cases) {
    FILETIME utc, local, back;
    SystemTimeToFileTime(&c.utc, &utc);
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    SYSTEMTIME st;
    FileTimeToSystemTime(&local, &st);
    EXPECT_EQ(st.wHour, c.localHour);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Ticks(back), Ticks(utc));
  }
  if (oldTz.empty()) unsetenv("TZ"); else setenv("TZ", oldTz.c_str(), 1);
  tzset();
}

TEST(PerformanceCounter, TenMegahertzAndMonotonic) {
  LARGE_INTEGER f, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  EXPECT_EQ(f.QuadPart, 10'000'000);
  QueryPerformanceCounter(&a);
  Sleep(2);
  QueryPerformanceCounter(&b);
  // At 10 MHz, 2 ms are 20,000 ticks.
  EXPECT_GE(b.QuadPart - a.QuadPart, 20'000);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace
