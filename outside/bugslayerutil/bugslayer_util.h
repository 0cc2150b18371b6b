// Stand-in for BugslayerUtil, the crash-text library: two texts that
// describe a fault for a crash report. The real library is absent here.
//
// Both calls are meant for a fault filter (platform/kernel/fault_filter.h)
// and are async-signal-safe: no allocation, no locks, no stdio. Each writes
// into a static buffer of its own and returns it; the text stays valid
// until the next call of the same function, and the caller does not free it.
// Not thread-safe (a process handles one fault at a time).
#pragma once

#include "platform/kernel/fault_filter.h"

// "<signal name> (code <n>) at address 0x<hex> in <module>+0x<offset>": the
// signal, its si_code, the faulting address, and the module that holds the
// faulting instruction with the offset into it (found with dladdr; "unknown
// module" when none is). Null pointers give "no fault information".
const char* GetFaultReason(EXCEPTION_POINTERS* pointers);

// The general registers at the fault (x86-64: RAX to R15, RIP and EFLAGS),
// one "NAME=0x<16 hex digits>" per line. Other machines: "no registers".
const char* GetRegisterString(EXCEPTION_POINTERS* pointers);
