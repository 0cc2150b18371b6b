// Session keys, key pairs, export, encryption and decryption.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

#include "platform/base/errors.h"
#include "platform/crypto/crypt_objects.h"
#include "platform/crypto/key_container.h"
#include "platform/crypto/wincrypt.h"

using namespace dvr::crypt;

namespace {

// The base provider's RSA pairs are 512 bits long.
constexpr unsigned kKeyPairBits = 512;

// This gate matters to SessionKey, whose constructor treats whatever is not CALG_RC2 as RC4;
// another id let through would silently become an RC4 key.
bool IsSessionAlgorithm(ALG_ID id) { return id == CALG_RC2 || id == CALG_RC4; }

// The key length a caller may ask for in the upper half of the flags: the
// base provider's 40 bits, or 0 for its default.
bool KnownKeyLength(DWORD flags) {
  // With flags 0x00280000 the upper half is 40 and passes; 0x00800000 asks for 128 bits and is
  // refused.
  const DWORD bits = flags >> 16;
  return bits == 0 || bits == dvr::kBaseProviderLayout.keyBits;
}

// Last step of a successful call: the table takes shared ownership, and the caller's handle is
// written only here, so a failed call leaves it as it was.
BOOL Hand(std::shared_ptr<Key> key, HCRYPTKEY* phKey) {
  *phKey = Register(std::move(key));
  return Result(ERROR_SUCCESS);
}

// Takes the hash value once; the hash accepts no more data afterwards.
const std::vector<BYTE>& FinishHash(Hash& hash) {
  // A digest is not empty, so an empty value means the context is still open. A second call
  // returns the stored bytes and does not finalize the context again, which lets one hash yield
  // several keys.
  if (hash.value.empty()) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(hash.context, digest, &length);
    hash.value.assign(digest, digest + length);
  }
  return hash.value;
}

}  // namespace

BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey) {
  // FindAs has already set the last error on failure, hence the plain FALSE. The provider is only
  // checked to be live; its container plays no part in the derived key.
  if (!FindAs<Provider>(hProv)) return FALSE;
  auto hash = FindAs<Hash>(hBaseData);
  if (!hash) return FALSE;
  if (!phKey) return Result(ERROR_INVALID_PARAMETER);
  if (!IsSessionAlgorithm(Algid)) return Result(NTE_BAD_ALGID);
  if ((dwFlags & 0xFFFF & ~CRYPT_EXPORTABLE) || !KnownKeyLength(dwFlags)) return Result(NTE_BAD_FLAGS);
  auto key = std::make_shared<Key>();
  // FinishHash closes the hash to more data, so it runs after the checks and a refused call leaves
  // the hash open. The cipher key is the first 5 digest bytes and 11 zero bytes.
  key->session = std::make_unique<dvr::SessionKey>(
      Algid, dvr::DeriveSessionKeyBytes(FinishHash(*hash), dvr::kBaseProviderLayout), dvr::kBaseProviderLayout,
      (dwFlags & CRYPT_EXPORTABLE) != 0);
  return Hand(std::move(key), phKey);
}

BOOL CryptGenKey(HCRYPTPROV hProv, ALG_ID Algid, DWORD dwFlags, HCRYPTKEY* phKey) {
  auto provider = FindAs<Provider>(hProv);
  if (!provider) return FALSE;
  if (!phKey) return Result(ERROR_INVALID_PARAMETER);
  if ((dwFlags & 0xFFFF & ~CRYPT_EXPORTABLE)) return Result(NTE_BAD_FLAGS);
  auto key = std::make_shared<Key>();
  if (IsSessionAlgorithm(Algid)) {
    if (!KnownKeyLength(dwFlags)) return Result(NTE_BAD_FLAGS);
    const dvr::SessionKeyLayout& layout = dvr::kBaseProviderLayout;
    std::vector<BYTE> bytes(layout.keyBits / 8 + layout.saltBytes, 0);
    // Only the first 40 / 8 = 5 bytes are random; the other 11 of the 16 are salt and stay zero,
    // matching the layout of derived keys.
    if (RAND_bytes(bytes.data(), static_cast<int>(layout.keyBits / 8)) != 1) return Result(NTE_FAIL);
    key->session = std::make_unique<dvr::SessionKey>(Algid, std::move(bytes), layout, (dwFlags & CRYPT_EXPORTABLE) != 0);
    return Hand(std::move(key), phKey);
  }
  if (Algid == CALG_RSA_KEYX) Algid = AT_KEYEXCHANGE;
  if (Algid == CALG_RSA_SIGN) Algid = AT_SIGNATURE;
  if (Algid != AT_KEYEXCHANGE && Algid != AT_SIGNATURE) return Result(NTE_BAD_ALGID);
  const DWORD bits = dwFlags >> 16;
  if (bits != 0 && bits != kKeyPairBits) return Result(NTE_BAD_FLAGS);
  key->keySpec = Algid;
  // This replaces the pair stored in the container. Handles obtained earlier hold their own
  // reference to the old pair and keep using it.
  if (DWORD code = dvr::GenerateKeyPair(provider->container, Algid, kKeyPairBits, &key->pair); code != ERROR_SUCCESS)
    return Result(code);
  return Hand(std::move(key), phKey);
}

