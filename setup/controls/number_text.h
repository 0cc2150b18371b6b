// Numbers shown as text in controls and lists: the decimal text of a
// value, and a control given it as its window text. A control without a
// window (the skin did not place it) is left alone.
//
// Threads: the thread of the control's window.
#pragma once

#include "platform/mfc.h"

namespace corvane::controls {

CString NumberText(int value);
void SetNumberOf(CWnd* control, int value);

}  // namespace corvane::controls
