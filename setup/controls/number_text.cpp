/*
 * Formats integers in decimal and hands the text to SetTextOf, which skips controls without a
 * window.
 */
#include "setup/controls/number_text.h"

#include "setup/controls/popup_toolkit.h"

namespace corvane::controls {

CString NumberText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

void SetNumberOf(CWnd* control, int value) { SetTextOf(control, NumberText(value)); }

}  // namespace corvane::controls