BOOL CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey) {
  auto provider = FindAs<Provider>(hProv);
  if (!provider) return FALSE;
  if (!phUserKey) return Result(ERROR_INVALID_PARAMETER);
  if (dwKeySpec != AT_KEYEXCHANGE && dwKeySpec != AT_SIGNATURE) return Result(NTE_BAD_KEY);
  auto key = std::make_shared<Key>();
  key->keySpec = dwKeySpec;
  if (DWORD code = dvr::LoadKeyPair(provider->container, dwKeySpec, &key->pair); code != ERROR_SUCCESS)
    return Result(code);
  return Hand(std::move(key), phUserKey);
}

BOOL CryptExportKey(HCRYPTKEY hKey, HCRYPTKEY hExpKey, DWORD dwBlobType, DWORD dwFlags, BYTE* pbData,
                    DWORD* pdwDataLen) {
  auto key = FindAs<Key>(hKey);
  if (!key) return FALSE;
  auto exchange = FindAs<Key>(hExpKey);
  if (!exchange) return FALSE;
  if (!pdwDataLen) return Result(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Result(NTE_BAD_FLAGS);
  if (dwBlobType != SIMPLEBLOB) return Result(NTE_BAD_TYPE);
  if (!key->session || !exchange->pair || exchange->keySpec != AT_KEYEXCHANGE) return Result(NTE_BAD_KEY);
  if (!key->session->Exportable()) return Result(NTE_BAD_KEY_STATE);
  // Blob header (type, version, reserved, key algorithm), the algorithm of
  // the key it is sealed under, then the sealed secret, all little-endian.
  const DWORD sealedLength = static_cast<DWORD>(EVP_PKEY_get_size(exchange->pair.get()));
  const DWORD needed = 12 + sealedLength;
  // The caller's capacity is read before the same variable receives the needed size. For a 512-bit
  // pair that is 12 + 64 = 76 bytes, reported for a null buffer and for one that is too small.
  const DWORD room = *pdwDataLen;
  *pdwDataLen = needed;
  if (!pbData) return Result(ERROR_SUCCESS);
  if (room < needed) return Result(ERROR_MORE_DATA);
  const auto secret = key->session->Secret();
  const std::vector<BYTE> sealed = dvr::EncryptForKeyPair(exchange->pair.get(), secret.data(), secret.size());
  // EncryptForKeyPair returns an empty vector on failure, so this length check catches it before
  // the caller's buffer is touched.
  if (sealed.size() != sealedLength) return Result(NTE_FAIL);
  const ALG_ID algorithm = key->session->Algorithm();
  const BYTE header[12] = {SIMPLEBLOB, 2, 0, 0,
                           static_cast<BYTE>(algorithm), static_cast<BYTE>(algorithm >> 8), 0, 0,
                           static_cast<BYTE>(CALG_RSA_KEYX & 0xFF), static_cast<BYTE>(CALG_RSA_KEYX >> 8), 0, 0};
  std::memcpy(pbData, header, sizeof header);
  std::memcpy(pbData + sizeof header, sealed.data(), sealed.size());
  return Result(ERROR_SUCCESS);
}

BOOL CryptDestroyKey(HCRYPTKEY hKey) {
  if (!FindAs<Key>(hKey)) return FALSE;
  // Another thread may remove the handle between the two lookups, so the second result counts too.
  // A call still using the key holds its own reference.
  return Unregister(hKey) ? Result(ERROR_SUCCESS) : FALSE;
}

namespace {

// Shared checks of CryptEncrypt and CryptDecrypt. The first failing check picks the code, and only
// a session key passes; RSA pairs give NTE_BAD_KEY.
std::shared_ptr<Key> SessionKeyFor(HCRYPTKEY hKey, HCRYPTHASH hHash, DWORD dwFlags, DWORD* pdwDataLen, DWORD* error) {
  auto key = FindAs<Key>(hKey);
  *error = ERROR_INVALID_HANDLE;
  if (!key) return nullptr;
  *error = !pdwDataLen ? ERROR_INVALID_PARAMETER
           : hHash != 0 ? NTE_BAD_HASH
           : dwFlags != 0 ? NTE_BAD_FLAGS
           : !key->session ? NTE_BAD_KEY
                           : ERROR_SUCCESS;
  return *error == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  DWORD dwBufLen) {
  DWORD error = ERROR_SUCCESS;
  auto key = SessionKeyFor(hKey, hHash, dwFlags, pdwDataLen, &error);
  if (!key) return Result(error);
  return Result(key->session->Encrypt(Final != FALSE, pbData, pdwDataLen, dwBufLen));
}

BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen) {
  DWORD error = ERROR_SUCCESS;
  auto key = SessionKeyFor(hKey, hHash, dwFlags, pdwDataLen, &error);
  if (!key) return Result(error);
  return Result(key->session->Decrypt(Final != FALSE, pbData, pdwDataLen));
}
