/*
 * Keeps shared pointers in one process-wide table under handle numbers; a failed lookup or removal
 * sets ERROR_INVALID_HANDLE.
 */
#include "platform/base/handle_table.h"

#include "platform/base/errors.h"
#include "platform/base/numbered_table.h"

namespace dvr {
namespace {

// Multiples of 4 from 4, as Windows hands them out.
NumberedTable<std::shared_ptr<HandleObject>>& TheTable() {
  static auto* table = new NumberedTable<std::shared_ptr<HandleObject>>(4);  // outlives static destructors of other objects
  return *table;
}

std::uintptr_t Key(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE RegisterHandle(std::shared_ptr<HandleObject> object) {
  return reinterpret_cast<HANDLE>(TheTable().Add(std::move(object)));
}

std::shared_ptr<HandleObject> LookupHandle(HANDLE handle) {
  auto found = TheTable().Find(Key(handle));
  if (!found) SetInvalidHandleError();
  // Returns its own shared pointer, so the object stays alive for the caller even if the handle is
  // closed meanwhile.
  return found ? *found : nullptr;
}

HANDLE DuplicateHandleOf(HANDLE handle) {
  auto object = LookupHandle(handle);
  // A bad handle ends here with the error LookupHandle set, so null is never registered. Otherwise
  // both handles share ownership.
  return object ? RegisterHandle(std::move(object)) : nullptr;
}

BOOL ReleaseHandle(HANDLE handle) {
  if (TheTable().Remove(Key(handle))) return TRUE;
  SetInvalidHandleError();
  return FALSE;
}

}  // namespace dvr

BOOL CloseHandle(HANDLE handle) { return dvr::ReleaseHandle(handle); }
