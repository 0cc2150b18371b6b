// One registry call's hold on the registry: the process-wide lock and the
// store of the current system root (one connection per database file,
// reopened when DVR_ROOT points elsewhere). Calls from all threads pass
// through here one at a time; other processes are kept apart by SQLite.
#pragma once

#include <mutex>

#include "platform/base/wintypes.h"
#include "platform/registry/registry_handles.h"
#include "platform/registry/registry_store.h"

namespace dvr::registry {

// Rights a handle needs for each kind of call.
inline constexpr DWORD kNeedQuery = 0x0001;      // KEY_QUERY_VALUE
inline constexpr DWORD kNeedSet = 0x0002;        // KEY_SET_VALUE
inline constexpr DWORD kNeedCreate = 0x0004;     // KEY_CREATE_SUB_KEY
inline constexpr DWORD kNeedEnumerate = 0x0008;  // KEY_ENUMERATE_SUB_KEYS
inline constexpr DWORD kNeedNothing = 0;
// Deleting a key takes any right that writes: KEY_SET_VALUE,
// KEY_CREATE_SUB_KEY or DELETE.
inline constexpr DWORD kAnyWriteRight = 0x0002 | 0x0004 | 0x00010000;

class Session {
 public:
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Store& store() { return *store_; }

  // The key behind a handle, checked for the right `need` (for
  // kAnyWriteRight: any one of its bits). ERROR_INVALID_HANDLE,
  // ERROR_ACCESS_DENIED, or ERROR_KEY_DELETED for a handle into a registry
  // that is no longer the current one.
  LONG Resolve(HKEY handle, DWORD need, OpenKey* key);

 private:
  std::unique_lock<std::mutex> lock_;
  Store* store_;
};

}  // namespace dvr::registry
