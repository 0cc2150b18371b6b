// Dialogs: windows built from a template (resources.h), their default
// procedure, modal runs, and the helpers that reach their controls.
//
// Building (CreateDialogIndirectParam): the dialog window is made hidden
// with the template's style, class ("#32770" unless the template names
// one whose cbWndExtra is at least DLGWINDOWEXTRA) and title, sized from
// the template's dialog units so that its client area has the template's
// size; DS_CENTER centres it on its owner (else on the screen), otherwise
// x, y count from the owner's client origin. The dialog procedure is set,
// WM_SETFONT gives the template font, then each control is made in
// template order (dialog order, dialog_nav.h) with WS_CHILD added and the
// font set. A control that cannot be made fails the whole dialog unless
// DS_NOFAILCREATE. Then WM_INITDIALOG (wParam: the first Tab stop, lParam:
// the caller's value) goes through the window procedure; a nonzero answer
// gives that control the focus. WS_VISIBLE in the template shows it.
//
// DefDlgProc offers each message to the dialog procedure first; a nonzero
// answer means handled, the result being DWLP_MSGRESULT (the procedure's
// own answer for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM,
// WM_VKEYTOITEM, WM_CHARTOITEM and WM_QUERYDRAGICON). Its own handling:
// the focus is kept inside the dialog across activation, WM_CLOSE becomes
// the IDCANCEL command (unless that button is disabled), WM_NEXTDLGCTL,
// DM_GETDEFID (the id set with DM_SETDEFID, else the default push button's,
// in the low word, DC_HASDEFID in the high; 0 when none) and DM_SETDEFID,
// WM_SETFONT / WM_GETFONT; the rest goes to DefWindowProc.
//
// Modal runs (DialogBoxIndirectParam): the owner (the top-level window of
// `parent`) is disabled, the dialog shown and the thread's messages
// pumped through IsDialogMessage until EndDialog; then the owner is
// enabled again and activated, the dialog destroyed, and EndDialog's
// result returned. Modal dialogs nest: a modal dialog may run another
// from one of its handlers. WM_QUIT ends the run with -1 and is posted
// again for the outer loop. A dialog that cannot be built gives -1.
//
// Threads: a dialog belongs to the thread that built it, like any window.
// Errors: ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template number;
// ERROR_INVALID_WINDOW_HANDLE; ERROR_CANNOT_FIND_WND_CLASS for a control
// class that does not exist.
#pragma once

#include "platform/ui/dialog/dialog_codes.h"
#include "platform/ui/dialog/dialog_nav.h"
#include "platform/ui/dialog/resources.h"
#include "platform/ui/window/window.h"

using DLGPROC = INT_PTR (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The template of the calls below is the structured form of resources.h,
// not the packed binary form of Windows.
using DLGTEMPLATE = dvr::DialogTemplate;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// The extra bytes a class of dialogs needs (DWLP_MSGRESULT, DWLP_DLGPROC,
// DWLP_USER).
#define DLGWINDOWEXTRA 24

// The class name of dialogs.
#define WC_DIALOG (MAKEINTATOM(0x8002))
inline constexpr const char* kDialogClassName = "#32770";

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM initParam);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM initParam);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
inline HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, t, parent, proc, 0);
}
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, name, parent, proc, 0);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, t, parent, proc, 0);
}
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, name, parent, proc, 0);
}

// Ends a modal run with `result` (the dialog is hidden at once and the
// owner enabled again); for a modeless dialog it only hides it.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels for this dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the default dialog font: width in the low word,
// height in the high word.
LONG GetDialogBaseUnits();

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text read as a decimal number (leading and trailing
// blanks allowed); *translated FALSE and 0 when it is not one or does
// not fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears every other button of first .. last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

#define CreateDialogIndirectParamA CreateDialogIndirectParam
#define CreateDialogParamA CreateDialogParam
#define DialogBoxIndirectParamA DialogBoxIndirectParam
#define DialogBoxParamA DialogBoxParam
#define DefDlgProcA DefDlgProc
#define SendDlgItemMessageA SendDlgItemMessage
#define SetDlgItemTextA SetDlgItemText
#define GetDlgItemTextA GetDlgItemText

namespace dvr {
// The dialog's base units (pixels per 4 horizontal and 8 vertical dialog
// units); false for a window that is not a dialog built here.
bool DialogBaseUnits(HWND dialog, SIZE* units);
// The base units of a font given by face and point size.
SIZE BaseUnitsOfFont(const char* face, int pointSize);
}  // namespace dvr
