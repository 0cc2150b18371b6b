// Internal: the dialog manager's mnemonics.
//
// A control's text marks its letter with '&' ("&Save"; "&&" is an
// ampersand; statics with SS_NOPREFIX have none). HandleMnemonic finds the
// first visible, enabled control of the dialog (in tab order) whose letter
// is `typed` (any case) and acts as the operator pressing it: a label or
// group box moves the focus to the next tab stop after it, a push button
// is clicked (WM_COMMAND BN_CLICKED, the focus stays), a check box or
// radio button takes the focus and is clicked, anything else takes the
// focus. False when no control has the letter.
#pragma once

#include "platform/ui/dialog/dialog.h"

namespace dvr::ui {

bool HandleMnemonic(HWND dialog, char typed);

}  // namespace dvr::ui
