/*
 * Sets a process-wide exception filter for the lifetime of a CCrashHandler; on an unhandled fault
 * the filter raises a flag, joins the fault reason and register text in a static buffer and passes
 * it to the current report object.
 */
#include "viewer/records/crash_handler.h"

#include <atomic>
#include <cstring>

#include "outside/bugslayerutil/bugslayer_util.h"
#include "viewer/records/error_report.h"

namespace {

std::atomic<bool> g_handlingFault{false};
char g_crashText[4096];

// Cuts the text to the room left, less one byte for the terminator, so used stays at 4095 or
// below.
void Append(std::size_t& used, const char* text) {
  const std::size_t length = strnlen(text, sizeof g_crashText - 1 - used);
  std::memcpy(g_crashText + used, text, length);
  used += length;
  g_crashText[used] = '\0';
}

}  // namespace

CCrashHandler::CCrashHandler() {
  SetErrorMode(SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(&CCrashHandler::Filter);
}

CCrashHandler::~CCrashHandler() { SetUnhandledExceptionFilter(nullptr); }

bool CCrashHandler::IsHandlingFault() { return g_handlingFault.load(); }

LONG CCrashHandler::Filter(EXCEPTION_POINTERS* pointers) {
  IErrorReport* report = g_pErrorReport.load();
  if (!report) return EXCEPTION_EXECUTE_HANDLER;
  g_handlingFault.store(true);
  std::size_t used = 0;
  Append(used, GetFaultReason(pointers));
  Append(used, "\n\n - Registers\n\n");
  Append(used, GetRegisterString(pointers));
  report->ReportError(g_crashText);
  return EXCEPTION_EXECUTE_HANDLER;
}
