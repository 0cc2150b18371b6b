#include "platform/base/handle_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/errors.h"

namespace dvr {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<HandleObject>> objects;
  // Multiples of 4 from 4, as Windows hands them out; never reused.
  std::uintptr_t next = 4;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives static destructors of other objects
  return *table;
}

std::uintptr_t Key(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE RegisterHandle(std::shared_ptr<HandleObject> object) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  std::uintptr_t key = table.next;
  table.next += 4;
  table.objects.emplace(key, std::move(object));
  return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<HandleObject> LookupHandle(HANDLE handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.objects.find(Key(handle));
  if (it == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

HANDLE DuplicateHandleOf(HANDLE handle) {
  auto object = LookupHandle(handle);
  return object ? RegisterHandle(std::move(object)) : nullptr;
}

BOOL ReleaseHandle(HANDLE handle) {
  std::shared_ptr<HandleObject> object;
  {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(Key(handle));
    if (it == table.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    table.objects.erase(it);
  }
  // The object is released here, outside the lock: closing a file may take
  // time, and an object may close other handles as it goes.
  object.reset();
  return TRUE;
}

}  // namespace dvr

BOOL CloseHandle(HANDLE handle) { return dvr::ReleaseHandle(handle); }
