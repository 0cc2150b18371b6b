/*
 * Implements events as waitable objects whose state changes under KernelLock. Creating and opening
 * end in a new handle to a shared object, and SetEvent and ResetEvent meet in SetState. The name
 * table holds weak references, so a name alone does not keep its event alive.
 */
#include "platform/kernel/event.h"

#include <map>
#include <memory>
#include <string>

#include "platform/base/errors.h"
#include "platform/kernel/waitable.h"

namespace dvr {
namespace {

class EventObject : public WaitableObject {
 public:
  EventObject(bool manual, bool signalled) : manual_(manual), signalled_(signalled) {}

  bool TryAcquireLocked(DWORD, bool* abandoned) override {
    *abandoned = false;
    if (!signalled_) return false;
    // An auto-reset event is used up by the waiter that takes it.
    if (!manual_) signalled_ = false;
    return true;
  }
  // Gives back a signal taken by TryAcquireLocked; a manual-reset event lost nothing, so nothing
  // is restored.
  void UndoAcquireLocked(DWORD) override {
    if (!manual_) signalled_ = true;
  }
  void SetLocked(bool signalled) {
    signalled_ = signalled;
    if (signalled) WakeWaitersLocked();
  }

 private:
  const bool manual_;
  bool signalled_;
};

// Named events of this process, under KernelLock.
std::map<std::string, std::weak_ptr<EventObject>>& Names() {
  // Never destroyed, so it stays usable while the process shuts down.
  static auto* names = new std::map<std::string, std::weak_ptr<EventObject>>;
  return *names;
}

BOOL SetState(HANDLE handle, bool signalled) {
  auto event = LookupHandleAs<EventObject>(handle);
  if (!event) return FALSE;
  std::lock_guard lock(KernelLock());
  event->SetLocked(signalled);
  return TRUE;
}

}  // namespace
}  // namespace dvr

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  using namespace dvr;
  std::shared_ptr<EventObject> event;
  bool existed = false;
  {
    // Lookup and insertion share one lock, so two threads creating the same name get one event.
    std::lock_guard lock(KernelLock());
    if (name && *name) {
      auto& slot = Names()[name];
      event = slot.lock();
      existed = event != nullptr;
      // Also refills a slot whose earlier event has expired.
      if (!event) slot = event = std::make_shared<EventObject>(manualReset, initialState);
    } else {
      event = std::make_shared<EventObject>(manualReset, initialState);
    }
  }
  HANDLE handle = RegisterHandle(std::move(event));
  // Set last, so that registering the handle cannot disturb the result.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) {
  using namespace dvr;
  std::shared_ptr<EventObject> event;
  if (name && *name) {
    std::lock_guard lock(KernelLock());
    auto it = Names().find(name);
    if (it != Names().end()) event = it->second.lock();
  }
  if (!event) {
    // A null name is a bad parameter; an empty one counts as not found.
    SetLastError(name ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return RegisterHandle(std::move(event));
}

BOOL SetEvent(HANDLE event) { return dvr::SetState(event, true); }
BOOL ResetEvent(HANDLE event) { return dvr::SetState(event, false); }
