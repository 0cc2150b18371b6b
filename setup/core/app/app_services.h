// Small services of Corvane's application module that other parts call:
// process and account tests, processor affinity, waits that keep the
// thread's windows alive, window look-up, the folder browser's callback and
// the start-up splash window.
//
// All run on the calling thread (the GUI thread for the splash). Errors
// come back as FALSE / NULL; nothing is shown to the operator.
#pragma once

#include <functional>

#include "platform/base/wintypes.h"
#include "platform/kernel/net_users.h"
#include "platform/ui/dialog/common_dialogs.h"

class CWnd;

// TRUE when a running process of this machine (this system root: another
// root's processes are another machine's) has the executable name
// `exeName`, without regard to case ("Halbrek.exe" and "HALBREK" name the
// same program). FALSE when none does or the process list cannot be read.
BOOL IsProcessRunning(const char* exeName);

// TRUE when the logged-on account (GetUserName) is, by exact name, one of
// the machine's normal accounts that holds the administrator privilege.
BOOL IsCurrentUserAdministrator();

// Walks the machine's normal accounts (NetUserEnum, level 1) a page of at
// most `pageBytes` at a time: `visit` gets each page that was read and ends
// the walk by answering true. TRUE when a visit ended it; FALSE after the
// last page or when the list cannot be read.
BOOL VisitAccountPages(DWORD pageBytes, const std::function<bool(const USER_INFO_1* accounts, DWORD count)>& visit);

// Sets the processor affinity of the process that owns `hwnd` (this
// process for NULL). The system call's result; 0 when the window's process
// cannot be found.
BOOL SetWindowProcessAffinity(HWND hwnd, DWORD_PTR mask);

// Handles the calling thread's messages until `milliseconds` have passed,
// blocking between messages. Returns early when WM_QUIT arrives, leaving it
// in the queue for the outer loop.
void PumpMessagesFor(DWORD milliseconds);

// Handles the calling thread's messages until `thread` has ended (TRUE) or
// `milliseconds` have passed (FALSE), blocking between messages.
BOOL WaitThreadWithMessages(HANDLE thread, DWORD milliseconds);

// Waits for `thread` to end: TRUE when it has, FALSE when `limitMs` passed
// first (INFINITE: none) or the handle is bad. The calling thread's
// messages are handled meanwhile, so a message the ending thread sends to
// this one is answered. A WM_QUIT in the queue does not end the wait: it
// stays there for the outer loop, and from then on only messages sent by
// other threads are handled, the wait blocking in between.
BOOL JoinThreadWithMessages(HANDLE thread, DWORD limitMs);

// The top-level window with that title, or NULL.
HWND FindWindowByTitle(const char* title);

// The folder browser's callback: starts the browser at "c:\" and shows each
// selected folder's path as the status text, with the OK button enabled
// while the selection is a folder. Returns nonzero.
int BrowseFolderCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
// Frees a list SHBrowseForFolder returned; NULL is ignored.
void FreeItemIdList(LPITEMIDLIST list);

// The start-up splash: "Loading..." on the program's picture ("splash.bmp"
// of the current directory, else its own bitmap 135), magenta transparent,
// white text in Impact 10 pt in (20, 34, 240, 56), centred on the screen,
// fading in over half a second (it blocks the caller meanwhile).
// Show makes it (closing one still open), SetSplashText changes the text,
// CloseSplashScreen destroys it. Each does nothing when there is nothing
// to act on; Show is FALSE when the window cannot be made.
BOOL ShowSplashScreen(CWnd* parent);
void SetSplashText(const char* text);
void CloseSplashScreen();

// The bitmap resource of the splash picture and the file it is installed
// as beside the program.
inline constexpr int kSplashBitmapId = 135;
inline constexpr const char* kSplashBitmapFile = "corvane_splash.bmp";
