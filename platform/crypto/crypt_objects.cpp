/*
 * Keeps the live crypto objects in one process-wide table of shared pointers, so a caller that
 * looked one up can finish with it even after its handle is removed.
 */
#include "platform/crypto/crypt_objects.h"

#include <openssl/evp.h>

#include "platform/base/errors.h"
#include "platform/base/numbered_table.h"

namespace dvr::crypt {
namespace {

// Never 0, never reused.
NumberedTable<std::shared_ptr<Object>>& TheTable() {
  static auto* table = new NumberedTable<std::shared_ptr<Object>>(0x10000);  // outlives static destructors that might release handles
  return *table;
}

}  // namespace

Hash::~Hash() { EVP_MD_CTX_free(context); }

ULONG_PTR Register(std::shared_ptr<Object> object) { return TheTable().Add(std::move(object)); }

bool Unregister(ULONG_PTR handle) {
  if (TheTable().Remove(handle)) return true;
  SetInvalidCryptHandle();
  return false;
}

std::shared_ptr<Object> Find(ULONG_PTR handle) {
  auto found = TheTable().Find(handle);
  return found ? *found : nullptr;
}

void SetInvalidCryptHandle() { SetLastError(ERROR_INVALID_HANDLE); }

BOOL Result(DWORD code) {
  // Success also overwrites the last error, with ERROR_SUCCESS, so callers must not expect an
  // older code to survive a good call.
  SetLastError(code);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace dvr::crypt
