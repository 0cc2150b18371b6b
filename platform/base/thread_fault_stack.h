// The alternate signal stack of each thread the platform starts.
//
// A thread whose own stack overflowed can run a fault handler only on a
// stack set aside for signals, and such a stack belongs to one thread. The
// fault filter (platform/kernel/fault_filter.h) gives one to the thread
// that installs it; every thread the platform starts calls
// PrepareThreadForFaults before it runs anything else.
#pragma once

#include <cstddef>

namespace dvr {

// Room for a fault handler and what it calls on a stack that overflowed.
inline constexpr std::size_t kThreadFaultStackSize = 256 * 1024;

// Gives the calling thread an alternate signal stack of its own, unless it
// has one already (set by this call before, or a sanitizer's own); the
// thread's end takes it away and frees it.
void PrepareThreadForFaults();

}  // namespace dvr
