// The objects behind HCRYPTPROV, HCRYPTHASH and HCRYPTKEY, and the
// per-process table that numbers them. Internal to platform/crypto.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/base/wintypes.h"
#include "platform/crypto/key_container.h"
#include "platform/crypto/session_key.h"

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace dvr::crypt {

struct Object {
  virtual ~Object() = default;
};

struct Provider : Object {
  std::string container;
};

struct Hash : Object {
  ~Hash() override;
  ALG_ID algorithm = 0;
  EVP_MD_CTX* context = nullptr;
  std::vector<BYTE> value;  // set once the value was taken; no more data then
};

struct Key : Object {
  std::unique_ptr<SessionKey> session;  // a session key, or
  KeyPair pair;                         // an RSA pair of a container
  DWORD keySpec = 0;
};

ULONG_PTR Register(std::shared_ptr<Object> object);
bool Unregister(ULONG_PTR handle);  // false (ERROR_INVALID_HANDLE) when unknown
std::shared_ptr<Object> Find(ULONG_PTR handle);
void SetInvalidCryptHandle();

// The live object of the handle when it is a T, else null and
// ERROR_INVALID_HANDLE.
template <typename T>
std::shared_ptr<T> FindAs(ULONG_PTR handle) {
  return HandleObjectAs<T>(Find(handle));
}
// Sets the last error; FALSE unless the code is ERROR_SUCCESS.
BOOL Result(DWORD code);

}  // namespace dvr::crypt
