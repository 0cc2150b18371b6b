// CCrashHandler: turns an unhandled fault into a crash report. The
// application object holds one, so the filter is in place from the moment
// the application exists; it switches off the system's fault box and sets
// the process's unhandled-exception filter.
//
// The report is "<fault reason>\n\n - Registers\n\n<register text>" (texts of
// the crash-text library), handed to g_pErrorReport; with no report object
// set yet nothing is written. Either way the process then ends, killed by
// its fault signal. Everything on the fault path is async-signal-safe: the
// text is built in a fixed buffer and the report writes with open/write/
// close only, so a fault inside the allocator still ends the program.
#pragma once

#include "platform/kernel/fault_filter.h"

class CCrashHandler {
 public:
  CCrashHandler();
  // Puts the earlier fault handling back.
  virtual ~CCrashHandler();
  CCrashHandler(const CCrashHandler&) = delete;
  CCrashHandler& operator=(const CCrashHandler&) = delete;

  static LONG Filter(EXCEPTION_POINTERS* pointers);
  // True while Filter runs: the report must not show a window or allocate.
  static bool IsHandlingFault();
};
