/*
 * Builds a cipher key from a hash and runs messages through it, as a plain stream for RC4 or as
 * chained, padded blocks for RC2. A message may come in several pieces: the RC4 state or the chain
 * block carries over between calls until the final piece, after which Restart prepares the key for
 * a new message. Encryption and decryption share that state, so one message has to end before the
 * other direction begins.
 */
#include "platform/crypto/session_key.h"

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"

namespace dvr {

std::vector<BYTE> DeriveSessionKeyBytes(std::span<const BYTE> hashValue, const SessionKeyLayout& layout) {
  const std::size_t secret = std::min<std::size_t>(layout.keyBits / 8, hashValue.size());
  std::vector<BYTE> bytes(hashValue.begin(), hashValue.begin() + static_cast<std::ptrdiff_t>(secret));
  bytes.resize(secret + layout.saltBytes, 0);
  return bytes;
}

SessionKey::SessionKey(ALG_ID algorithm, std::vector<BYTE> keyBytes, const SessionKeyLayout& layout, bool exportable)
    : algorithm_(algorithm),
      keyBytes_(std::move(keyBytes)),
      secretBytes_(static_cast<unsigned>(std::min<std::size_t>(layout.keyBits / 8, keyBytes_.size()))),
      exportable_(exportable) {
  // Exactly one cipher is created, and the other methods tell the algorithm by which one is
  // present.
  if (algorithm_ == CALG_RC2)
    rc2_.emplace(keyBytes_, layout.effectiveBits);
  else
    rc4_.emplace(keyBytes_);
}

std::span<const BYTE> SessionKey::Secret() const { return {keyBytes_.data(), secretBytes_}; }

void SessionKey::Restart() {
  std::memset(chain_, 0, sizeof chain_);
  if (rc4_) rc4_->Reset();
}

DWORD SessionKey::Encrypt(bool final, BYTE* data, DWORD* length, DWORD bufferLength) {
  const DWORD in = *length;
  if (rc4_) {
    if (!data) return ERROR_SUCCESS;  // the output is as long as the input
    if (in > bufferLength) return ERROR_MORE_DATA;
    rc4_->Apply(data, in);
    if (final) Restart();
    return ERROR_SUCCESS;
  }
  constexpr DWORD kBlock = Rc2::kBlockSize;
  if (!final && in % kBlock != 0) return NTE_BAD_DATA;
  // A final piece is always padded: 5 bytes become 8 with three pad bytes, and 8 become 16 with
  // eight.
  const DWORD out = final ? (in / kBlock + 1) * kBlock : in;
  *length = out;
  // The needed size is already in *length and the chain is untouched, so the caller can retry
  // after a query or a short buffer.
  if (!data) return ERROR_SUCCESS;
  if (out > bufferLength) return ERROR_MORE_DATA;
  std::memset(data + in, static_cast<int>(out - in), out - in);  // PKCS#5: every pad byte holds the pad length
  for (DWORD offset = 0; offset < out; offset += kBlock) {
    BYTE* block = data + offset;
    for (DWORD n = 0; n < kBlock; ++n) block[n] ^= chain_[n];
    rc2_->EncryptBlock(block, block);
    std::memcpy(chain_, block, kBlock);
  }
  if (final) Restart();
  return ERROR_SUCCESS;
}

DWORD SessionKey::Decrypt(bool final, BYTE* data, DWORD* length) {
  const DWORD in = *length;
  if (!data && in != 0) return ERROR_INVALID_PARAMETER;
  if (rc4_) {
    rc4_->Apply(data, in);
    if (final) Restart();
    return ERROR_SUCCESS;
  }
  constexpr DWORD kBlock = Rc2::kBlockSize;
  if (in % kBlock != 0 || (final && in == 0)) return NTE_BAD_DATA;
  // Decrypt aside, so that a message with bad padding leaves the caller's
  // bytes as they were.
  std::vector<BYTE> plain(in);
  BYTE chain[kBlock];
  std::memcpy(chain, chain_, kBlock);
  for (DWORD offset = 0; offset < in; offset += kBlock) {
    rc2_->DecryptBlock(data + offset, plain.data() + offset);
    for (DWORD n = 0; n < kBlock; ++n) plain[offset + n] ^= chain[n];
    std::memcpy(chain, data + offset, kBlock);
  }
  DWORD out = in;
  if (final) {
    const BYTE pad = plain[in - 1];
    const bool good = pad >= 1 && pad <= kBlock &&
                      std::all_of(plain.end() - pad, plain.end(), [pad](BYTE b) { return b == pad; });
    if (!good) {
      // The key is ready for a new message even after bad padding.
      Restart();
      return NTE_BAD_DATA;
    }
    out = in - pad;
  }
  std::memcpy(data, plain.data(), out);
  // The next piece chains from this one's last cipher block, saved before the plain text overwrote
  // it.
  std::memcpy(chain_, chain, kBlock);
  *length = out;
  if (final) Restart();
  return ERROR_SUCCESS;
}

}  // namespace dvr
