// The keys most of Corvane's pages and popups keep from their dialog: a
// dialog ends on Enter (IDOK) and Escape (IDCANCEL), but these windows end
// only through their own buttons, so their PreTranslateMessage reports a
// key-down of either as handled. A page or popup asks for that with
// CSkinDialog's kIgnoresEndKeys; another window writes it itself:
//
//   if (IsDialogEndKey(pMsg)) return TRUE;
//   return CDialog::PreTranslateMessage(pMsg);
//
// A window that wants the dialog's default handling of both keys simply
// does not call it. Any thread; no state.
#pragma once

#include "platform/mfc.h"

// TRUE for a WM_KEYDOWN of VK_RETURN or VK_ESCAPE; FALSE for anything else
// (null included).
BOOL IsDialogEndKey(const MSG* pMsg);
