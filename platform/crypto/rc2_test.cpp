#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <string>
#include <vector>

#include "platform/crypto/rc2.h"
#include "platform/crypto/rc4.h"
#include "platform/crypto/session_key.h"

namespace {

std::vector<BYTE> Hex(const std::string& text) {
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(static_cast<BYTE>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(Rc2, MatchesThePublishedTestVectors) {
  struct Case {
    const char* key;
    unsigned effectiveBits;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
      {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
      {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
      {"88", 64, "0000000000000000", "61a8a244adacccf0"},
      {"88bca90e90875a", 64, "0000000000000000", "6ccf4308974c267f"},
      {"88bca90e90875a7f0f79c384627bafb2", 64, "0000000000000000", "1a807d272bbe5db1"},
      {"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000", "2269552ab0f85ca6"},
      {"88bca90e90875a7f0f79c384627bafb216f80a6f85920584c42fceb0be255daf1e", 129, "0000000000000000",
       "5b78d3a43dfff1f1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const dvr::Rc2 rc2(Hex(c.key), c.effectiveBits);
    const auto plain = Hex(c.plain);
    std::vector<BYTE> out(8), back(8);
    rc2.EncryptBlock(plain.data(), out.data());
    rc2.DecryptBlock(out.data(), back.data());
    EXPECT_EQ(out, Hex(c.cipher));
    EXPECT_EQ(back, plain);
  }
}

TEST(Rc4, MatchesKnownKeystreams) {
  struct Case {
    std::string key, plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
  };
  for (const Case& c : cases) {
    dvr::Rc4 rc4({reinterpret_cast<const BYTE*>(c.key.data()), c.key.size()});
    std::vector<BYTE> data(c.plain.begin(), c.plain.end());
    rc4.Apply(data.data(), data.size());
    EXPECT_EQ(data, Hex(c.cipher)) << c.key;
  }
}

// OpenSSL's RC2 lives in its "legacy" provider, loaded here into a private
// library context so that the code under test never sees it.
class OpenSslRc2 : public testing::Test {
 protected:
  void SetUp() override {
    context_ = OSSL_LIB_CTX_new();
    legacy_ = OSSL_PROVIDER_load(context_, "legacy");
    if (legacy_) cipher_ = EVP_CIPHER_fetch(context_, "RC2-CBC", nullptr);
    if (!cipher_) GTEST_SKIP() << "OpenSSL's legacy provider (RC2) is not available here; cross-check skipped";
  }
  void TearDown() override {
    EVP_CIPHER_free(cipher_);
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
    OSSL_LIB_CTX_free(context_);
  }

  // RC2-CBC, zero IV, PKCS#5 padding, with the key length and effective key
  // length set before the key, as the provider's keys need.
  std::vector<BYTE> Encrypt(const std::vector<BYTE>& key, int effectiveBits, const std::vector<BYTE>& plain) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const BYTE iv[8] = {};
    std::vector<BYTE> out(plain.size() + 8);
    int length = 0, tail = 0;
    bool ok = EVP_EncryptInit_ex2(ctx, cipher_, nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size())) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_SET_RC2_KEY_BITS, effectiveBits, nullptr) == 1 &&
              EVP_EncryptInit_ex2(ctx, nullptr, key.data(), iv, nullptr) == 1 &&
              EVP_EncryptUpdate(ctx, out.data(), &length, plain.data(), static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, out.data() + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok);
    out.resize(ok ? static_cast<std::size_t>(length + tail) : 0);
    return out;
  }

  OSSL_LIB_CTX* context_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

// The provider's key: 5 secret bytes, 11 zero salt bytes, 40 effective bits.
TEST_F(OpenSslRc2, SessionKeyGivesTheSameBytesAsOpenSsl) {
  const std::vector<BYTE> digest = Hex("356a192b7913b04c54574d18c28d46e6395428ab");  // SHA-1 of "1"
  const auto keyBytes = dvr::DeriveSessionKeyBytes(digest, dvr::kBaseProviderLayout);
  ASSERT_EQ(keyBytes, Hex("356a192b790000000000000000000000"));
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 1000u, 2500u}) {
    SCOPED_TRACE(length);
    std::vector<BYTE> plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<BYTE>(i * 7 + 3);
    dvr::SessionKey key(CALG_RC2, keyBytes, dvr::kBaseProviderLayout, false);
    std::vector<BYTE> data = plain;
    data.resize(length + 8);
    DWORD size = static_cast<DWORD>(length);
    ASSERT_EQ(key.Encrypt(true, data.data(), &size, static_cast<DWORD>(data.size())), 0u);
    data.resize(size);
    EXPECT_EQ(data, Encrypt(keyBytes, 40, plain));
  }
}

}  // namespace
