/*
 * The tests drive the CryptoAPI-style calls from container to context, hash, derived key and
 * encrypted data, and check both results and error codes. Where a result could be wrong in a
 * consistent way, it is compared with OpenSSL or with a key built by hand, since a round trip
 * alone would not notice. Buffers are processed in place, and length arguments carry the input
 * size in and the output size out. Handles must be released by the caller, while containers and
 * key pairs outlive them.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/crypto/key_container.h"
#include "platform/crypto/session_key.h"
#include "platform/crypto/wincrypt.h"

namespace {

// Gives each case an open context on the default container. SetUp asks for a new container, which
// fails if one exists, and TearDown only releases the handle, so each case has to start with no
// default container stored.
class CryptApi : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptAcquireContext(&prov_, nullptr, MS_DEF_PROV, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  }
  void TearDown() override { CryptReleaseContext(prov_, 0); }

  // Hashes the phrase with SHA-1 and derives an RC2 key, which the caller must destroy. The hash
  // is destroyed before the key is used, so the key must not depend on it. EXPECT is used because
  // the ASSERT macros cannot return from a function that has a result.
  HCRYPTKEY DeriveFrom(const std::string& phrase, DWORD flags = 0) {
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    EXPECT_TRUE(CryptCreateHash(prov_, CALG_SHA, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(phrase.data()), static_cast<DWORD>(phrase.size()), 0));
    EXPECT_TRUE(CryptDeriveKey(prov_, CALG_RC2, hash, flags, &key));
    CryptDestroyHash(hash);
    return key;
  }

  HCRYPTPROV prov_ = 0;
};

TEST(CryptContainer, DefaultContainerMustBeCreatedOnceThenOpens) {
  HCRYPTPROV prov = 0;
  // Opening never creates: without CRYPT_NEWKEYSET a missing container is an error.
  EXPECT_FALSE(CryptAcquireContext(&prov, nullptr, nullptr, PROV_RSA_FULL, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEYSET);
  ASSERT_TRUE(CryptAcquireContext(&prov, nullptr, MS_DEF_PROV, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  ASSERT_TRUE(CryptReleaseContext(prov, 0));
  // Releasing the context above did not remove the container, so creating it a second time is
  // refused.
  EXPECT_FALSE(CryptAcquireContext(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
  EXPECT_EQ(GetLastError(), NTE_EXISTS);
  ASSERT_TRUE(CryptAcquireContext(&prov, nullptr, nullptr, PROV_RSA_FULL, 0));

  DWORD length = 0;
  // A null buffer asks for the size, which counts the terminating zero.
  ASSERT_TRUE(CryptGetProvParam(prov, PP_CONTAINER, nullptr, &length, 0));
  const std::string expected = dvr::DefaultContainerName();
  EXPECT_EQ(length, expected.size() + 1);
  std::vector<BYTE> name(length);
  // A separate variable is used because the failing call overwrites it with the size needed.
  DWORD shortLength = length - 1;
  EXPECT_FALSE(CryptGetProvParam(prov, PP_CONTAINER, name.data(), &shortLength, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  ASSERT_TRUE(CryptGetProvParam(prov, PP_CONTAINER, name.data(), &length, 0));
  EXPECT_STREQ(reinterpret_cast<const char*>(name.data()), expected.c_str());
  EXPECT_TRUE(CryptReleaseContext(prov, 0));
  EXPECT_FALSE(CryptReleaseContext(prov, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(CryptContainer, RefusesOtherProvidersTypesAndFlags) {
  struct Case {
    LPCSTR provider;
    DWORD type, flags, error;
  };
  // Each row has one wrong value. The arguments are checked before any container is made, so
  // repeating the name "x" with CRYPT_NEWKEYSET does not run into NTE_EXISTS.
  const Case cases[] = {
      {"Microsoft Enhanced Cryptographic Provider v1.0", PROV_RSA_FULL, CRYPT_NEWKEYSET, NTE_KEYSET_NOT_DEF},
      {MS_DEF_PROV, 24, CRYPT_NEWKEYSET, NTE_BAD_PROV_TYPE},
      {MS_DEF_PROV, PROV_RSA_FULL, 0x40, NTE_BAD_FLAGS},
  };
  for (const Case& c : cases) {
    HCRYPTPROV prov = 0;
    EXPECT_FALSE(CryptAcquireContext(&prov, "x", c.provider, c.type, c.flags));
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// The derived key is SHA-1(pass phrase) cut to 5 bytes plus 11 zero bytes:
// checked against a key built by hand from OpenSSL's own SHA-1.
TEST_F(CryptApi, DerivedKeyIsTheFirstFiveDigestBytesWithZeroSalt) {
  const std::string phrase = "backup pass phrase";
  BYTE digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const BYTE*>(phrase.data()), phrase.size(), digest);
  // Five digest bytes are kept and the vector is then grown to 16, which adds the 11 zero bytes.
  std::vector<BYTE> keyBytes(digest, digest + 5);
  keyBytes.resize(16, 0);
  dvr::SessionKey reference(CALG_RC2, keyBytes, {40, 11, 40}, false);

  const HCRYPTKEY key = DeriveFrom(phrase);
  // RC2 works on blocks of 8 bytes, so the 17 bytes are padded by 7 to 24. Comparing all 24 covers
  // the padding as well as the text.
  BYTE mine[24] = "seventeen bytes!!", theirs[24] = "seventeen bytes!!";
  DWORD mineLength = 17, theirLength = 17;
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, mine, &mineLength, sizeof mine));
  ASSERT_EQ(reference.Encrypt(true, theirs, &theirLength, sizeof theirs), 0u);
  EXPECT_EQ(mineLength, 24u);
  EXPECT_EQ(std::vector<BYTE>(mine, mine + 24), std::vector<BYTE>(theirs, theirs + 24));
  CryptDestroyKey(key);
}

TEST_F(CryptApi, ChunkedEncryptionChainsAndFinalRestarts) {
  const HCRYPTKEY key = DeriveFrom("k");
  // The copy is taken while the vector still holds 40 bytes. As 40 is a multiple of 8, Final adds
  // a whole block of padding, hence the room for 48.
  std::vector<BYTE> whole(40, 0x5A), chunked = whole;
  whole.resize(48);
  DWORD length = 40;
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, whole.data(), &length, 48));
  ASSERT_EQ(length, 48u);

  chunked.resize(48);
  DWORD first = 16, second = 24;
  // Without Final nothing is padded: 16 bytes stay 16. The last 24 bytes then grow to 32, and the
  // key carries the chaining state from the first call to the second.
  ASSERT_TRUE(CryptEncrypt(key, 0, FALSE, 0, chunked.data(), &first, 16));
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, chunked.data() + 16, &second, 32));
  EXPECT_EQ(first + second, 48u);
  EXPECT_EQ(chunked, whole);  // same chain; and the earlier Final left the key at its start

  DWORD back = 48;
  ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, chunked.data(), &back));
  EXPECT_EQ(back, 40u);
  EXPECT_EQ(std::count(chunked.begin(), chunked.begin() + 40, 0x5A), 40);
  CryptDestroyKey(key);
}

TEST_F(CryptApi, RefusesMisuseWithoutTouchingData) {
  const HCRYPTKEY key = DeriveFrom("k");
  BYTE data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  BYTE copy[16];
  std::memcpy(copy, data, sizeof data);
  DWORD length = 0;

  length = 10;  // not Final: whole blocks only
  EXPECT_FALSE(CryptEncrypt(key, 0, FALSE, 0, data, &length, sizeof data));
  EXPECT_EQ(GetLastError(), NTE_BAD_DATA);

  // Eight bytes already fill a block, so Final needs a second one for padding. The refused call
  // reports the 16 bytes needed and leaves the data as it was.
  length = 8;  // 16 bytes out, only 8 of room
  EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, data, &length, 8));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(length, 16u);
  EXPECT_EQ(std::memcmp(data, copy, sizeof data), 0);

  // With no buffer the call only computes the size: 3 bytes round up to 8.
  length = 3;
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, nullptr, &length, 0));
  EXPECT_EQ(length, 8u);

  length = 16;  // garbage whose padding cannot be right
  // The key comes from a fixed phrase, so these bytes decrypt to the same bad padding on every
  // run.
  std::memset(data, 0, sizeof data);
  data[15] = 0x77;
  std::memcpy(copy, data, sizeof data);
  EXPECT_FALSE(CryptDecrypt(key, 0, TRUE, 0, data, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_DATA);
  EXPECT_EQ(std::memcmp(data, copy, sizeof data), 0);

  // Ciphertext must be whole blocks, and a final decrypt needs at least one block to read the
  // padding from; 12 and 0 bytes break one rule each.
  length = 12;
  EXPECT_FALSE(CryptDecrypt(key, 0, TRUE, 0, data, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_DATA);
  length = 0;
  EXPECT_FALSE(CryptDecrypt(key, 0, TRUE, 0, data, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_DATA);
  CryptDestroyKey(key);

  // A destroyed key's handle is refused before any data is processed.
  EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, data, &length, sizeof data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CryptApi, HashTakesNoDataAfterDerivingAndAlgorithmsAreChecked) {
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  ASSERT_TRUE(CryptCreateHash(prov_, CALG_SHA, 0, 0, &hash));
  ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("a"), 1, 0));
  EXPECT_FALSE(CryptDeriveKey(prov_, CALG_RSA_KEYX, hash, 0, &key));
  EXPECT_EQ(GetLastError(), NTE_BAD_ALGID);
  // The upper 16 bits of the flags carry the key length in bits. 128 is refused, while 40, the 5
  // digest bytes, is accepted.
  EXPECT_FALSE(CryptDeriveKey(prov_, CALG_RC2, hash, 128u << 16, &key));
  EXPECT_EQ(GetLastError(), NTE_BAD_FLAGS);
  // The two refused derivations have not used up the hash, so this one still works. From here on
  // the hash is closed to further data.
  ASSERT_TRUE(CryptDeriveKey(prov_, CALG_RC2, hash, 40u << 16, &key));
  EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("b"), 1, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_HASH_STATE);
  EXPECT_FALSE(CryptEncrypt(hash, 0, TRUE, 0, nullptr, nullptr, 0));  // a hash is not a key
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HCRYPTHASH other = 0;
  EXPECT_FALSE(CryptCreateHash(prov_, CALG_RC2, 0, 0, &other));
  EXPECT_EQ(GetLastError(), NTE_BAD_ALGID);
  CryptDestroyKey(key);
  CryptDestroyHash(hash);
}

TEST_F(CryptApi, Rc4KeyRoundTripsAcrossChunks) {
  // RC4 is a stream cipher: there is no padding, so the output is as long as the input and buffers
  // of exactly 10 and 20 bytes are enough.
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  ASSERT_TRUE(CryptCreateHash(prov_, CALG_MD5, 0, 0, &hash));
  ASSERT_TRUE(CryptDeriveKey(prov_, CALG_RC4, hash, 0, &key));
  std::vector<BYTE> data(30, 9);
  DWORD a = 10, b = 20;
  ASSERT_TRUE(CryptEncrypt(key, 0, FALSE, 0, data.data(), &a, 10));
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, data.data() + 10, &b, 20));
  EXPECT_NE(data, std::vector<BYTE>(30, 9));
  DWORD all = 30;
  // Decrypting all 30 bytes in one call works only if the second chunk continued the key stream at
  // byte 10 and Final then rewound it to the start.
  ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, data.data(), &all));
  EXPECT_EQ(data, std::vector<BYTE>(30, 9));
  CryptDestroyKey(key);
  CryptDestroyHash(hash);
}

TEST_F(CryptApi, KeyPairsPersistAndSealExportedSessionKeys) {
  HCRYPTKEY exchange = 0, session = 0;
  // A new container holds no key pairs; they have to be generated before they can be fetched.
  EXPECT_FALSE(CryptGetUserKey(prov_, AT_KEYEXCHANGE, &exchange));
  EXPECT_EQ(GetLastError(), NTE_NO_KEY);
  ASSERT_TRUE(CryptGenKey(prov_, AT_KEYEXCHANGE, 0, &exchange));
  // This drops the handle only. The pair itself stays in the container.
  CryptDestroyKey(exchange);

  HCRYPTPROV again = 0;  // a second context sees the stored pair
  ASSERT_TRUE(CryptAcquireContext(&again, nullptr, nullptr, PROV_RSA_FULL, 0));
  ASSERT_TRUE(CryptGetUserKey(again, AT_KEYEXCHANGE, &exchange));
  // The exchange and signature pairs are stored separately, so making one does not provide the
  // other.
  EXPECT_FALSE(CryptGetUserKey(again, AT_SIGNATURE, &session));
  EXPECT_EQ(GetLastError(), NTE_NO_KEY);

  // A key made without CRYPT_EXPORTABLE refuses export even when only the size is asked for.
  ASSERT_TRUE(CryptGenKey(again, CALG_RC2, 0, &session));
  DWORD length = 0;
  EXPECT_FALSE(CryptExportKey(session, exchange, SIMPLEBLOB, 0, nullptr, &length));
  EXPECT_EQ(GetLastError(), NTE_BAD_KEY_STATE);
  CryptDestroyKey(session);

  ASSERT_TRUE(CryptGenKey(again, CALG_RC2, CRYPT_EXPORTABLE, &session));
  ASSERT_TRUE(CryptExportKey(session, exchange, SIMPLEBLOB, 0, nullptr, &length));
  // A 12-byte header is followed by one RSA block of 64 bytes, the size of a 512-bit modulus.
  ASSERT_EQ(length, 12u + 64u);
  std::vector<BYTE> blob(length);
  ASSERT_TRUE(CryptExportKey(session, exchange, SIMPLEBLOB, 0, blob.data(), &length));
  // Only the header can be compared directly. The PKCS #1 padding in the sealed part is random, so
  // that part is checked by decrypting it.
  EXPECT_EQ(std::vector<BYTE>(blob.begin(), blob.begin() + 12),
            (std::vector<BYTE>{1, 2, 0, 0, 0x02, 0x66, 0, 0, 0x00, 0xA4, 0, 0}));

  // Unseal with the stored private key: 5 secret bytes come back.
  dvr::KeyPair pair;
  ASSERT_EQ(dvr::LoadKeyPair(dvr::DefaultContainerName(), AT_KEYEXCHANGE, &pair), 0u);
  std::vector<BYTE> sealed(blob.begin() + 12, blob.end());
  // CryptoAPI stores the RSA block with its least significant byte first, while OpenSSL expects
  // the most significant first.
  std::reverse(sealed.begin(), sealed.end());
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(pair.get(), nullptr);
  std::vector<BYTE> secret(64);
  // Holds the room on the way in and the number of decrypted bytes on the way out.
  std::size_t secretLength = secret.size();
  ASSERT_EQ(EVP_PKEY_decrypt_init(ctx), 1);
  ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING), 1);
  ASSERT_EQ(EVP_PKEY_decrypt(ctx, secret.data(), &secretLength, sealed.data(), sealed.size()), 1);
  EVP_PKEY_CTX_free(ctx);
  EXPECT_EQ(secretLength, 5u);

  CryptDestroyKey(session);
  CryptDestroyKey(exchange);
  CryptReleaseContext(again, 0);
}

}  // namespace
