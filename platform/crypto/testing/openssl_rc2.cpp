/*
 * Encrypts one buffer with OpenSSL's RC2-CBC inside a library context made for that single call.
 * The context, the provider and the cipher are acquired in that order and given up in reverse,
 * since each later one lives inside the context.
 */
#include "platform/crypto/testing/openssl_rc2.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

namespace dvr::testing {

std::optional<std::vector<BYTE>> OpenSslRc2CbcEncrypt(const std::vector<BYTE>& key, int effectiveBits,
                                                      const std::vector<BYTE>& plain) {
  OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
  EVP_CIPHER* cipher = legacy ? EVP_CIPHER_fetch(context, "RC2-CBC", nullptr) : nullptr;
  std::optional<std::vector<BYTE>> result;
  if (cipher) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const BYTE iv[8] = {};
    // Padding adds 1 to 8 bytes, so 8 spare bytes always suffice: 16 bytes of input become 24.
    std::vector<BYTE> out(plain.size() + 8);
    int length = 0, tail = 0;
    // The chain stops at the first refusal. The first init only picks the cipher; the key waits
    // for the second, because the key schedule depends on both lengths set in between.
    const bool ok =
        EVP_EncryptInit_ex2(ctx, cipher, nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_SET_RC2_KEY_BITS, effectiveBits, nullptr) == 1 &&
        EVP_EncryptInit_ex2(ctx, nullptr, key.data(), iv, nullptr) == 1 &&
        EVP_EncryptUpdate(ctx, out.data(), &length, plain.data(), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, out.data() + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // A provider that is present but refuses the key gives no bytes, so the
    // comparison fails instead of being skipped.
    out.resize(ok ? static_cast<std::size_t>(length + tail) : 0);
    result = std::move(out);
  }
  EVP_CIPHER_free(cipher);
  if (legacy) OSSL_PROVIDER_unload(legacy);
  OSSL_LIB_CTX_free(context);
  return result;
}

}  // namespace dvr::testing
