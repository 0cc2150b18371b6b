// Whether a page's control slot holds a control with a window. A control
// the skin does not place leaves its slot empty, or holds an object that
// never got a window; either way there is nothing to show or read.
#pragma once

#include "platform/mfc.h"

namespace corvane::controls {

inline bool HasWindow(const CWnd* control) { return control && control->GetSafeHwnd(); }

}  // namespace corvane::controls
