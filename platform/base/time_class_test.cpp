/*
 * These tests pin down how calendar fields, FILETIMEs and spans turn into whole seconds and back,
 * mostly by comparing with UTC second counts worked out beforehand. Local results depend on the
 * process-wide TZ variable, so the fixture switches it to Berlin before each case and puts the old
 * value back afterwards. The expected hours therefore hold only inside this fixture. Dates on both
 * sides of the 2021 clock changes show whether a result follows the wall clock or elapsed time.
 */
#include "platform/base/time_class.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs each case in a time zone with daylight saving time, so that mistakes
// in the summer/winter handling show up whatever the machine's zone is.
class CTimeTest : public ::testing::Test {
 protected:
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. tzset makes the C library take up the new zone at once; localtime_r is not required
  // to re-read TZ by itself.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    had_tz_ = old != nullptr;
    if (had_tz_) old_tz_ = old;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  // A TZ that was unset is removed again rather than set to an empty text, since the C library
  // treats the two differently.
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", old_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(CTimeTest, LocalFieldsInSummerAndWinter) {
  CTime summer(2021, 7, 1, 12, 0, 0);
  EXPECT_EQ(summer.GetTime(), 1625133600);  // 10:00 UTC: two hours ahead in summer
  EXPECT_EQ(summer.GetHour(), 12);
  CTime winter(2021, 1, 15, 12, 0, 0);
  EXPECT_EQ(winter.GetTime(), 1610708400);  // 11:00 UTC: one hour ahead in winter
  EXPECT_EQ(winter.GetHour(), 12);
  EXPECT_EQ(winter.GetYear(), 2021);
  EXPECT_EQ(winter.GetMonth(), 1);
  EXPECT_EQ(winter.GetDay(), 15);
  EXPECT_EQ(winter.GetMinute(), 0);
  EXPECT_EQ(winter.GetSecond(), 0);
  EXPECT_EQ(winter.GetDayOfWeek(), 6);  // a Friday; 1 is Sunday
  // The repeated hour when the clocks go back: either moment is right, and
  // it reads back as the hour asked for.
  CTime repeated(2021, 10, 31, 2, 30, 0);
  // 02:30 happens twice that night: at 00:30 UTC in summer time (1635640200) and an hour later in
  // standard time (1635643800). With daylight left at -1 the C library may pick either; passing 1
  // or 0 settles it.
  EXPECT_TRUE(repeated.GetTime() == 1635640200 || repeated.GetTime() == 1635643800);
  EXPECT_EQ(repeated.GetHour(), 2);
  EXPECT_EQ(CTime(2021, 10, 31, 2, 30, 0, 1).GetTime(), 1635640200);
  EXPECT_EQ(CTime(2021, 10, 31, 2, 30, 0, 0).GetTime(), 1635643800);
}

TEST_F(CTimeTest, OutOfRangeFieldsMakeAnInvalidTime) {
  struct Case {
    int y, mo, d, h, mi, s;
  } cases[] = {
      {2021, 13, 1, 0, 0, 0}, {2021, 0, 1, 0, 0, 0}, {2021, 1, 0, 0, 0, 0},  {2021, 1, 32, 0, 0, 0},
      {2021, 1, 1, 24, 0, 0}, {2021, 1, 1, 0, 60, 0}, {2021, 1, 1, 0, 0, 60}, {1899, 12, 31, 0, 0, 0},
  };
  // Each case breaks one field. Day 32 is refused, while day 30 of February below passes the range
  // check and rolls over: February 2021 has 28 days, so it becomes March 2.
  for (const Case& c : cases) {
    EXPECT_EQ(CTime(c.y, c.mo, c.d, c.h, c.mi, c.s).GetTime(), -1) << c.y << "-" << c.mo << "-" << c.d;
  }
  CTime rolled(2021, 2, 30, 0, 0, 0);
  EXPECT_EQ(rolled.GetMonth(), 3);
  EXPECT_EQ(rolled.GetDay(), 2);
}

TEST_F(CTimeTest, SystemTimeRoundTrips) {
  // The third value is the day of the week; it is left 0 because it is worked out from the date on
  // the way back. The cases include a leap day, the first moment after the spring clock change and
  // a date past the 32-bit limit of 2038.
  SYSTEMTIME cases[] = {
      {2024, 2, 0, 29, 23, 59, 58, 0}, {2000, 1, 0, 1, 0, 0, 0, 0},      {2021, 3, 0, 28, 3, 0, 0, 0},
      {2021, 7, 0, 15, 18, 30, 5, 0},  {2037, 12, 0, 31, 23, 59, 59, 0}, {2040, 6, 0, 1, 12, 0, 0, 0},
  };
  for (const SYSTEMTIME& in : cases) {
    SYSTEMTIME withMs = in;
    withMs.wMilliseconds = 999;  // dropped: CTime counts whole seconds
    CTime t(withMs);
    SYSTEMTIME out{};
    ASSERT_TRUE(t.GetAsSystemTime(out));
    EXPECT_EQ(out.wYear, in.wYear);
    EXPECT_EQ(out.wMonth, in.wMonth);
    EXPECT_EQ(out.wDay, in.wDay);
    EXPECT_EQ(out.wHour, in.wHour);
    EXPECT_EQ(out.wMinute, in.wMinute);
    EXPECT_EQ(out.wSecond, in.wSecond);
    EXPECT_EQ(out.wMilliseconds, 0);
    // SYSTEMTIME counts Sunday as 0, GetDayOfWeek as 1.
    EXPECT_EQ(out.wDayOfWeek + 1, t.GetDayOfWeek());
  }
  SYSTEMTIME leap{};
  CTime(2024, 2, 29, 0, 0, 0).GetAsSystemTime(leap);
  EXPECT_EQ(leap.wDayOfWeek, 4);  // Thursday
}

