// Provider contexts and hashes.
#include <openssl/evp.h>

#include <cstring>

#include "platform/base/errors.h"
#include "platform/crypto/crypt_objects.h"
#include "platform/crypto/key_container.h"
#include "platform/crypto/wincrypt.h"

using namespace dvr::crypt;

// Opens an existing container or, with CRYPT_NEWKEYSET, creates one; a null container name means
// the default one. All arguments are checked before storage is touched, so a refused call creates
// nothing, and *phProv is written only on success.
BOOL CryptAcquireContext(HCRYPTPROV* phProv, LPCSTR szContainer, LPCSTR szProvider, DWORD dwProvType,
                         DWORD dwFlags) {
  if (!phProv) return Result(ERROR_INVALID_PARAMETER);
  if (szProvider && std::strcmp(szProvider, MS_DEF_PROV) != 0) return Result(NTE_KEYSET_NOT_DEF);
  if (dwProvType != PROV_RSA_FULL) return Result(NTE_BAD_PROV_TYPE);
  if (dwFlags & ~CRYPT_NEWKEYSET) return Result(NTE_BAD_FLAGS);
  auto provider = std::make_shared<Provider>();
  provider->container = szContainer ? szContainer : dvr::DefaultContainerName();
  if (dwFlags & CRYPT_NEWKEYSET) {
    if (DWORD code = dvr::CreateContainer(provider->container); code != ERROR_SUCCESS) return Result(code);
  } else if (!dvr::ContainerExists(provider->container)) {
    return Result(NTE_BAD_KEYSET);
  }
  *phProv = Register(std::move(provider));
  return Result(ERROR_SUCCESS);
}

// Closes the handle and leaves the container stored. Non-zero flags are refused before the handle
// is given up, so it stays usable after that error.
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
  // FindAs has already set the last error when it finds nothing, so FALSE is returned without
  // going through Result.
  if (!FindAs<Provider>(hProv)) return FALSE;
  if (dwFlags != 0) return Result(NTE_BAD_FLAGS);
  return Unregister(hProv) ? Result(ERROR_SUCCESS) : FALSE;
}

BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  auto provider = FindAs<Provider>(hProv);
  if (!provider) return FALSE;
  if (!pdwDataLen) return Result(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Result(NTE_BAD_FLAGS);
  if (dwParam != PP_CONTAINER) return Result(NTE_BAD_TYPE);
  const DWORD needed = static_cast<DWORD>(provider->container.size() + 1);
  // The caller's room is read before the same variable is overwritten with the size needed. A
  // 3-character name needs 4 bytes, and the caller learns this from a size query and from
  // ERROR_MORE_DATA alike.
  const DWORD room = *pdwDataLen;
  *pdwDataLen = needed;
  if (!pbData) return Result(ERROR_SUCCESS);
  if (room < needed) return Result(ERROR_MORE_DATA);
  std::memcpy(pbData, provider->container.c_str(), needed);
  return Result(ERROR_SUCCESS);
}

BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash) {
  if (!FindAs<Provider>(hProv)) return FALSE;
  if (!phHash) return Result(ERROR_INVALID_PARAMETER);
  // Keyed hashes are not supported, so a key handle other than 0 is an error instead of being
  // ignored.
  if (hKey != 0) return Result(NTE_BAD_KEY);
  if (dwFlags != 0) return Result(NTE_BAD_FLAGS);
  // An algorithm other than SHA-1 or MD5 leaves this null and is refused before an object is
  // created.
  const EVP_MD* digest = Algid == CALG_SHA ? EVP_sha1() : Algid == CALG_MD5 ? EVP_md5() : nullptr;
  if (!digest) return Result(NTE_BAD_ALGID);
  auto hash = std::make_shared<Hash>();
  hash->algorithm = Algid;
  hash->context = EVP_MD_CTX_new();
  if (!hash->context || EVP_DigestInit_ex(hash->context, digest, nullptr) != 1) return Result(NTE_FAIL);
  *phHash = Register(std::move(hash));
  return Result(ERROR_SUCCESS);
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
  auto hash = FindAs<Hash>(hHash);
  if (!hash) return FALSE;
  // A null pointer is accepted together with length 0, which adds nothing to the hash.
  if (!pbData && dwDataLen != 0) return Result(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Result(NTE_BAD_FLAGS);
  // A stored value means the digest has been finished, as deriving a key does, and a finished
  // digest can take no more data.
  if (!hash->value.empty()) return Result(NTE_BAD_HASH_STATE);
  if (EVP_DigestUpdate(hash->context, pbData, dwDataLen) != 1) return Result(NTE_FAIL);
  return Result(ERROR_SUCCESS);
}

BOOL CryptDestroyHash(HCRYPTHASH hHash) {
  // The kind is checked first, so a provider or key handle passed here by mistake is not closed.
  if (!FindAs<Hash>(hHash)) return FALSE;
  return Unregister(hHash) ? Result(ERROR_SUCCESS) : FALSE;
}
