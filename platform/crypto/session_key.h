// Session keys: the symmetric keys of CryptDeriveKey and CryptGenKey, with
// the chaining, padding and Final rules of CryptEncrypt/CryptDecrypt.
// A SessionKey is used by one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/crypto/rc2.h"
#include "platform/crypto/rc4.h"
#include "platform/crypto/wincrypt.h"

namespace dvr {

// How a provider lays out a session key: the secret part, the salt that
// completes it, and (RC2) the effective key length given to the cipher.
struct SessionKeyLayout {
  unsigned keyBits;
  unsigned saltBytes;
  unsigned effectiveBits;
};

// The base provider's default: 40 secret bits, 11 zero salt bytes, so the
// cipher sees a 16-byte key whose effective length is 40 bits. Files made by
// another provider may need another layout (56 or 128 bits, no salt); this
// is the one place to try it.
inline constexpr SessionKeyLayout kBaseProviderLayout{40, 11, 40};

// Cipher key bytes from a hash value: the first keyBits/8 bytes of the value
// followed by saltBytes zero bytes. The layout's key must not be longer than
// the value.
std::vector<BYTE> DeriveSessionKeyBytes(std::span<const BYTE> hashValue, const SessionKeyLayout& layout);

class SessionKey {
 public:
  // algorithm: CALG_RC2 or CALG_RC4; keyBytes as DeriveSessionKeyBytes
  // gives them (secret first, then salt).
  SessionKey(ALG_ID algorithm, std::vector<BYTE> keyBytes, const SessionKeyLayout& layout, bool exportable);

  ALG_ID Algorithm() const { return algorithm_; }
  bool Exportable() const { return exportable_; }
  // The secret bytes without the salt, as a SIMPLEBLOB carries them.
  std::span<const BYTE> Secret() const;

  // CryptEncrypt/CryptDecrypt on a key: an error code, or ERROR_SUCCESS.
  DWORD Encrypt(bool final, BYTE* data, DWORD* length, DWORD bufferLength);
  DWORD Decrypt(bool final, BYTE* data, DWORD* length);

 private:
  void Restart();

  ALG_ID algorithm_;
  std::vector<BYTE> keyBytes_;
  unsigned secretBytes_;
  bool exportable_;
  std::optional<Rc2> rc2_;
  std::optional<Rc4> rc4_;
  BYTE chain_[Rc2::kBlockSize] = {};  // the CBC feedback; zero IV
};

}  // namespace dvr
