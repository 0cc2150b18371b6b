/*
 * Turns readings of the platform clock into Windows time values and converts between FILETIME,
 * SYSTEMTIME and local time. The common form is a signed 64-bit count of 100-ns ticks since 1601:
 * inputs are brought to ticks, shifted or split there, and packed again. Calendar dates pass
 * through day numbers relative to 1970, and zone offsets come from the C library for a given Unix
 * second. Nothing here keeps state of its own.
 */
#include "platform/kernel/kernel_time.h"

#include <ctime>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;

// A FILETIME with its top bit set comes out negative, which FileTimeToSystemTime relies on to
// refuse it.
std::int64_t Ticks(const FILETIME& t) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME FromTicks(std::int64_t ticks) {
  auto u = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end of its year. January and
  // February belong to the year before: 1970-01-01 is worked out in year 1969.
  y -= m <= 2;
  // Eras are blocks of 400 years, or 146097 days. The adjustment by 399 rounds down for negative
  // years, which keeps yoe within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from March 1. The factor 153/5 reproduces the run of 31- and 30-day
  // months: April 1 gives (153 + 2) / 5 = 31, and January 1 gives 1532 / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 and yoe 369 give doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. For doe 135080 that is (135080 - 92 + 3 - 0) /
  // 365 = 369; without the corrections the last days of a year could slip into the next one.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Expects ticks of zero or more: a negative count would leave a negative remainder and wrong clock
// fields. The weekday is derived from the date.
SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks) {
  std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  std::int64_t y;
  unsigned m, d;
  // The epoch constant is exactly 134774 days, so this division loses nothing.
  std::int64_t unixDays = days - kUnixEpochTicks / kTicksPerDay;
  CivilFromDays(unixDays, &y, &m, &d);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  // The remainder is negative before 1970, hence the added 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday.
  st.wDayOfWeek = static_cast<WORD>(((unixDays % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  st.wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
  st.wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
  st.wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
  st.wMilliseconds = static_cast<WORD>(rest / 10'000 % 1000);
  return st;
}

std::int64_t NowTicks() { return dvr::clock::WallTimeUs() * 10 + kUnixEpochTicks; }

// The zone's offset from UTC in seconds at the given UTC instant.
long OffsetAtUtc(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

BOOL Invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Rounds towards minus infinity, where plain division rounds towards zero. One tick before 1970
// must belong to second -1, not to second 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  dvr::clock::SleepUntil(dvr::clock::DeadlineAfter(milliseconds));
}

// Only the low 32 bits are kept. The unsigned difference of two readings stays right across one
// wrap.
DWORD GetTickCount() { return static_cast<DWORD>(dvr::clock::MonotonicMs()); }
ULONGLONG GetTickCount64() { return dvr::clock::MonotonicMs(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return Invalid();
  // Dividing by 100 gives the 10 MHz that QueryPerformanceFrequency reports; the two must change
  // together.
  count->QuadPart = dvr::clock::MonotonicNs() / 100;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return Invalid();
  frequency->QuadPart = kTicksPerSecond;
  return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time) *time = FromTicks(NowTicks());
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = SystemTimeFromTicks(NowTicks());
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  FILETIME utc = FromTicks(NowTicks()), local;
  FileTimeToLocalFileTime(&utc, &local);
  *time = SystemTimeFromTicks(Ticks(local));
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime || Ticks(*fileTime) < 0) return Invalid();
  *systemTime = SystemTimeFromTicks(Ticks(*fileTime));
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  if (!st || !fileTime) return Invalid();
  // The month is checked before the day, because DaysInMonth uses it as an array index. The given
  // wDayOfWeek is ignored.
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    return Invalid();
  }
  std::int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kUnixEpochTicks / kTicksPerDay;
  std::int64_t ticks = days * kTicksPerDay +
                       ((st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * kTicksPerSecond +
                       st->wMilliseconds * 10'000LL;
  *fileTime = FromTicks(ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  if (!utc || !local) return Invalid();
  std::int64_t ticks = Ticks(*utc);
  // Rounding down matters for times before 1970, where the tick difference is negative.
  long offset = OffsetAtUtc(FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond));
  *local = FromTicks(ticks + offset * kTicksPerSecond);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc) {
  if (!local || !utc) return Invalid();
  std::int64_t ticks = Ticks(*local);
  // One lookup is not enough near a clock change. Say the offset drops from +2 to +1 hours at
  // 01:00 UTC: local 01:30 read as UTC finds +1, which leads to 00:30 UTC, where the offset is
  // still +2, and so to the right answer, 23:30 UTC of the day before.
  std::int64_t seconds = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
  // The offset at the local reading taken as UTC, corrected once: exact
  // everywhere except inside the hour a clock change skips or repeats.
  long offset = OffsetAtUtc(seconds - OffsetAtUtc(seconds));
  *utc = FromTicks(ticks - offset * kTicksPerSecond);
  return TRUE;
}
