#include "platform/crypto/crypt_objects.h"

#include <openssl/evp.h>

#include <mutex>
#include <unordered_map>

#include "platform/base/errors.h"

namespace dvr::crypt {
namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Object>> objects;
  ULONG_PTR next = 0x10000;  // never reused, never 0
};

Table& TheTable() {
  static Table* table = new Table;  // outlives static destructors that might release handles
  return *table;
}

}  // namespace

Hash::~Hash() { EVP_MD_CTX_free(context); }

ULONG_PTR Register(std::shared_ptr<Object> object) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  const ULONG_PTR handle = table.next;
  table.next += 4;
  table.objects.emplace(handle, std::move(object));
  return handle;
}

bool Unregister(ULONG_PTR handle) {
  Table& table = TheTable();
  std::shared_ptr<Object> doomed;  // dies outside the lock
  std::lock_guard lock(table.mutex);
  auto found = table.objects.find(handle);
  if (found == table.objects.end()) {
    SetInvalidCryptHandle();
    return false;
  }
  doomed = std::move(found->second);
  table.objects.erase(found);
  return true;
}

std::shared_ptr<Object> Find(ULONG_PTR handle) {
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto found = table.objects.find(handle);
  return found == table.objects.end() ? nullptr : found->second;
}

void SetInvalidCryptHandle() { SetLastError(ERROR_INVALID_HANDLE); }

BOOL Result(DWORD code) {
  SetLastError(code);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace dvr::crypt
