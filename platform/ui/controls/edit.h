// The EDIT class: single-line and multi-line text fields.
//
// Text is UTF-8; positions (selection, caret, EM_ messages) count bytes and
// always fall on character boundaries. Lines of a multi-line edit end at
// "\r\n" (the text keeps what the program set; Enter inserts "\r\n"); there
// is no word wrap: the text scrolls sideways (ES_AUTOHSCROLL) and down
// (ES_AUTOVSCROLL) to keep the caret in view, and a single-line edit
// scrolls sideways to its caret whatever its style, so typing is never
// lost off the edge. ES_LEFT, ES_CENTER, ES_RIGHT align each line.
//
// Typing: WM_CHAR inserts in place of the selection, and so does WM_IME_CHAR
// with the one character whose UTF-8 bytes it carries. ES_NUMBER refuses
// anything but digits, ES_UPPERCASE / ES_LOWERCASE convert letters,
// ES_READONLY (EM_SETREADONLY) refuses every change from the keyboard but
// keeps the caret and selection moving. The text limit (EM_LIMITTEXT /
// EM_SETLIMITTEXT, bytes; 30000 for a new single-line edit, none for a
// multi-line one; 0 removes it) cuts what is typed, pasted or replaced to
// fit and sends EN_MAXTEXT when something was cut; WM_SETTEXT is not
// limited. Keys: arrows, Home/End (the line),
// Ctrl+Home/End (the text), Ctrl+Left/Right (words), Page Up/Down
// (multi-line), Shift with any of them extends the selection, Backspace and
// Delete, Ctrl+A selects everything, Ctrl+C/X/V and Shift+Insert /
// Shift+Delete copy, cut and paste, Ctrl+Z undoes. Mouse: a press places the caret (Shift
// extends), a drag selects (the edit holds the capture), a double click
// selects the word.
//
// Undo (EM_UNDO, WM_UNDO, Ctrl+Z): one step, the text and selection
// before the last change the user made (a run of typed characters is one
// change; EM_REPLACESEL counts when its wParam allows undo); undoing again
// redoes. WM_SETTEXT and EM_EMPTYUNDOBUFFER forget the step; EM_CANUNDO
// tells whether there is one.
//
// ES_PASSWORD shows each character as the password character (EM_SETPASSWORDCHAR;
// '*' by default, 0 shows the text); WM_GETTEXT still answers the text, but
// WM_COPY and WM_CUT refuse to put it on the clipboard.
//
// Notifications (WM_COMMAND to the parent): EN_UPDATE before a change made
// by the user is shown, EN_CHANGE after it (also after WM_SETTEXT,
// EM_REPLACESEL: every change of the text), EN_MAXTEXT, EN_SETFOCUS,
// EN_KILLFOCUS. WM_SETTEXT sends EN_UPDATE and EN_CHANGE too.
//
// Colours: the parent's WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC for a
// read-only or disabled edit. The caret is the system caret (CreateCaret)
// while the edit has the focus. WM_GETDLGCODE answers DLGC_WANTCHARS |
// DLGC_HASSETSEL | DLGC_WANTARROWS, plus DLGC_WANTALLKEYS for a multi-line
// edit with ES_WANTRETURN.
//
// The clipboard: WM_COPY / WM_CUT / WM_PASTE put and take the system
// clipboard's CF_TEXT (platform/ui/clipboard), or go to the clipboard
// plugged in with dvr::SetEditClipboard (below) instead; WM_CLEAR only
// deletes the selection.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define WC_EDIT "Edit"

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_EMPTYUNDOBUFFER 0x00CD
#ifndef WM_UNDO
#define WM_UNDO 0x0304
#endif

#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
#define EC_USEFONTINFO 0xFFFF

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303

namespace dvr {

// Where the edit controls' cut, copy and paste go: `put` receives copied
// text, `get` answers the text to paste (empty: nothing); either may be
// empty. Installing an empty pair goes back to the system clipboard.
// Thread-safe.
struct EditClipboard {
  std::function<void(const std::string&)> put;
  std::function<std::string()> get;
};
void SetEditClipboard(EditClipboard clipboard);

}  // namespace dvr
