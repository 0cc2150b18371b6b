// The process's table of kernel handles. Every object reached through a
// HANDLE (events, mutexes, threads, files, find and snapshot handles)
// derives from HandleObject and lives here; a HANDLE is the number of its
// slot, so a closed or made-up handle is refused with ERROR_INVALID_HANDLE
// instead of being dereferenced. Thread-safe.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"

namespace dvr {

void SetInvalidHandleError();

// The object as a T, else null (and ERROR_INVALID_HANDLE): how a lookup
// of any kind of handle (kernel, GDI, crypt) asks for one kind of object.
template <typename T, typename Object>
std::shared_ptr<T> HandleObjectAs(std::shared_ptr<Object> object) {
  auto as = std::dynamic_pointer_cast<T>(std::move(object));
  if (!as) SetInvalidHandleError();
  return as;
}

class HandleObject {
 public:
  // Runs when the last handle is closed and no waiter holds the object any
  // more; a file closes its descriptor here.
  virtual ~HandleObject() = default;
};

// Stores the object and returns its new handle (never NULL or
// INVALID_HANDLE_VALUE). Handles are not reused while the process runs.
HANDLE RegisterHandle(std::shared_ptr<HandleObject> object);

// The object of a live handle, or null (and ERROR_INVALID_HANDLE).
std::shared_ptr<HandleObject> LookupHandle(HANDLE handle);

// The object of a live handle when it is a T, else null (and ERROR_INVALID_HANDLE).
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return HandleObjectAs<T>(LookupHandle(handle));
}

// A second handle to the same object (DuplicateHandle's core).
HANDLE DuplicateHandleOf(HANDLE handle);

// Removes the handle; the object dies when no handle and no waiter holds it.
BOOL ReleaseHandle(HANDLE handle);

}  // namespace dvr

BOOL CloseHandle(HANDLE handle);
