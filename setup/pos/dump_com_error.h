// The report of a caught database error:
//   "Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n"
// with the error's code, its meaning (_com_error::ErrorMessage), source and
// description. DumpComError builds it and, when `show` is set, shows it in
// a message box with an OK button; only a failed connection shows it.
//
// ReportComErrors runs `work` and gives its result; a database error it
// throws is dumped that way and answers `failed`, so the wrappers' callers
// never see an exception, which nobody above them would catch.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"
#include "platform/db/com_error.h"

CString BuildComErrorReport(const _com_error& e);
void DumpComError(const _com_error& e, BOOL show);

template <class Result, class Work>
Result ReportComErrors(BOOL show, Result failed, Work work) {
  try {
    return work();
  } catch (const _com_error& e) {
    DumpComError(e, show);
    return failed;
  }
}
