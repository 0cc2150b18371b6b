/*
 * Builds a stamped line in local buffers, then opens, appends to and closes the file on every
 * call, so no handle or other state lasts between calls.
 */
#include "mediacodec/xarn_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"
#include "platform/kernel/kernel_time.h"

namespace tamrix {

void WriteXarnLog(const char* path, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);

  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d:%02d] ", now.wHour, now.wMinute, now.wSecond,
                now.wMilliseconds);
  // Written the way a Windows text file is: every line break as CR LF.
  std::string line;
  // The closing " \n" is a part of its own, so a text that already ends in a line break is
  // followed by a line holding one blank: "a\n" becomes "a\r\n \r\n".
  for (const char* part : {static_cast<const char*>(stamp), static_cast<const char*>(text), " \n"}) {
    const char* c = part;
    for (; *c; ++c) {
      if (*c == '\n') line += '\r';
      line += *c;
    }
  }

  HANDLE file = CreateFile(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace tamrix
