/*
 * Checks the two ciphers against fixed vectors, then checks the session key's RC2 path against
 * OpenSSL. The vector tests drive Rc2 and Rc4 directly, while the last test goes through key
 * derivation, chaining and padding in SessionKey::Encrypt. Expected bytes are written as hex
 * strings and converted by one helper. The OpenSSL comparison is skipped when its reference gives
 * no result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/rc2.h"
#include "platform/crypto/rc4.h"
#include "platform/crypto/session_key.h"
#include "platform/crypto/testing/openssl_rc2.h"

namespace {

std::vector<BYTE> Hex(const std::string& text) {
  std::vector<BYTE> bytes;
  // Two digits make one byte, so "88bc" gives 0x88, 0xbc; a leftover single digit is dropped.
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
    // Decryption is fed the computed block, not the expected one, so the round trip is checked
    // even if the cipher text is wrong.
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
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh cipher, since Apply advances the state.
    dvr::Rc4 rc4({reinterpret_cast<const BYTE*>(c.key.data()), c.key.size()});
    std::vector<BYTE> data(c.plain.begin(), c.plain.end());
    rc4.Apply(data.data(), data.size());
    EXPECT_EQ(data, Hex(c.cipher)) << c.key;
  }
}

// The provider's key: 5 secret bytes, 11 zero salt bytes, 40 effective bits.
TEST(Rc2, SessionKeyGivesTheSameBytesAsOpenSsl) {
  const std::vector<BYTE> digest = Hex("356a192b7913b04c54574d18c28d46e6395428ab");  // SHA-1 of "1"
  const auto keyBytes = dvr::DeriveSessionKeyBytes(digest, dvr::kBaseProviderLayout);
  ASSERT_EQ(keyBytes, Hex("356a192b790000000000000000000000"));
  // The lengths sit around the 8-byte block boundary: 7 pads to 8, while 8 and 9 both pad to 16.
  // Length 0 gives one block of padding only.
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 1000u, 2500u}) {
    SCOPED_TRACE(length);
    std::vector<BYTE> plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<BYTE>(i * 7 + 3);
    dvr::SessionKey key(CALG_RC2, keyBytes, dvr::kBaseProviderLayout, false);
    std::vector<BYTE> data = plain;
    // Padding adds 1 to 8 bytes, so 8 spare bytes are enough for each length.
    data.resize(length + 8);
    DWORD size = static_cast<DWORD>(length);
    ASSERT_EQ(key.Encrypt(true, data.data(), &size, static_cast<DWORD>(data.size())), 0u);
    data.resize(size);
    const auto reference = dvr::testing::OpenSslRc2CbcEncrypt(keyBytes, 40, plain);
    if (!reference) GTEST_SKIP() << dvr::testing::kNoLegacyProvider;
    EXPECT_EQ(data, *reference);
  }
}

}  // namespace
