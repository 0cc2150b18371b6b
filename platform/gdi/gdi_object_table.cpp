#include "platform/gdi/gdi_object_table.h"

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/numbered_table.h"

namespace dvr {
namespace {

// Starts high so that a handle never looks like a small integer or a
// kernel HANDLE of the same process.
NumberedTable<std::shared_ptr<GdiObject>>& TheTable() {
  static auto* table = new NumberedTable<std::shared_ptr<GdiObject>>(0x40000);  // outlives static destructors that still draw
  return *table;
}

std::uintptr_t Key(HGDIOBJ handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

void SetInvalidGdiHandle() { SetLastError(ERROR_INVALID_HANDLE); }

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object) {
  return reinterpret_cast<HGDIOBJ>(TheTable().Add(std::move(object)));
}

std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle) {
  auto found = TheTable().Find(Key(handle));
  if (!found) SetInvalidGdiHandle();
  return found ? std::move(*found) : nullptr;
}

bool UnregisterGdiObject(HGDIOBJ handle) { return TheTable().Remove(Key(handle)); }

}  // namespace dvr
