// The cryptographic service functions the suite calls, shaped as the
// Windows CryptoAPI with the behaviour of the "Microsoft Base Cryptographic
// Provider v1.0": SHA-1 and MD5 hashes, RC2 (CBC, zero IV, PKCS#5 padding)
// and RC4 session keys of 40 bits completed by an 11-byte zero salt, and
// 512-bit RSA signature and exchange key pairs kept in key containers.
//
// Key containers live under <system root>/crypto/keys, one folder per
// container; the default container is named after the logged-on user.
// Private keys are stored unencrypted, readable by the owner only.
//
// Handles are numbers of a per-process table: a destroyed or made-up handle
// is refused with ERROR_INVALID_HANDLE. Each function may be called from any
// thread; one key or hash handle must not be used by two threads at once.
// Every function returns TRUE on success; on failure it returns FALSE and
// sets the thread's last error (crypt_errors.h, platform/base/errors.h).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/crypto/crypt_errors.h"

using ALG_ID = unsigned int;
using HCRYPTPROV = ULONG_PTR;
using HCRYPTKEY = ULONG_PTR;
using HCRYPTHASH = ULONG_PTR;

#define PROV_RSA_FULL 1
#define MS_DEF_PROV "Microsoft Base Cryptographic Provider v1.0"

// CryptAcquireContext
#define CRYPT_NEWKEYSET 0x00000008u

// CryptGenKey, CryptDeriveKey: the upper 16 bits may carry a key length in bits.
#define CRYPT_EXPORTABLE 0x00000001u

#define AT_KEYEXCHANGE 1
#define AT_SIGNATURE 2

#define CALG_MD5 0x00008003u
#define CALG_SHA 0x00008004u
#define CALG_SHA1 0x00008004u
#define CALG_RC2 0x00006602u
#define CALG_RC4 0x00006801u
#define CALG_RSA_SIGN 0x00002400u
#define CALG_RSA_KEYX 0x0000A400u

// CryptExportKey
#define SIMPLEBLOB 0x1

// CryptGetProvParam
#define PP_CONTAINER 6

// Binds a provider context. Container NULL means the default container;
// provider NULL or MS_DEF_PROV; type PROV_RSA_FULL. Flags 0 open an existing
// container (NTE_BAD_KEYSET when there is none); CRYPT_NEWKEYSET creates
// one (NTE_EXISTS when it is there already).
BOOL CryptAcquireContext(HCRYPTPROV* phProv, LPCSTR szContainer, LPCSTR szProvider, DWORD dwProvType, DWORD dwFlags);
#define CryptAcquireContextA CryptAcquireContext
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);

// PP_CONTAINER only: the container name with its NUL. pbData NULL asks for
// the length; a short buffer gives ERROR_MORE_DATA and the needed length.
BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);

// CALG_SHA or CALG_MD5, no key, no flags. Hashing after the value was used
// (CryptDeriveKey) fails with NTE_BAD_HASH_STATE.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash);
BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
BOOL CryptDestroyHash(HCRYPTHASH hHash);

// Session key for CALG_RC2 or CALG_RC4 from the hash value (see
// session_key.h for how the value becomes key bytes). Flags: optional
// CRYPT_EXPORTABLE; key length 0 (default) or 40 bits.
BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey);

// CALG_RC2/CALG_RC4: a random 40-bit session key. AT_SIGNATURE or
// AT_KEYEXCHANGE: a new 512-bit RSA pair, stored in the context's container
// in place of an earlier one.
BOOL CryptGenKey(HCRYPTPROV hProv, ALG_ID Algid, DWORD dwFlags, HCRYPTKEY* phKey);

// The container's AT_SIGNATURE or AT_KEYEXCHANGE pair; NTE_NO_KEY when the
// container holds none.
BOOL CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY* phUserKey);

// SIMPLEBLOB of an exportable session key encrypted (RSA, PKCS#1 v1.5)
// under an exchange key pair. pbData NULL asks for the length.
BOOL CryptExportKey(HCRYPTKEY hKey, HCRYPTKEY hExpKey, DWORD dwBlobType, DWORD dwFlags, BYTE* pbData,
                    DWORD* pdwDataLen);
BOOL CryptDestroyKey(HCRYPTKEY hKey);

// In place. *pdwDataLen holds the input length and receives the output
// length. RC2 chains blocks across calls; a call that is not Final must
// carry whole 8-byte blocks, the Final call pads (encrypt) or checks and
// strips the padding (decrypt, NTE_BAD_DATA when it is wrong) and returns
// the key to its starting state. pbData NULL (encrypt) asks for the output
// length; an output longer than dwBufLen gives ERROR_MORE_DATA and the
// needed length, with the data untouched. hHash must be 0, dwFlags 0.
BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  DWORD dwBufLen);
BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen);
