// MessageBox: a question with buttons.
//
// On a display someone looks at, a small modal dialog of our own (the
// text, the buttons of the MB_ type, the default button of MB_DEFBUTTONn,
// Escape for Cancel where there is one) owned by `owner`, which is disabled
// while it runs. Otherwise the question goes to the scripted answers
// (answer_script.h): the answer's button is returned as it is, and an
// unscripted question returns IDCANCEL when the box has a Cancel button,
// else IDNO when it has a No button, else IDOK (or IDABORT for
// abort/retry/ignore).
//
// Returns the id of the button chosen (IDOK, IDCANCEL, IDYES, ...); 0 when
// the dialog could not be made.
#pragma once

#include "platform/ui/dialog/dialog_codes.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#define MessageBoxA MessageBox
