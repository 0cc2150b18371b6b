// The crash log "c:\err_net.log": each report is appended as
//   "\n[YYYY-MM-DD hh:mm:ss] <text>\n" followed by 60 "=" and "\n",
// keeping what the file held. A log that cannot be opened is skipped.
#pragma once

namespace lyskor::crash {

// Outside a fault: the local time of the platform clock, the path mapped now.
// False when the log could not be written.
bool AppendErrorLog(const char* text);

// Inside a fault: only open/write/close, with the path and time offset that
// PrepareFaultLog stored beforehand. Does nothing before PrepareFaultLog.
void AppendErrorLogInFault(const char* text);

// Stores the log's host path and the local time offset for a later fault.
void PrepareFaultLog();

}  // namespace lyskor::crash
