/*
 * Drives the encryptor, the decryptor and the key container setup end to end, mostly with RC2 in
 * blocks of 8 bytes. The fixture makes the key container first, because the constructors of the
 * encryptor and decryptor fail without one. The tests then follow the order the classes need:
 * construct, Init, processBlock, and take the output by Take or Get. They compare block sizes,
 * bytes, exact error texts and what stays queued after a failure.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

#include "platform/crypto/testing/openssl_rc2.h"
#include "setup/core/crypto/base64_decoder.h"
#include "setup/core/crypto/base64_encoder.h"
#include "setup/core/crypto/default_decryptor.h"
#include "setup/core/crypto/default_encryptor.h"
#include "setup/core/crypto/key_set_generator.h"

namespace corvane::core::testing {
namespace {

constexpr CryptAlgorithm kRc2{CALG_RC2, 8};
constexpr const char* kPhrase = "7";

std::vector<BYTE> Message(std::size_t length) {
  std::vector<BYTE> bytes(length);
  // 1000 is not a multiple of 26, so the chunks start with different letters ('A', 'M', 'Y') and a
  // swapped or repeated chunk would show.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>('A' + i % 26);
  return bytes;
}

// Empties the queue: Take hands over each block, so it is deleted here, and its bytes are added to
// joined.
std::vector<DWORD> BlockSizes(CryptBufferQueue& queue, std::vector<BYTE>* joined) {
  std::vector<DWORD> sizes;
  while (CryptBuffer* block = queue.Take()) {
    sizes.push_back(block->Size());
    joined->insert(joined->end(), block->Data(), block->Data() + block->Size());
    delete block;
  }
  return sizes;
}

std::vector<BYTE> Decrypt(const std::vector<BYTE>& cipher, const char* phrase = kPhrase) {
  DefaultDecryptor decryptor(&kRc2);
  decryptor.InitDecrypt(phrase);
  decryptor.processBlock(cipher.data(), static_cast<DWORD>(cipher.size()));
  std::vector<BYTE> plain(decryptor.Size() + 1);
  // Get returns the true plain length, which cuts off the spare byte that keeps the pointer
  // non-null for an empty message.
  plain.resize(decryptor.Get(plain.data()));
  return plain;
}

// Repeats the exception's format by hand; the code is passed as text so that its digits are
// compared as printed.
std::string Expect(const char* operation, const char* code, const char* text) {
  return std::string("\r\n오류모듈\t  : ") + operation + "\r\n오류메시지 : (" + code + ")\t" + text + "\r\n";
}

// The backup dialog builds a KeySetGenerator before anything else; every
// test starts in a fresh system root, so the container is made here.
class DefaultCryptoTest : public ::testing::Test {
 protected:
  // The generator is destroyed at once, but the container it made outlives it.
  void SetUp() override { KeySetGenerator keys; }
};

// A plain TEST without the fixture, as its SetUp would already have made the container.
TEST(DefaultCryptoNoContainer, ConstructorFailsUntilTheKeySetExists) {
  try {
    DefaultEncryptor encryptor(&kRc2);
    ADD_FAILURE() << "constructed without a key container";
  } catch (const DefaultCrypto::CryptoException& e) {
    EXPECT_EQ(e.what(), Expect("CryptAcquireContext", "0x80090016", "The key container does not exist."));
  }
  KeySetGenerator first;
  KeySetGenerator second;  // finds what the first made
  // The generator's processBlock does no cipher work, so its queue stays empty.
  first.processBlock(nullptr, 0);
  EXPECT_EQ(first.Size(), 0u);
  EXPECT_NO_THROW(DefaultEncryptor encryptor(&kRc2));
}

TEST(DefaultCryptoException, TextHasOperationCodeAndSystemText) {
  EXPECT_STREQ(DefaultCrypto::CryptoException().what(), "unhandled exception");
  EXPECT_EQ(DefaultCrypto::CryptoException("CryptDecrypt", NTE_BAD_DATA).what(),
            Expect("CryptDecrypt", "0x80090005", "The data is not valid for this key."));
  const DefaultCrypto::CryptoException copy = DefaultCrypto::CryptoException("CryptEncrypt", 0x57);
  // The code is printed without leading zeros, as 0x57.
  EXPECT_EQ(copy.what(), Expect("CryptEncrypt", "0x57", "A parameter is missing or out of range."));
}

TEST_F(DefaultCryptoTest, ChunksRoundTripWithTheDocumentedBlockSizes) {
  struct Case {
    std::size_t length;
    std::vector<DWORD> blocks;
  };
  const Case cases[] = {
      {0, {8}}, {1, {8}}, {1000, {1008}}, {2000, {1000, 1008}}, {2500, {1000, 1000, 504}}, {3000, {1000, 1000, 1008}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::vector<BYTE> plain = Message(c.length);
    DefaultEncryptor encryptor(&kRc2);
    encryptor.InitEncrypt(kPhrase);
    encryptor.processBlock(plain.data(), static_cast<DWORD>(plain.size()));
    std::vector<BYTE> cipher;
    EXPECT_EQ(BlockSizes(encryptor, &cipher), c.blocks);
    EXPECT_EQ(Decrypt(cipher), plain);
  }
}

// Key bytes: SHA-1 of the pass phrase cut to 5 bytes, 11 zero bytes of
// salt, 40 effective bits; OpenSSL's RC2 must give the very same bytes.
TEST_F(DefaultCryptoTest, CipherMatchesOpenSslRc2WithTheProviderKey) {
  const std::string phrase = "backup";
  BYTE digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const BYTE*>(phrase.data()), phrase.size(), digest);
  std::vector<BYTE> key(digest, digest + 5);
  key.resize(16, 0);
  const std::vector<BYTE> plain = Message(2500);

  DefaultEncryptor encryptor(&kRc2);
  encryptor.InitEncrypt(phrase.c_str());
  encryptor.processBlock(plain.data(), static_cast<DWORD>(plain.size()));
  std::vector<BYTE> cipher(encryptor.Size());
  encryptor.Get(cipher.data());

  const auto reference = dvr::testing::OpenSslRc2CbcEncrypt(key, 40, plain);
  // Without an RC2 reference to compare with, the test is skipped, not failed.
  if (!reference) GTEST_SKIP() << dvr::testing::kNoLegacyProvider;
  EXPECT_EQ(cipher, *reference);
}

TEST_F(DefaultCryptoTest, BackupTextSurvivesEncryptBase64AndBack) {
  // 31 + 1500 bytes, so the message spans two chunks: 1000 and 531, the latter padded to 536.
  const std::string settings = "[Camera1]\r\nName=Lobby\r\nFps=30\r\n" + std::string(1500, 'x');
  DefaultEncryptor encryptor(&kRc2);
  encryptor.InitEncrypt(kPhrase);
  encryptor.processBlock(reinterpret_cast<const BYTE*>(settings.data()), static_cast<DWORD>(settings.size()));
  std::vector<BYTE> cipher;
  BlockSizes(encryptor, &cipher);

  // The 1536 cipher bytes make 2048 characters over several lines, so the decoder has to skip the
  // line ends to restore them.
  Base64Encoder encoder(true);
  encoder.Put(cipher.data(), static_cast<unsigned>(cipher.size()));
  encoder.Flush();
  std::vector<BYTE> text(encoder.Size());
  encoder.Get(text.data());

  Base64Decoder decoder;
  decoder.Put(text.data(), static_cast<unsigned>(text.size()));
  decoder.Flush();
  std::vector<BYTE> decoded(decoder.Size());
  decoder.Get(decoded.data());
  const std::vector<BYTE> back = Decrypt(decoded);
  EXPECT_EQ(std::string(back.begin(), back.end()), settings);
}

TEST_F(DefaultCryptoTest, BadInputThrowsAndKeepsWhatWasDecrypted) {
  const std::vector<BYTE> plain = Message(2500);
  DefaultEncryptor encryptor(&kRc2);
  encryptor.InitEncrypt(kPhrase);
  encryptor.processBlock(plain.data(), static_cast<DWORD>(plain.size()));
  std::vector<BYTE> cipher(encryptor.Size());
  encryptor.Get(cipher.data());

  struct Case {
    std::size_t keep;     // ciphertext bytes handed over
    unsigned queuedAfter; // plain bytes left in the queue after the failure
  };
  // The full ciphertext is 2504 bytes. With 2503, two chunks of 1000 decrypt and stay queued, then
  // the tail of 503 fails because it is not a multiple of 8. With 7, the first and final chunk
  // fails, so nothing is queued.
  const Case cases[] = {{2503, 2000}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    DefaultDecryptor decryptor(&kRc2);
    decryptor.InitDecrypt(kPhrase);
    try {
      decryptor.processBlock(cipher.data(), static_cast<DWORD>(c.keep));
      ADD_FAILURE() << "cut ciphertext decrypted";
    } catch (const DefaultCrypto::CryptoException& e) {
      EXPECT_EQ(e.what(), Expect("CryptDecrypt", "0x80090005", "The data is not valid for this key."));
    }
    EXPECT_EQ(decryptor.Size(), c.queuedAfter);
  }

  DefaultDecryptor decryptor(&kRc2);
  // The refused null phrase leaves the object without a key but usable: the Init below succeeds on
  // the same object.
  EXPECT_THROW(decryptor.InitDecrypt(nullptr), DefaultCrypto::CryptoException);
  EXPECT_THROW(decryptor.processBlock(cipher.data(), 8), DefaultCrypto::CryptoException);  // no key yet
  decryptor.InitDecrypt(kPhrase);
  EXPECT_THROW(decryptor.processBlock(nullptr, 8), DefaultCrypto::CryptoException);
}

TEST_F(DefaultCryptoTest, RandomKeyIsExportedUnderTheExchangeKey) {
  DefaultEncryptor encryptor(&kRc2);
  encryptor.InitEncrypt(nullptr);
  // A SIMPLEBLOB starts with a header of 8 bytes and an algorithm id of 4; the encrypted key after
  // them takes 64 here.
  EXPECT_EQ(encryptor.GetKeyBlobLength(), 12u + 64u);
  encryptor.InitEncrypt(nullptr);  // a second Init replaces the first key
  encryptor.InitEncrypt(kPhrase);
  // Deriving from a phrase drops the exported blob, so its length returns to 0.
  EXPECT_EQ(encryptor.GetKeyBlobLength(), 0u);
  const std::vector<BYTE> plain = Message(10);
  encryptor.processBlock(plain.data(), 10);
  encryptor.processBlock(plain.data(), 10);  // clears the earlier output first
  // 10 bytes pad to 16; output kept from the first call would make it 32.
  EXPECT_EQ(encryptor.Size(), 16u);
}

TEST_F(DefaultCryptoTest, DefaultAlgorithmIsRc4InThousandByteChunks) {
  const std::vector<BYTE> plain = Message(2500);
  DefaultEncryptor encryptor;
  encryptor.InitEncrypt(kPhrase);
  encryptor.processBlock(plain.data(), static_cast<DWORD>(plain.size()));
  std::vector<BYTE> cipher;
  // A stream cipher adds no padding, so the sizes are those of the plain chunks.
  EXPECT_EQ(BlockSizes(encryptor, &cipher), (std::vector<DWORD>{1000, 1000, 500}));
  DefaultDecryptor decryptor;
  decryptor.InitDecrypt(kPhrase);
  decryptor.processBlock(cipher.data(), static_cast<DWORD>(cipher.size()));
  std::vector<BYTE> back(decryptor.Size());
  decryptor.Get(back.data());
  EXPECT_EQ(back, plain);
}

}  // namespace
}  // namespace corvane::core::testing
