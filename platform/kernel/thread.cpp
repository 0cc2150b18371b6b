/*
 * Runs a start routine on a detached pthread and gives the caller a waitable handle for it. The
 * handle table and the new thread each hold a reference to one ThreadObject, so the record lasts
 * until both are done with it. CreateThread starts the pthread, waits until it has published its
 * id and then registers the handle. The state that changes (id, suspension, end and exit code) is
 * read and written under KernelLock.
 */
#include "platform/kernel/thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/base/errors.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/waitable.h"

namespace dvr {
namespace {

class ThreadObject : public WaitableObject {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
      : start_(start), parameter_(parameter), suspended_(suspended) {}

  bool TryAcquireLocked(DWORD, bool* abandoned) override {
    *abandoned = false;
    // Nothing is taken: once ended, the thread satisfies every later wait.
    return ended_;
  }

  // The body of the new thread; `self` keeps the record alive to the end.
  static void Run(std::shared_ptr<ThreadObject> self) {
    {
      std::unique_lock lock(KernelLock());
      self->id_ = GetCurrentThreadId();
      self->started_.notify_all();
      // The id is published before this wait, or CreateThread would hang on a suspended thread.
      // Waiting lets go of KernelLock, which ResumeThread needs.
      self->started_.wait(lock, [&] { return !self->suspended_; });
    }
    DWORD code = self->start_(self->parameter_);
    // Mutexes left held become abandoned before the handle is signalled, so
    // a thread that waits for this one and then for the mutex sees it so.
    AbandonMutexesOfThisThread();
    std::lock_guard lock(KernelLock());
    self->exitCode_ = code;
    self->ended_ = true;
    self->WakeWaitersLocked();
  }

  // Under KernelLock.
  DWORD WaitForIdLocked(std::unique_lock<std::mutex>& lock) {
    started_.wait(lock, [&] { return id_ != 0; });
    return id_;
  }
  DWORD ResumeLocked() {
    DWORD previous = suspended_ ? 1 : 0;
    suspended_ = false;
    started_.notify_all();
    return previous;
  }
  // A routine that returns 259 looks as if it were still running; waiting on the handle tells the
  // two apart.
  DWORD ExitCodeLocked() const { return ended_ ? exitCode_ : STILL_ACTIVE; }

 private:
  LPTHREAD_START_ROUTINE start_;
  LPVOID parameter_;
  bool suspended_;
  bool ended_ = false;
  DWORD id_ = 0;
  DWORD exitCode_ = STILL_ACTIVE;
  // One condition variable serves two waits: the creator's for the id and the new thread's for its
  // resumption. Each tests its own predicate, so a wake-up meant for the other does no harm.
  std::condition_variable_any started_;
};

void* ThreadMain(void* arg) {
  PrepareThreadForFaults();
  // Takes over the heap-held reference made by StartDetached and frees it on return.
  std::unique_ptr<std::shared_ptr<ThreadObject>> self(static_cast<std::shared_ptr<ThreadObject>*>(arg));
  ThreadObject::Run(std::move(*self));
  return nullptr;
}

// pthread rather than std::thread, for the stack size.
bool StartDetached(std::shared_ptr<ThreadObject> object, SIZE_T stackSize) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // pthreads refuses a size below PTHREAD_STACK_MIN, so a smaller request is raised to it; 0 keeps
  // the default.
  if (stackSize) pthread_attr_setstacksize(&attr, std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN));
  auto* arg = new std::shared_ptr<ThreadObject>(std::move(object));
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, ThreadMain, arg);
  pthread_attr_destroy(&attr);
  // No thread took the argument over, so it is freed here.
  if (rc != 0) delete arg;
  return rc == 0;
}

}  // namespace
}  // namespace dvr

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  using namespace dvr;
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
  if (!StartDetached(object, stackSize)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  DWORD id;
  {
    std::unique_lock lock(KernelLock());
    id = object->WaitForIdLocked(lock);
  }
  if (threadId) *threadId = id;
  // The thread may already have ended; object has kept its record alive, so the handle is then
  // signalled from the start.
  return RegisterHandle(std::move(object));
}

std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* argument,
                              unsigned initFlags, unsigned* threadId) {
  // Same calling shape on this platform: unsigned and DWORD are one type.
  static_assert(sizeof(unsigned) == sizeof(DWORD));
  // Stays 0 if CreateThread fails, and threadId then gets 0.
  DWORD id = 0;
  HANDLE handle = CreateThread(static_cast<LPSECURITY_ATTRIBUTES>(security), stackSize,
                               start, argument, initFlags, &id);
  if (threadId) *threadId = id;
  return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD ResumeThread(HANDLE thread) {
  auto object = dvr::LookupHandleAs<dvr::ThreadObject>(thread);
  if (!object) return static_cast<DWORD>(-1);
  std::lock_guard lock(dvr::KernelLock());
  return object->ResumeLocked();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = dvr::LookupHandleAs<dvr::ThreadObject>(thread);
  if (!object || !exitCode) {
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(dvr::KernelLock());
  *exitCode = object->ExitCodeLocked();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // Cached for each thread, so the system call is made once per thread.
  thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
