// The library's text log, C:\XarnLog.txt.
//
// Each call appends "[hh:mm:ss:ms] text \n" (milliseconds padded to two
// digits only), with the local time of the platform clock, and writes every
// line break as CR LF, as a Windows text file has them. The text is formatted
// printf-style and cut at 511 characters. A log that cannot be opened loses
// the line silently: logging never fails a caller. One line is one write,
// so lines of concurrent writers never interleave.
#pragma once

namespace tamrix {

inline constexpr const char* kXarnLogPath = "C:\\XarnLog.txt";

void WriteXarnLog(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tamrix