TEST_F(CTimeTest, FileTimeIsUtc) {
  FILETIME epoch{0xD53E8000u, 0x019DB1DEu};  // 1970-01-01 00:00 UTC in 100 ns steps since 1601
  EXPECT_EQ(CTime(epoch).GetTime(), 0);
  // The ticks are the 1970 offset, the seconds times ten million, and half a second that must be
  // cut off, not rounded up.
  ULONGLONG ticks = 116444736000000000ULL + 1625133600ULL * 10'000'000ULL + 5'000'000ULL;
  FILETIME summer{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  EXPECT_EQ(CTime(summer).GetTime(), 1625133600);  // same moment whatever the season
  EXPECT_EQ(CTime(summer).GetHour(), 12);
}

TEST_F(CTimeTest, FormatLocalGmtAndLong) {
  CTime t(2021, 7, 1, 12, 5, 9);
  EXPECT_STREQ(t.Format("%Y-%m-%d %H:%M:%S"), "2021-07-01 12:05:09");
  EXPECT_STREQ(t.FormatGmt("%Y-%m-%d %H:%M:%S"), "2021-07-01 10:05:09");
  EXPECT_STREQ(t.Format("%a %b %j %%"), "Thu Jul 182 %");
  // strftime returns 0 both for an empty result and for a buffer that is too small, so an empty
  // format is an edge case of its own.
  EXPECT_STREQ(t.Format(""), "");
  EXPECT_STREQ(t.Format(nullptr), "");
  // 300 times a four-digit year gives 1200 characters, enough to expose a small fixed buffer.
  std::string longFormat;
  for (int i = 0; i < 300; ++i) longFormat += "%Y";
  EXPECT_EQ(t.Format(longFormat.c_str()).GetLength(), 1200);
}

TEST_F(CTimeTest, SpanParts) {
  CTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);
  EXPECT_EQ(span.GetTotalHours(), 26);
  EXPECT_EQ(span.GetTotalMinutes(), 26 * 60 + 3);
  EXPECT_EQ(span.GetTotalSeconds(), (26 * 60 + 3) * 60 + 4);
  EXPECT_STREQ(span.Format("%D days %H:%M:%S %% %x"), "1 days 02:03:04 % %x");
  // Division truncates toward zero, so all parts take the span's sign: -93784 seconds is -26 total
  // hours, less -1 day times 24, which leaves -2 hours.
  CTimeSpan negative = -span;
  EXPECT_EQ(negative.GetDays(), -1);
  EXPECT_EQ(negative.GetHours(), -2);
  EXPECT_EQ(negative.GetSeconds(), -4);
  EXPECT_STREQ(CTimeSpan(0).Format("%H:%M:%S"), "00:00:00");
  EXPECT_STREQ(CTimeSpan(0).Format("trailing %"), "trailing %");
}

TEST_F(CTimeTest, ArithmeticCountsElapsedSeconds) {
  CTime before(2021, 3, 27, 12, 0, 0);  // the clocks go forward in the night after
  CTime after = before + CTimeSpan(1, 0, 0, 0);
  EXPECT_EQ(after - before, CTimeSpan(86400));
  EXPECT_EQ(after.GetHour(), 13);  // 24 hours later on the clock is 13:00
  // Noon to noon across the spring change is only 23 hours, because the local hour from 02:00 to
  // 03:00 is skipped.
  EXPECT_EQ(CTime(2021, 3, 28, 12, 0, 0) - before, CTimeSpan(0, 23, 0, 0));
  CTime t = before;
  t += CTimeSpan(60);
  t -= CTimeSpan(0, 0, 2, 0);
  EXPECT_EQ(t, before - CTimeSpan(60));
  EXPECT_LT(t, before);
  EXPECT_GT(after, before);
  EXPECT_NE(after, before);
  CTimeSpan s(10);
  s += CTimeSpan(5);
  s -= CTimeSpan(3);
  EXPECT_EQ(s, CTimeSpan(12));
  EXPECT_LT(CTimeSpan(-1), CTimeSpan(0));
}

TEST_F(CTimeTest, CurrentTimeComesFromTheClock) {
  // Two readings of the system clock bracket the call. Equality is allowed because all three are
  // whole seconds; the check needs the clock to be running on real time.
  std::time_t before = std::time(nullptr);
  CTime now = CTime::GetCurrentTime();
  std::time_t after = std::time(nullptr);
  EXPECT_GE(now.GetTime(), before);
  EXPECT_LE(now.GetTime(), after);
}

}  // namespace
