// The process's table of GDI objects. Every pen, brush, font, region,
// bitmap and device context is a GdiObject stored here; its handle is a
// number issued once and never reused, so a deleted or made-up handle is
// refused (ERROR_INVALID_HANDLE) instead of reaching freed memory.
// Thread-safe; the objects themselves are not locked (a device context is
// used by one thread at a time, as on Windows).
#pragma once

#include <atomic>
#include <memory>

#include "platform/base/handle_table.h"
#include "platform/gdi/gdi_types.h"

namespace dvr {

class GdiObject {
 public:
  explicit GdiObject(int type) : type_(type) {}
  virtual ~GdiObject() = default;
  int Type() const { return type_; }

  // Stock objects ignore DeleteObject; selected ones refuse it.
  bool stock = false;
  std::atomic<int> selections{0};

 private:
  int type_;
};

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> object);
// The live object, or null (ERROR_INVALID_HANDLE).
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
// Removes the handle from the table; the object lives on while held.
bool UnregisterGdiObject(HGDIOBJ handle);

void SetInvalidGdiHandle();

// The live object when it is a T, else null (ERROR_INVALID_HANDLE).
template <typename T>
std::shared_ptr<T> LookupGdi(const void* handle) {
  return HandleObjectAs<T>(LookupGdiObject(const_cast<void*>(handle)));
}

}  // namespace dvr
