// The dialog manager: the keyboard of dialogs.
//
// IsDialogMessage(dialog, msg) takes every message for the dialog or one of
// its controls (FALSE for others, which the caller dispatches itself) and
// handles it: keys first ask the focused control WM_GETDLGCODE (lParam: the
// message) so that a control keeps the keys it wants, then
//   Tab / Shift+Tab   focus to the next / previous WS_TABSTOP control
//                     (an edit gets all its text selected);
//   arrow keys        focus to the next (Right, Down) or previous (Left, Up)
//                     control of the group; a radio button reached this way
//                     is clicked (BM_CLICK);
//   Enter             WM_COMMAND BN_CLICKED of the focused push button, else
//                     of the default button (DM_GETDEFID), else of IDOK,
//                     unless that button is disabled;
//   Escape            WM_COMMAND BN_CLICKED of IDCANCEL (unless disabled);
//   Alt+letter        the control whose text marks that letter with '&'
//                     (dialog_mnemonic.h); a plain letter does the same
//                     where the focused control takes no characters.
// Anything else is translated and dispatched. Call it from the thread that
// owns the dialog.
#pragma once

#include "platform/ui/dialog/dialog.h"

BOOL IsDialogMessage(HWND dialog, LPMSG msg);
#define IsDialogMessageA IsDialogMessage
