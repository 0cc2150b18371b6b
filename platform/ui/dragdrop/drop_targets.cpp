// The table of drop targets by window.
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/ui/dragdrop/drag_drop.h"

namespace dvr::dnd {
namespace {

struct TargetTable {
  std::mutex lock;
  std::map<std::uint32_t, Target*> targets;
};

TargetTable& T() {
  // Never freed, so windows and targets torn down during static destruction can still use the
  // table.
  static auto* table = new TargetTable;
  return *table;
}

std::uint32_t Key(HWND hwnd) { return static_cast<std::uint32_t>(hwnd); }

}  // namespace

BOOL RegisterTarget(HWND window, Target* target) {
  if (!window || !IsWindow(window) || !target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  TargetTable& t = T();
  std::lock_guard guard(t.lock);
  // Windows destroyed without a revoke leave entries behind; they go here.
  std::erase_if(t.targets, [](const auto& entry) { return !IsWindow(HWND(entry.first)); });
  // emplace leaves an existing entry as it is, so registering the same target twice for a window
  // fails as well.
  if (!t.targets.emplace(Key(window), target).second) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return TRUE;
}

BOOL RevokeTarget(HWND window) {
  TargetTable& t = T();
  std::lock_guard guard(t.lock);
  // Only the entry goes; the target object still belongs to whoever registered it.
  if (t.targets.erase(Key(window)) == 0) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

Target* TargetFor(HWND window, HWND* registered) {
  TargetTable& t = T();
  *registered = HWND();
  for (HWND at = window; at && IsWindow(at); at = GetParent(at)) {
    // Locked for each step and released before the caller uses the target. The mutex is not
    // recursive, so a target may register or revoke from inside its own calls only because of
    // this.
    std::lock_guard guard(t.lock);
    auto it = t.targets.find(Key(at));
    if (it != t.targets.end()) {
      *registered = at;
      return it->second;
    }
  }
  return nullptr;
}

}  // namespace dvr::dnd
