#include "platform/gdi/gdi_object_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/errors.h"

namespace dvr {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
  // Starts high and steps by 4 so that a handle never looks like a small
  // integer or a kernel HANDLE of the same process.
  std::uintptr_t next = 0x40000;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives static destructors that still draw
  return *table;
}

}  // namespace

void SetInvalidGdiHandle() { SetLastError(ERROR_INVALID_HANDLE); }

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object) {
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  const auto number = t.next;
  t.next += 4;
  t.objects.emplace(number, std::move(object));
  return reinterpret_cast<HGDIOBJ>(number);
}

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) {
    SetInvalidGdiHandle();
    return nullptr;
  }
  return it->second;
}

bool UnregisterGdiObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> dying;  // destroyed outside the lock
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  dying = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace dvr
