// Internal: binds a class-library object to the window that the calling
// thread creates next, through a CBT hook installed for that one creation.
// Creations nest (a child made in OnCreate), so each scope saves the
// thread's pending object and hook and puts them back when it ends.
#pragma once

#include "platform/kernel/thread.h"
#include "platform/ui/queue/hooks.h"

namespace dvr::mfc {

template <typename Object>
class CreationHookScope {
 public:
  // `pending` and `hook` are the thread's slots that `proc` reads.
  CreationHookScope(Object*& pending, HHOOK& hook, Object* object, HOOKPROC proc)
      : pending_(pending), hook_(hook), savedObject_(pending), savedHook_(hook) {
    pending_ = object;
    hook_ = SetWindowsHookEx(WH_CBT, proc, nullptr, GetCurrentThreadId());
  }
  ~CreationHookScope() {
    if (hook_) UnhookWindowsHookEx(hook_);
    pending_ = savedObject_;
    hook_ = savedHook_;
  }
  CreationHookScope(const CreationHookScope&) = delete;
  CreationHookScope& operator=(const CreationHookScope&) = delete;

 private:
  Object*& pending_;
  HHOOK& hook_;
  Object* savedObject_;
  HHOOK savedHook_;
};

}  // namespace dvr::mfc
