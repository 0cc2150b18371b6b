// Internal: the one place where a thread blocks for its queue, and the
// handling of messages other threads sent to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/waitable.h"
#include "platform/ui/core/ui_state.h"

namespace dvr::ui {

enum class WakeReason { kWoken, kObject, kTimeout };

// Blocks until queue.wakeSeq differs from `seen` (something arrived), one of
// `objects` is signalled (then taken; its index in *index, *abandoned for an
// abandoned mutex), or the clock reaches `deadlineMs`. Objects are checked
// first. `seen` must have been read under UiLock together with the check
// that found nothing to do, so nothing that arrives in between is missed.
WakeReason WaitForWake(ThreadQueue& queue, std::uint64_t seen,
                       const std::vector<std::shared_ptr<WaitableObject>>& objects, std::uint64_t deadlineMs,
                       DWORD* index = nullptr, bool* abandoned = nullptr);

// Calls the procedures for every message other threads sent to the calling
// thread (whose queue is `queue`), answering their senders. True if any.
bool ProcessSentMessages(ThreadQueue& queue);

// Under UiLock: when the thread must wake for its timers at the latest:
// the earliest expiry plus the timer's tolerance, or kNever.
std::uint64_t NextTimerDueLocked(const ThreadQueue& queue);
// Under UiLock: the due timer matching the filter that expired first, or null.
Timer* DueTimerLocked(ThreadQueue& queue, HWND filter, std::uint64_t nowMs);
// Under UiLock: sets the next expiry after a WM_TIMER was handed out.
void RescheduleLocked(Timer& timer, std::uint64_t nowMs);
// Under UiLock: whether a message for `hwnd` passes a retrieval filter.
bool PassesWindowFilterLocked(HWND hwnd, HWND filter);
// Under UiLock: drops the timers and queued messages of a dying window.
void ForgetWindowLocked(const Window& w);

}  // namespace dvr::ui
