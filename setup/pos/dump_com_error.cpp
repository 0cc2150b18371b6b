/*
 * Turns a caught database error into a fixed five-line text and, only when asked, puts it before
 * the user; the text is built in either case.
 */
#include "setup/pos/dump_com_error.h"

#include "platform/mfc/dialog.h"

CString BuildComErrorReport(const _com_error& e) {
  CString report;
  report.Format("Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n",
                static_cast<unsigned long>(static_cast<DWORD>(e.Error())), e.ErrorMessage(), e.Source(),
                e.Description());
  return report;
}

void DumpComError(const _com_error& e, BOOL show) {
  const CString report = BuildComErrorReport(e);
  if (show) AfxMessageBox(report, MB_OK, 0);
}
