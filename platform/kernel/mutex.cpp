/*
 * Implements mutexes as waitable objects that record an owner thread and a recursion count, with a
 * lock file behind the named ones. Within the process one object stands for each open name, so
 * owner and count are shared by its handles; between processes the file decides. Ownership changes
 * under KernelLock. Each thread also lists the mutexes it took, and whatever is left on that list
 * when it ends is marked abandoned for the next taker.
 */
#include "platform/kernel/mutex.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/kernel/mutex_file.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace dvr {
namespace {

class MutexObject;

// The mutexes a thread owns, so that its end can abandon them.
struct OwnedByThread {
  // Weak, so that owning a mutex does not keep it alive after its last handle is closed.
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  ~OwnedByThread();
};

thread_local OwnedByThread t_owned;

class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject> {
 public:
  explicit MutexObject(std::unique_ptr<MutexFile> file) : file_(std::move(file)) {}

  bool TryAcquireLocked(DWORD tid, bool* abandoned) override {
    *abandoned = false;
    // The owner only counts up. The file is not asked again, as it is already locked through this
    // object.
    if (owner_ == tid) {
      ++count_;
      return true;
    }
    if (owner_ != 0) return false;
    if (file_) {
      if (!file_->TryLock(abandoned)) return false;
    } else {
      *abandoned = abandoned_;
      // Abandonment is reported once, to the thread that takes the mutex next.
      abandoned_ = false;
    }
    owner_ = tid;
    count_ = 1;
    // Kept so that UndoAcquireLocked can put the abandoned state back.
    lastTakeAbandoned_ = *abandoned;
    t_owned.mutexes.push_back(weak_from_this());
    return true;
  }

  // Takes back one acquisition as if it had not happened. If that take had reported an
  // abandonment, the mark is restored, or left in place in the file, so that the next taker still
  // learns of it.
  void UndoAcquireLocked(DWORD) override {
    if (--count_ > 0) return;
    abandoned_ = lastTakeAbandoned_;
    Free(!lastTakeAbandoned_);
  }

  // An unlock in another process wakes no waiter in this one, so a named mutex has to be tried
  // again at intervals.
  std::uint32_t PollIntervalMs() const override { return file_ ? 5 : 0; }

  bool ReleaseLocked(DWORD tid) {
    if (owner_ != tid || count_ == 0) return false;
    if (--count_ == 0) Free(true);
    return true;
  }

  // Under KernelLock, by the owner's thread as it ends.
  void AbandonLocked(DWORD tid) {
    if (owner_ != tid) return;
    count_ = 0;
    abandoned_ = true;
    Free(false);
  }

 private:
  // Must run on the owner's thread, because it removes the mutex from that thread's own list. With
  // `released` false the mark in the file stays set, which is how the next owner sees an
  // abandonment.
  void Free(bool released) {
    owner_ = 0;
    if (file_) file_->Unlock(released);
    auto& mine = t_owned.mutexes;
    std::erase_if(mine, [this](const auto& w) { return w.lock().get() == this || w.expired(); });
    WakeWaitersLocked();
  }

  std::unique_ptr<MutexFile> file_;  // null for an unnamed mutex
  DWORD owner_ = 0;
  LONG count_ = 0;
  bool abandoned_ = false;  // unnamed mutexes; named ones keep it in the file
  bool lastTakeAbandoned_ = false;
};

// The list still exists while this body runs; members are destroyed only after it.
OwnedByThread::~OwnedByThread() { AbandonMutexesOfThisThread(); }

// Named mutexes open in this process, under KernelLock.
std::map<std::string, std::weak_ptr<MutexObject>>& Names() {
  static auto* names = new std::map<std::string, std::weak_ptr<MutexObject>>;
  return *names;
}

// The mutex of `name` in this process, opening or creating it for the
// system when this process does not have it yet. Under KernelLock.
std::shared_ptr<MutexObject> FindOrOpen(std::string_view name, bool create, bool* existed) {
  // An entry whose mutex is gone, or whose opening failed, no longer locks and is filled again by
  // the next successful open.
  auto& slot = Names()[std::string(name)];
  if (auto known = slot.lock()) {
    *existed = true;
    return known;
  }
  auto file = MutexFile::Open(name, create, existed);
  if (!file) return nullptr;
  auto mutex = std::make_shared<MutexObject>(std::move(file));
  slot = mutex;
  return mutex;
}

}  // namespace

void AbandonMutexesOfThisThread() {
  std::lock_guard lock(KernelLock());
  // The list is moved out first, because AbandonLocked leads to Free, which erases from
  // t_owned.mutexes and would upset the loop. A repeated call finds the list empty.
  auto owned = std::move(t_owned.mutexes);
  t_owned.mutexes.clear();
  DWORD tid = GetCurrentThreadId();
  for (auto& weak : owned) {
    if (auto mutex = weak.lock()) mutex->AbandonLocked(tid);
  }
}

}  // namespace dvr

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  using namespace dvr;
  std::shared_ptr<MutexObject> mutex;
  bool existed = false;
  {
    std::lock_guard lock(KernelLock());
    if (name && *name) {
      mutex = FindOrOpen(StripNamespacePrefix(name), true, &existed);
      // MutexFile::Open has already set the last error.
      if (!mutex) return nullptr;
    } else {
      mutex = std::make_shared<MutexObject>(nullptr);
    }
    bool abandoned = false;
    if (initialOwner && !existed) mutex->TryAcquireLocked(GetCurrentThreadId(), &abandoned);
  }
  HANDLE handle = RegisterHandle(std::move(mutex));
  // Set last, so that nothing done on the way can replace the code by which callers detect an
  // existing mutex.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) {
  using namespace dvr;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<MutexObject> mutex;
  {
    std::lock_guard lock(KernelLock());
    bool existed = false;
    mutex = FindOrOpen(StripNamespacePrefix(name), false, &existed);
    if (!mutex) return nullptr;
  }
  return RegisterHandle(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = dvr::LookupHandleAs<dvr::MutexObject>(handle);
  if (!mutex) return FALSE;
  // Held for the owner check and the release together, so that no other thread of the process acts
  // between them.
  std::lock_guard lock(dvr::KernelLock());
  if (!mutex->ReleaseLocked(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
