// CTime and CTimeSpan: a moment as whole seconds since 1970-01-01 00:00 UTC
// and a signed length of time in seconds.
//
// The broken-down members (GetYear ... GetSecond, GetAsSystemTime, Format)
// and the constructors from calendar fields read and write local time as the
// C library's time zone (TZ) gives it, daylight saving included; FormatGmt
// uses UTC. The current time comes from the one clock (platform/base/clock.h),
// so a test that switches it to virtual time moves CTime too.
//
// Calendar fields out of range (month 13, hour 24, a year before 1900) make
// an invalid time, GetTime() == -1, instead of a silently different date;
// days past the end of a month roll over as mktime rolls them (Feb 30 is
// Mar 2 or 1).
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

using __time64_t = std::int64_t;  // the C library's name for the same 64-bit type

class CTimeSpan {
 public:
  constexpr CTimeSpan() noexcept = default;
  constexpr CTimeSpan(__time64_t seconds) noexcept : m_timeSpan(seconds) {}
  constexpr CTimeSpan(LONG days, int hours, int minutes, int seconds) noexcept
      : m_timeSpan(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  // Whole days, and the hours, minutes and seconds left over (negative for a
  // negative span); the Total members count the whole span in that unit.
  constexpr LONGLONG GetDays() const noexcept { return m_timeSpan / 86400; }
  constexpr LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  constexpr LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  constexpr LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  constexpr LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  constexpr LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  constexpr LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  constexpr __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

  // %D days, %H hours, %M minutes, %S seconds (two digits each but days), %%
  // a percent sign; any other text is copied as it stands.
  CString Format(const char* format) const;

  constexpr CTimeSpan operator+(CTimeSpan other) const noexcept { return m_timeSpan + other.m_timeSpan; }
  constexpr CTimeSpan operator-(CTimeSpan other) const noexcept { return m_timeSpan - other.m_timeSpan; }
  constexpr CTimeSpan operator-() const noexcept { return -m_timeSpan; }
  constexpr CTimeSpan& operator+=(CTimeSpan other) noexcept {
    m_timeSpan += other.m_timeSpan;
    return *this;
  }
  constexpr CTimeSpan& operator-=(CTimeSpan other) noexcept {
    m_timeSpan -= other.m_timeSpan;
    return *this;
  }
  constexpr bool operator==(const CTimeSpan&) const noexcept = default;
  constexpr auto operator<=>(const CTimeSpan&) const noexcept = default;

 private:
  __time64_t m_timeSpan = 0;
};

class CTime {
 public:
  constexpr CTime() noexcept = default;
  constexpr CTime(__time64_t time) noexcept : m_time(time) {}
  // A local calendar time. daylight: 1 summer time, 0 standard time, -1 let
  // the time zone decide (right for every date but the repeated hour when
  // the clocks go back).
  CTime(int year, int month, int day, int hour, int minute, int second, int daylight = -1) noexcept;
  // A SYSTEMTIME as GetLocalTime fills it (local time; milliseconds dropped).
  CTime(const SYSTEMTIME& time, int daylight = -1) noexcept;
  // A FILETIME (UTC, 100 ns steps since 1601); sub-second parts dropped.
  CTime(const FILETIME& time) noexcept;

  static CTime GetCurrentTime() noexcept;

  constexpr __time64_t GetTime() const noexcept { return m_time; }
  int GetYear() const noexcept { return LocalField(&std::tm::tm_year) + 1900; }
  int GetMonth() const noexcept { return LocalField(&std::tm::tm_mon) + 1; }
  int GetDay() const noexcept { return LocalField(&std::tm::tm_mday); }
  int GetHour() const noexcept { return LocalField(&std::tm::tm_hour); }
  int GetMinute() const noexcept { return LocalField(&std::tm::tm_min); }
  int GetSecond() const noexcept { return LocalField(&std::tm::tm_sec); }
  int GetDayOfWeek() const noexcept { return LocalField(&std::tm::tm_wday) + 1; }  // 1 = Sunday
  BOOL GetAsSystemTime(SYSTEMTIME& time) const noexcept;

  // strftime codes; the result may be of any length.
  CString Format(const char* format) const;
  CString FormatGmt(const char* format) const;

  constexpr CTime operator+(CTimeSpan span) const noexcept { return m_time + span.GetTimeSpan(); }
  constexpr CTime operator-(CTimeSpan span) const noexcept { return m_time - span.GetTimeSpan(); }
  constexpr CTimeSpan operator-(CTime other) const noexcept { return m_time - other.m_time; }
  constexpr CTime& operator+=(CTimeSpan span) noexcept {
    m_time += span.GetTimeSpan();
    return *this;
  }
  constexpr CTime& operator-=(CTimeSpan span) noexcept {
    m_time -= span.GetTimeSpan();
    return *this;
  }
  constexpr bool operator==(const CTime&) const noexcept = default;
  constexpr auto operator<=>(const CTime&) const noexcept = default;

 private:
  // False (and *tm zeroed) when the time cannot be expressed.
  bool ToLocal(std::tm* tm) const noexcept;
  int LocalField(int std::tm::*field) const noexcept;

  __time64_t m_time = 0;
};
