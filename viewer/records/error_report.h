// The application's last-chance error report and the process-wide pointer
// through which the crash handler reaches it.
#pragma once

#include <atomic>

// Implemented by the application object as its second base.
class IErrorReport {
 public:
  virtual ~IErrorReport() = default;
  // Appends `text` to the error log and, outside a fault, tells the user.
  // Inside a fault (CCrashHandler::IsHandlingFault) it may use only
  // async-signal-safe calls.
  virtual void ReportError(const char* text) = 0;
};

// Null until the application sets it at start-up; a fault before then
// produces no report.
extern std::atomic<IErrorReport*> g_pErrorReport;

// Sets the pointer and prepares what a report written during a fault needs
// (the log's host path and the local time offset), since nothing may be
// looked up or allocated then.
void SetErrorReport(IErrorReport* report);
