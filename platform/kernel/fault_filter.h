// SetErrorMode and SetUnhandledExceptionFilter over POSIX signals.
//
// A process's last-chance handler for faults: once a filter is set, the
// signals SIGSEGV, SIGBUS, SIGFPE and SIGILL of any thread run it, on an
// alternate signal stack, so that a stack overflow still reaches it: the
// thread that installs the filter gets one then, and every thread the
// platform starts has its own (platform/base/thread_fault_stack.h). The
// filter runs inside the signal handler: it may use only async-signal-safe
// calls (open/write/close, no allocation, no locks).
//
// Its answer decides what follows:
//   EXCEPTION_EXECUTE_HANDLER     the process ends, killed by the signal
//                                 (a parent sees the signal as its status)
//   EXCEPTION_CONTINUE_SEARCH     as if no filter were set: the signal's
//                                 handling from before the first filter
//                                 (the default: the process ends)
//   EXCEPTION_CONTINUE_EXECUTION  the faulting code runs on (it retries the
//                                 faulting instruction)
// Setting the filter to null puts the earlier handling back.
//
// SetErrorMode only records its flags: there is no system error box here
// for SEM_NOGPFAULTERRORBOX to switch off. Both calls are thread-safe and
// answer the previous value.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include "platform/base/thread_fault_stack.h"
#include "platform/base/wintypes.h"

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004u
#define SEM_NOOPENFILEERRORBOX 0x8000u

#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

// The fault as the kernel reports it: the signal with its code and address,
// and the registers at the fault.
struct EXCEPTION_POINTERS {
  siginfo_t* ExceptionRecord;
  ucontext_t* ContextRecord;
};
using PEXCEPTION_POINTERS = EXCEPTION_POINTERS*;
using LPEXCEPTION_POINTERS = EXCEPTION_POINTERS*;

using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(EXCEPTION_POINTERS* pointers);

UINT SetErrorMode(UINT mode);
UINT GetErrorMode();
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
