/*
 * Appends time-stamped entries to one log file by two routes that both end in WriteReport. The
 * normal route looks up the path and local time at each call. The fault route uses the path and
 * UTC offset that PrepareFaultLog stored beforehand, and writes nothing until that has succeeded.
 * SetErrorReport makes this preparation before it publishes the report pointer.
 */
#include "viewer/records/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/files/host_path.h"
#include "platform/kernel/kernel_time.h"
#include "viewer/records/error_report.h"

std::atomic<IErrorReport*> g_pErrorReport{nullptr};

void SetErrorReport(IErrorReport* report) {
  lyskor::crash::PrepareFaultLog();
  g_pErrorReport.store(report);
}

namespace lyskor::crash {
namespace {

constexpr char kLogPath[] = "c:\\err_net.log";
constexpr char kRule[] = "\n============================================================\n";

char g_faultLogPath[4096];
std::atomic<bool> g_faultLogReady{false};
std::atomic<long> g_utcOffsetSeconds{0};

struct Stamp {
  int year, month, day, hour, minute, second;
};

// Fills from the right and pads with zeros: 7 in two digits gives "07".
void PutNumber(char* out, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

// "\n[YYYY-MM-DD hh:mm:ss] " into a buffer of 23 bytes.
void FormatStamp(const Stamp& s, char* out) {
  std::memcpy(out, "\n[0000-00-00 00:00:00] ", 23);
  PutNumber(out + 2, s.year, 4);
  PutNumber(out + 7, s.month, 2);
  PutNumber(out + 10, s.day, 2);
  PutNumber(out + 13, s.hour, 2);
  PutNumber(out + 16, s.minute, 2);
  PutNumber(out + 19, s.second, 2);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), without the
// C library's time zone lock.
Stamp StampOf(long long seconds) {
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division rounds toward zero, so a time before 1970 leaves a negative rest: -1 becomes day -1
  // and second 86399, or 23:59:59.
  if (rest < 0) rest += 86400, --days;
  // Counts from 1 March of year 0, which puts the leap day at the end of each counted year.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  Stamp s{};
  s.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  // Here mp counts months from March: 0 is March, 9 December and 10 January. January and February
  // thus belong to the next civil year, added below.
  s.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  s.year = static_cast<int>(yearOfEra + era * 400 + (s.month <= 2 ? 1 : 0));
  s.hour = static_cast<int>(rest / 3600);
  s.minute = static_cast<int>(rest / 60 % 60);
  s.second = static_cast<int>(rest % 60);
  return s;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    // A write may take only part of the data; the loop then goes on from the first byte left.
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Async-signal-safe: open, write, close only.
bool WriteReport(const char* hostPath, const Stamp& stamp, const char* text) {
  const int fd = open(hostPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  char head[23];
  FormatStamp(stamp, head);
  // A null text gets size 0, so WriteAll never reads it and the entry is just stamp and rule.
  const bool ok = WriteAll(fd, head, sizeof head) && WriteAll(fd, text, text ? std::strlen(text) : 0) &&
                  WriteAll(fd, kRule, sizeof kRule - 1);
  close(fd);
  return ok;
}

}  // namespace

void PrepareFaultLog() {
  std::filesystem::path host;
  if (!dvr::HostPath(kLogPath, &host)) return;
  const std::string text = host.string();
  // The terminator must fit as well, so 4095 characters is the longest path accepted.
  if (text.size() >= sizeof g_faultLogPath) return;
  std::memcpy(g_faultLogPath, text.c_str(), text.size() + 1);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) g_utcOffsetSeconds.store(local.tm_gmtoff);
  // Set last, so whoever sees the flag finds path and offset already stored.
  g_faultLogReady.store(true);
}

bool AppendErrorLog(const char* text) {
  std::filesystem::path host;
  if (!dvr::HostPath(kLogPath, &host)) return false;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const Stamp stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  return WriteReport(host.c_str(), stamp, text);
}

void AppendErrorLogInFault(const char* text) {
  if (!g_faultLogReady.load()) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  WriteReport(g_faultLogPath, StampOf(static_cast<long long>(now.tv_sec) + g_utcOffsetSeconds.load()), text);
}

}  // namespace lyskor::crash
