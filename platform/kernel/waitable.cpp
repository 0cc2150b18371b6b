/*
 * Waits by running an acquiring predicate under KernelLock until it succeeds or the deadline
 * passes. WaitForMultipleObjects resolves the handles, registers its own condition variable with
 * each object and hands TryAny or TryAll to clock::WaitUntil; WakeWaitersLocked makes sleeping
 * waits check again.
 */
#include "platform/kernel/waitable.h"

#include <algorithm>
#include <memory>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/kernel/thread.h"

namespace dvr {

std::mutex& KernelLock() {
  static std::mutex* lock = new std::mutex;  // outlives static destructors and thread exits
  return *lock;
}

void WaitableObject::WakeWaitersLocked() {
  for (auto* cv : waiters_) cv->notify_all();
}

void WaitableObject::AddWaiterLocked(std::condition_variable_any* cv) { waiters_.push_back(cv); }

// Erases one entry only: a wait-any may list an object twice, which adds the variable twice and is
// matched by two removals.
void WaitableObject::RemoveWaiterLocked(std::condition_variable_any* cv) {
  auto it = std::find(waiters_.begin(), waiters_.end(), cv);
  if (it != waiters_.end()) waiters_.erase(it);
}

namespace {

using Objects = std::vector<std::shared_ptr<WaitableObject>>;

DWORD Fail(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

// Under KernelLock: takes the first signalled object, or none.
bool TryAny(const Objects& objects, DWORD tid, DWORD* result) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    bool abandoned = false;
    if (objects[i]->TryAcquireLocked(tid, &abandoned)) {
      *result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
      return true;
    }
  }
  return false;
}

// Under KernelLock: takes every object, or gives back what it took.
bool TryAll(const Objects& objects, DWORD tid, DWORD* result) {
  // WAIT_FAILED stands for no abandoned object yet; indexes stay below 64, so none can equal it.
  DWORD firstAbandoned = WAIT_FAILED;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    bool abandoned = false;
    // A failure at index 2 undoes 1, then 0; the object that refused has nothing to undo.
    if (!objects[i]->TryAcquireLocked(tid, &abandoned)) {
      while (i-- > 0) objects[i]->UndoAcquireLocked(tid);
      return false;
    }
    if (abandoned && firstAbandoned == WAIT_FAILED) firstAbandoned = static_cast<DWORD>(i);
  }
  *result = firstAbandoned == WAIT_FAILED ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + firstAbandoned;
  return true;
}

std::uint32_t PollInterval(const Objects& objects) {
  std::uint32_t poll = 0;
  for (const auto& o : objects) {
    // Zero means no polling, so intervals of 0, 50 and 10 give 10.
    std::uint32_t p = o->PollIntervalMs();
    if (p && (!poll || p < poll)) poll = p;
  }
  return poll;
}

}  // namespace
}  // namespace dvr

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  using namespace dvr;
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return Fail(ERROR_INVALID_PARAMETER);
  // Taken first, so time spent looking up handles and getting the lock counts against the
  // time-out.
  std::uint64_t deadline = clock::DeadlineAfter(milliseconds);
  Objects objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandleAs<WaitableObject>(handles[i]);
    if (!object) return Fail(ERROR_INVALID_HANDLE);
    // Compares objects rather than handles, so two handles to one object are caught too.
    if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
    objects.push_back(std::move(object));
  }
  DWORD tid = GetCurrentThreadId();
  DWORD result = WAIT_TIMEOUT;
  std::condition_variable_any cv;
  std::unique_lock lock(KernelLock());
  // Registered under the lock before the first check, so no wake-up can fall between check and
  // sleep.
  for (auto& o : objects) o->AddWaiterLocked(&cv);
  clock::WaitUntil(
      lock, cv, deadline,
      [&] { return waitAll ? TryAll(objects, tid, &result) : TryAny(objects, tid, &result); },
      PollInterval(objects));
  // The objects hold raw pointers to cv, which dies on return.
  for (auto& o : objects) o->RemoveWaiterLocked(&cv);
  return result;
}
