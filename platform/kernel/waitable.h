// Waiting on kernel objects: WaitForSingleObject and WaitForMultipleObjects
// over events, mutexes, threads and processes.
//
// Every waitable object derives from dvr::WaitableObject. Their state is
// guarded by one process-wide lock (dvr::KernelLock), which is what lets a
// wait-all take every object at once or none. Time-outs run on the clock
// (platform/base/clock.h), so they follow virtual time in tests. Objects whose
// state changes outside this process (a named mutex held by another process,
// another process ending) are re-checked every few milliseconds of real time
// while a thread waits on them.
//
// Errors: a handle that is not a waitable object gives WAIT_FAILED with
// ERROR_INVALID_HANDLE; a count of 0 or above MAXIMUM_WAIT_OBJECTS, a null
// array, or one object twice in a wait-all give WAIT_FAILED with
// ERROR_INVALID_PARAMETER.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/base/wintypes.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 WAIT_OBJECT_0

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// waitAll FALSE: returns WAIT_OBJECT_0 + i for the first signalled object i
// (lowest index wins when several are), WAIT_ABANDONED_0 + i when it is a
// mutex whose owner ended without releasing it (the caller now owns it).
// waitAll TRUE: returns when every object is signalled at once and takes
// them all together; WAIT_ABANDONED_0 + i names an abandoned mutex among them.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

namespace dvr {

// Guards the state of every waitable object. Never held while calling out
// of the kernel layer.
std::mutex& KernelLock();

class WaitableObject : public HandleObject {
 public:
  // Under KernelLock: when the object is signalled for `threadId`, takes it
  // (an auto-reset event resets, a mutex becomes owned) and returns true;
  // *abandoned tells a mutex whose previous owner ended holding it.
  virtual bool TryAcquireLocked(DWORD threadId, bool* abandoned) = 0;
  // Under KernelLock: gives back what TryAcquireLocked just took, when a
  // wait-all cannot take the other objects.
  virtual void UndoAcquireLocked(DWORD threadId) { (void)threadId; }
  // Real milliseconds between re-checks for state that changes outside
  // this process; 0 when every change notifies waiters.
  virtual std::uint32_t PollIntervalMs() const { return 0; }

  // Under KernelLock. Called by a subclass after its state became signalled.
  void WakeWaitersLocked();
  void AddWaiterLocked(std::condition_variable_any* cv);
  void RemoveWaiterLocked(std::condition_variable_any* cv);

 private:
  std::vector<std::condition_variable_any*> waiters_;
};

}  // namespace dvr
