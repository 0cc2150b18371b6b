// Message queues: posting, sending, retrieving and dispatching messages.
//
// Every thread gets its own queue the first time it calls a function of this
// layer. A thread's queue holds messages posted to its windows and to the
// thread, messages other threads send to its windows, the WM_QUIT request
// and its timers. Retrieval (GetMessage, PeekMessage) first handles the
// messages sent to the thread (calling the procedures right there), then
// hands out posted messages in the order they were posted, then WM_QUIT,
// then a WM_TIMER of a timer that fell due (timer.h).
//
// SendMessage to a window of the calling thread calls its procedure
// directly. To a window of another thread it queues the call for that
// thread and blocks until the thread handles it; while it blocks, the sender
// keeps handling messages sent to its own windows, so two threads that send
// to each other never deadlock. To a window of another process it goes
// through that process's endpoint (find_window.h): only plain-data messages
// cross (private messages from WM_USER up, registered messages, WM_NULL,
// WM_CLOSE and WM_COPYDATA, whose data is copied); any other message fails
// with ERROR_MESSAGE_SYNC_ONLY, and a process that does not answer within
// kCrossProcessSendTimeoutMs makes SendMessage return 0 with ERROR_TIMEOUT.
// WM_COPYDATA needs a COPYDATASTRUCT and carries at most 16 MiB
// (ERROR_INVALID_PARAMETER otherwise), in this process as across processes.
//
// Errors: a message to a handle that is not a live window fails (FALSE or 0)
// with ERROR_INVALID_WINDOW_HANDLE, also when the window dies before its
// thread handled a sent message. PostThreadMessage to a thread without a
// queue gives ERROR_INVALID_THREAD_ID.
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/core/ui_errors.h"

using PDWORD_PTR = DWORD_PTR*;

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

#define SMTO_NORMAL 0x0000u
#define SMTO_BLOCK 0x0001u
#define SMTO_ABORTIFHUNG 0x0002u
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008u

#define ISMEX_NOSEND 0x00000000u
#define ISMEX_SEND 0x00000001u

inline constexpr DWORD kCrossProcessSendTimeoutMs = 30000;

// Blocks until a message for the filter is there. Returns 0 for WM_QUIT
// (which passes every filter), -1 with ERROR_INVALID_WINDOW_HANDLE for a
// filter window that is not a window, else nonzero. A filter range of 0, 0
// takes every message.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Like GetMessage without blocking: TRUE when a message was there.
// PM_REMOVE takes it out of the queue; PM_NOREMOVE leaves it.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Turns a WM_KEYDOWN / WM_SYSKEYDOWN of a key that types a character into
// WM_CHAR / WM_SYSCHAR, queued to be taken next; TRUE when it did
// (platform/display/keyboard.cpp, which knows the key state).
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of msg->hwnd (a window of the calling thread), or the
// TIMERPROC of a WM_TIMER of a live timer; returns the procedure's result.
LRESULT DispatchMessage(const MSG* msg);

// Queues a message for the window's thread and returns at once. hwnd NULL
// posts to the calling thread. Pointers in wParam/lParam are the caller's
// to keep alive.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's message loop to end: GetMessage returns 0 with
// WM_QUIT (wParam: exitCode) once the posted messages before it are handled.
void PostQuitMessage(int exitCode);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessage with a time-out in milliseconds on the clock. Returns nonzero
// and the result in *result when the message was handled in time; 0 with
// ERROR_TIMEOUT when not (the message may still be handled later). SMTO_BLOCK:
// the sender does not handle messages sent to it while it waits.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           PDWORD_PTR result);
// Like SendMessage to a window of the calling thread; to another thread's
// window it queues the call and returns at once (TRUE).
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE while the calling thread handles a message sent by another thread.
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);

// Position (packed as MAKELONG(x, y)) and time of the last message
// GetMessage or PeekMessage took.
DWORD GetMessagePos();
LONG GetMessageTime();

// A message number from 0xC000 to 0xFFFF for the name, the same for every
// process of the system root (names compare without regard to case); 0 with
// ERROR_INVALID_PARAMETER for an empty name.
UINT RegisterWindowMessage(LPCSTR name);

#define GetMessageA GetMessage
#define PeekMessageA PeekMessage
#define DispatchMessageA DispatchMessage
#define PostMessageA PostMessage
#define PostThreadMessageA PostThreadMessage
#define SendMessageA SendMessage
#define SendMessageTimeoutA SendMessageTimeout
#define SendNotifyMessageA SendNotifyMessage
#define RegisterWindowMessageA RegisterWindowMessage

namespace dvr {

// Takes out of the queue of `hwnd`'s thread every posted `message` for
// `hwnd` whose wParam is `wParam`; returns how many. For notifications
// that must not outlive what they are about (a closed socket's, whose
// number the host hands to the next socket at once).
int RemovePostedMessages(HWND hwnd, UINT message, WPARAM wParam);

// Queues a keyboard message (key or character) for a thread, behind what
// came before it. Its window is chosen when the thread takes it: the
// thread's focus window then, else its active window, else the foreground
// window when it is the thread's; with none of them it is dropped. So a
// key typed after a click belongs to the field the click gives the
// keyboard, however late the thread handles the click. FALSE with
// ERROR_INVALID_THREAD_ID for a thread without a queue.
BOOL PostKeyboardMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace dvr
