// Waits that keep the calling thread's windows alive.
//
// MsgWaitForMultipleObjects waits for kernel objects (platform/kernel) or
// for input in the calling thread's queue. dvr::PumpUntil and its forms wait
// for a condition while dispatching the calling thread's messages; between
// messages they block (they do not spin) until a message, a timer, the
// object or the deadline. All timing runs on the clock, so virtual time
// drives them in tests.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kernel/waitable.h"
#include "platform/ui/core/messages.h"

#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_HOTKEY 0x0080u
#define QS_ALLPOSTMESSAGE 0x0100u
#define QS_RAWINPUT 0x0400u
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY | QS_RAWINPUT)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

// Returns WAIT_OBJECT_0 + i when object i is signalled (and takes it, as
// WaitForMultipleObjects does), WAIT_OBJECT_0 + count when the calling
// thread's queue holds input of `wakeMask` (posted messages and WM_QUIT for
// QS_POSTMESSAGE / QS_ALLPOSTMESSAGE, due timers for QS_TIMER, messages sent
// by other threads for QS_SENDMESSAGE), WAIT_TIMEOUT, or WAIT_FAILED
// (ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER). Input counts while it is
// in the queue, not only when new: a caller that leaves a message in the
// queue is woken at once again. count may be 0. waitAll TRUE is refused
// (ERROR_NOT_SUPPORTED): nothing here needs "all objects and input".
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

namespace dvr {

enum class PumpResult {
  kDone,      // the condition became true / the object was signalled
  kTimedOut,  // the deadline came first
  kQuit,      // WM_QUIT came first; it was posted again for the outer loop
  kFailed,    // a bad handle (the last error tells)
};

// Dispatches the calling thread's messages (TranslateMessage +
// DispatchMessage) until `done()` returns true or the clock reaches
// `deadlineMs` (an absolute MonotonicMs value; clock::kNever for none).
// `done` is checked first, after every message and whenever the thread is
// woken; a condition changed by another thread is noticed at the next
// message, or at once when that thread calls WakeMessageWait.
PumpResult PumpUntil(const std::function<bool()>& done, std::uint64_t deadlineMs);
// Dispatches until `object` (a kernel handle) is signalled or `milliseconds`
// pass (INFINITE: no limit).
PumpResult PumpUntilSignalled(HANDLE object, DWORD milliseconds);
// Dispatches for `milliseconds` (a Sleep that keeps the windows alive).
PumpResult PumpFor(DWORD milliseconds);

// Wakes the thread `threadId` if it waits in PumpUntil, GetMessage or
// MsgWaitForMultipleObjects, so it checks its condition again. No effect on
// a thread without a queue.
void WakeMessageWait(DWORD threadId);

}  // namespace dvr
