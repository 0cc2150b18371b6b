// Moving through a dialog's controls: the Tab order and the groups the
// arrow keys move in.
//
// The order is the order in which the controls were created (a template's
// order, then controls made at run time), so code that adds controls after
// the template gets them at the end of the Tab order, as on Windows. A
// child with WS_EX_CONTROLPARENT (a page embedded in a dialog) is not a stop
// itself: its own controls take its place in the order.
//
// A group starts at a control with WS_GROUP and runs up to the next one.
// Only controls with WS_VISIBLE and without WS_DISABLED are ever returned
// (their own styles: a dialog is built hidden); both calls answer
// `control` itself when no other control qualifies, and NULL (with
// ERROR_INVALID_WINDOW_HANDLE) for a dialog that is not a window.
#pragma once

#include <vector>

#include "platform/ui/window/window.h"

// The next (previous) control with WS_TABSTOP after `control`, wrapping
// round; NULL `control`: the first (last) one.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) control of `control`'s group, wrapping round inside
// the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace dvr {
// The dialog's controls in dialog order (control parents replaced by their
// controls), visible or not.
std::vector<HWND> DialogOrder(HWND dialog);
}  // namespace dvr
