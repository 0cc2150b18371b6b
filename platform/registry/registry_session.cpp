/*
 * Opens one registry call: the constructor takes the lock and picks the store, then Resolve ties a
 * handle to that store. The lock lasts as long as the Session, which keeps its store pointer
 * valid.
 */
#include "platform/registry/registry_session.h"

#include <memory>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"

namespace dvr::registry {

namespace {

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// The open store; replaced when the system root changes. Guarded by
// RegistryLock.
std::unique_ptr<Store>& CurrentStore() {
  static std::unique_ptr<Store> store;
  return store;
}

}  // namespace

Session::Session() : lock_(RegistryLock()) {
  auto path = dvr::SystemRoot() / "registry.db";
  auto& current = CurrentStore();
  if (!current || current->Path() != path) {
    // If building the new store throws, none is left behind and the next Session tries again.
    current.reset();
    current = std::make_unique<Store>(path);
  }
  store_ = current.get();
}

LONG Session::Resolve(HKEY handle, DWORD need, OpenKey* key) {
  if (auto root = PredefinedKey(handle)) {
    *key = OpenKey{*root, {}, 0xFFFFFFFFu, *root == kCurrentUserKey ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"};
  } else if (auto found = FindOpenKey(handle)) {
    *key = std::move(*found);
  } else {
    return ERROR_INVALID_HANDLE;
  }
  if (need && !(key->access & need)) return ERROR_ACCESS_DENIED;
  // Key ids mean something only within one database file.
  if (!key->database.empty() && key->database != store_->Path()) return ERROR_KEY_DELETED;
  return ERROR_SUCCESS;
}

}  // namespace dvr::registry
