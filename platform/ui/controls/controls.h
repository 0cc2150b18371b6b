// The standard controls in one include: BUTTON, STATIC, EDIT, COMBOBOX
// (and its ComboLBox list), LISTBOX, the up-down control, the progress bar
// and the tooltip. Each kind's header states its behaviour.
//
// The classes are registered the first time a window is created (or a
// class looked up) in the process; InitCommonControls(Ex) is there for
// code written for Windows and changes nothing. Every control keeps its
// state in its window (one pointer in the extra bytes, so cbWndExtra of a
// class made from them, as superclasses do, must keep it), answers
// WM_SETFONT / WM_GETFONT (the default GUI font until told otherwise),
// paints itself flat in the colours its parent gives through the
// WM_CTLCOLOR* messages, and can be subclassed (GWLP_WNDPROC): a subclass
// sees every message first and hands the rest on with CallWindowProc.
// Controls belong to the thread that created them, as any window.
#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/progress.h"
#include "platform/ui/controls/static_control.h"
#include "platform/ui/controls/tooltip.h"
#include "platform/ui/controls/updown.h"

#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_TREEVIEW_CLASSES 0x00000002u
#define ICC_BAR_CLASSES 0x00000004u
#define ICC_TAB_CLASSES 0x00000008u
#define ICC_UPDOWN_CLASS 0x00000010u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_WIN95_CLASSES 0x000000FFu
#define ICC_STANDARD_CLASSES 0x00004000u

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

// The classes are there already; these only make sure of it.
void InitCommonControls();
// FALSE with ERROR_INVALID_PARAMETER for a null record or a wrong dwSize.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

namespace dvr {
// Registers the standard control classes once per process; later calls
// return at once. Called by the window layer before it creates a window or
// looks a class up. Thread-safe.
void RegisterStandardControls();
}  // namespace dvr
