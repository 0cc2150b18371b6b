// Windows of other processes.
//
// Every process of the system root that has windows keeps an endpoint, a
// Unix socket under <root>/run/ui/sock, and publishes its top-level windows
// (handle, process, thread, class, title) in <root>/run/ui/windows, kept up
// to date as windows come, go and change their title. A process also holds a
// lock under <root>/run/ui/proc for as long as it lives, which is how
// others tell it is alive: the entries, the handle ranges and the endpoint
// of a process whose lock is free are removed by whoever meets them, so a
// process that ended (even killed) leaves nothing FindWindow returns, and a
// new process reusing its pid is not taken for it.
//
// Reaching a window of another process by handle: PostMessage,
// SendMessage, SendMessageTimeout, SendNotifyMessage (message_queue.h, for
// the plain-data messages listed there), IsWindow, GetWindowThreadProcessId,
// GetClassName, GetWindowText and SetForegroundWindow.
#pragma once

#include "platform/ui/core/messages.h"

// The first top-level window whose class and title match, without regard to
// case; a NULL class or title matches any. Windows of this process come
// first, then those of other processes of the system root. Message-only
// windows are not found. NULL when none matches.
HWND FindWindow(LPCSTR className, LPCSTR windowName);

#define FindWindowA FindWindow
