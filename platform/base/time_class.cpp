/*
 * Turns calendar fields, FILETIME ticks and the wall clock into the seconds since 1970 that CTime
 * keeps in m_time, and turns that count back into fields and text. Reading goes through ToTm,
 * which zeroes the tm on failure so that callers get defined values. Format and FormatGmt differ
 * only in the zone they request and share FormatTm, while CTimeSpan::Format interprets its own few
 * codes.
 */
#include "platform/base/time_class.h"

#include <cstring>
#include <string>

#include "platform/base/clock.h"

namespace {

constexpr LONGLONG kFileTimeTicksPerSecond = 10'000'000;
constexpr LONGLONG kFileTimeTo1970Seconds = 11'644'473'600;  // 1601-01-01 to 1970-01-01

bool ToTm(__time64_t time, std::tm* tm, bool local) {
  std::time_t t = static_cast<std::time_t>(time);
  bool ok = local ? localtime_r(&t, tm) != nullptr : gmtime_r(&t, tm) != nullptr;
  if (!ok) std::memset(tm, 0, sizeof *tm);
  return ok;
}

CString FormatTm(const std::tm& tm, const char* format) {
  if (!format || !*format) return CString();
  // strftime answers 0 both for "did not fit" and for an empty result, so
  // the buffer grows up to a bound that any real format stays far below.
  std::size_t bound = 256 + 64 * std::strlen(format);
  // For "%p", empty in some locales, the bound is 256 + 64 * 2 = 384: sizes 128 and 256 are
  // retried, and the empty result is accepted at 512.
  for (std::size_t size = 128;; size *= 2) {
    std::string buffer(size, '\0');
    std::size_t n = std::strftime(buffer.data(), size, format, &tm);
    if (n > 0 || size >= bound) return CString(buffer.data(), static_cast<int>(n));
  }
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int daylight) noexcept
    : m_time(-1) {
  // An early return leaves m_time at -1. Day 31 passes for every month; mktime carries the excess
  // over, so April 31 becomes May 1.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime decide whether daylight time applies.
  tm.tm_isdst = daylight < 0 ? -1 : (daylight > 0 ? 1 : 0);
  // mktime's failure answer, -1, is the invalid time as well.
  m_time = std::mktime(&tm);
}

CTime::CTime(const SYSTEMTIME& time, int daylight) noexcept
    : CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, daylight) {}

CTime::CTime(const FILETIME& time) noexcept {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  auto ticks = static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  m_time = ticks / kFileTimeTicksPerSecond - kFileTimeTo1970Seconds;
}

CTime CTime::GetCurrentTime() noexcept {
  // Adding 999'999 makes -1 us give -1 and -1'000'001 us give -2; plain division would give 0 and
  // -1.
  std::int64_t us = dvr::clock::WallTimeUs();
  // Round toward the past so that a moment just before 1970 is not taken
  // for 1970 itself.
  return CTime(us >= 0 ? us / 1'000'000 : -((-us + 999'999) / 1'000'000));
}

bool CTime::ToLocal(std::tm* tm) const noexcept { return ToTm(m_time, tm, true); }

// The pointer to member selects the field; a time that cannot be converted yields 0.
int CTime::LocalField(int std::tm::*field) const noexcept {
  std::tm tm;
  ToLocal(&tm);
  return tm.*field;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& time) const noexcept {
  std::tm tm;
  // On FALSE the caller's structure is left untouched.
  if (!ToLocal(&tm) || tm.tm_year + 1900 < 1601 || tm.tm_year + 1900 > 30827) return FALSE;
  time.wYear = static_cast<WORD>(tm.tm_year + 1900);
  time.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  time.wDay = static_cast<WORD>(tm.tm_mday);
  time.wHour = static_cast<WORD>(tm.tm_hour);
  time.wMinute = static_cast<WORD>(tm.tm_min);
  time.wSecond = static_cast<WORD>(tm.tm_sec);
  time.wMilliseconds = 0;
  return TRUE;
}

CString CTime::Format(const char* format) const {
  std::tm tm;
  ToTm(m_time, &tm, true);
  return FormatTm(tm, format);
}

CString CTime::FormatGmt(const char* format) const {
  std::tm tm;
  ToTm(m_time, &tm, false);
  return FormatTm(tm, format);
}

CString CTimeSpan::Format(const char* format) const {
  CString result;
  if (!format) return result;
  for (const char* p = format; *p; ++p) {
    // A '%' at the very end is copied as it stands; stepping past it would put p on the terminator
    // and the loop beyond it.
    if (*p != '%' || p[1] == '\0') {
      result += *p;
      continue;
    }
    switch (*++p) {
      case 'D': result.AppendFormat("%lld", static_cast<long long>(GetDays())); break;
      case 'H': result.AppendFormat("%02ld", static_cast<long>(GetHours())); break;
      case 'M': result.AppendFormat("%02ld", static_cast<long>(GetMinutes())); break;
      case 'S': result.AppendFormat("%02ld", static_cast<long>(GetSeconds())); break;
      case '%': result += '%'; break;
      default:
        // Unknown codes come out as written, so "%x" stays "%x".
        result += '%';
        result += *p;
        break;
    }
  }
  return result;
}
