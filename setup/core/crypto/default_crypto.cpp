/*
 * Holds the provider context, the keys and the work buffer, and turns one message into a queue of
 * output blocks. The constructor fixes the chunk sizes and opens a context, an Init call then sets
 * up the cipher key, and ProcessChunks passes each piece through the work buffer to the derived
 * class's transform. Failures are thrown as CryptoException with the service's error code. The
 * handles are zero when absent, so cleanup can run after a failure at any step.
 */
#include "setup/core/crypto/default_crypto.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstring>

#include "platform/base/errors.h"

namespace {

constexpr DWORD kChunk = 1000;
constexpr CryptAlgorithm kDefaultAlgorithm{CALG_RC4, 1};

void Wipe(std::vector<BYTE>& bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
  bytes.shrink_to_fit();
}

}  // namespace

DefaultCrypto::CryptoException::CryptoException(const char* operation, DWORD error) : CryptoException() {
  const char* format = "\r\n오류모듈\t  : %s\r\n오류메시지 : (0x%X)\t%s\r\n";
  const char* text = dvr::CryptErrorText(error);
  // The first call measures the text without the ending zero, hence size() + 1 below. On a
  // negative result the text stays "unhandled exception" from the delegated constructor.
  const int length = std::snprintf(nullptr, 0, format, operation, error, text);
  if (length < 0) return;
  std::string message(static_cast<std::size_t>(length), '\0');
  std::snprintf(message.data(), message.size() + 1, format, operation, error, text);
  SetMessage(std::move(message));
}

DefaultCrypto::DefaultCrypto(NoContext) {}

DefaultCrypto::DefaultCrypto(const CryptAlgorithm* algorithm) {
  const CryptAlgorithm& chosen = algorithm ? *algorithm : kDefaultAlgorithm;
  m_algId = chosen.algId;
  // A block length of 0 would divide by zero and one above the chunk size
  // would leave no chunk at all; neither names a real cipher.
  m_dwBlockLen = chosen.blockLength == 0 ? 1 : chosen.blockLength;
  if (m_dwBlockLen > kChunk) throw CryptoException("DefaultCrypto", NTE_BAD_LEN);
  // Chunks are whole cipher blocks, and a block cipher gets one spare block for the padding of the
  // last chunk. Block length 8 gives chunks of 1000 in a buffer of 1008; 16 gives 992 and also
  // 1008; 1 gives 1000 and no spare.
  m_dwChunkSize = kChunk - kChunk % m_dwBlockLen;
  m_dwBufferSize = m_dwChunkSize + (m_dwBlockLen >= 2 ? m_dwBlockLen : 0);
  m_buffer.assign(m_dwBufferSize, 0);
  if (!CryptAcquireContext(&m_hProv, nullptr, nullptr, PROV_RSA_FULL, 0))
    throw CryptoException("CryptAcquireContext", GetLastError());
}

DefaultCrypto::~DefaultCrypto() { DefaultCrypto::Release(); }

void DefaultCrypto::DropKeys() {
  Wipe(m_keyBlob);
  m_dwKeyBlobLen = 0;
  if (m_hExchangeKey) CryptDestroyKey(m_hExchangeKey);
  if (m_hHash) CryptDestroyHash(m_hHash);
  if (m_hKey) CryptDestroyKey(m_hKey);
  // Zeroed so that a later Init that fails halfway, followed by the destructor, does not destroy a
  // handle twice.
  m_hExchangeKey = m_hHash = m_hKey = 0;
}

void DefaultCrypto::Release() {
  // Keys and hash belong to the context, so they go before it is released.
  DropKeys();
  Wipe(m_buffer);
  if (m_hProv) CryptReleaseContext(m_hProv, 0);
  m_hProv = 0;
}

DWORD DefaultCrypto::GetKeyBlobLength() { return m_dwKeyBlobLen; }

void DefaultCrypto::InitEncrypt(const char* passPhrase) {
  if (passPhrase)
    DeriveKey(passPhrase);
  else
    GenerateExportedKey();
}

void DefaultCrypto::InitDecrypt(const char* passPhrase) {
  // Refused before DeriveKey runs, so a key from an earlier Init stays in place.
  if (!passPhrase) throw CryptoException("InitDecrypt", ERROR_INVALID_PARAMETER);
  DeriveKey(passPhrase);
}

void DefaultCrypto::DeriveKey(const char* passPhrase) {
  // A second Init must not leak the handles of the first, nor the
  // constructor's context.
  DropKeys();
  if (m_hProv) CryptReleaseContext(m_hProv, 0);
  m_hProv = 0;
  if (!CryptAcquireContext(&m_hProv, nullptr, nullptr, PROV_RSA_FULL, 0))
    throw CryptoException("CryptAcquireContext", GetLastError());
  if (!CryptCreateHash(m_hProv, CALG_SHA, 0, 0, &m_hHash)) throw CryptoException("CryptCreateHash", GetLastError());
  // The length comes from strlen, so the ending zero is not part of the hash.
  if (!CryptHashData(m_hHash, reinterpret_cast<const BYTE*>(passPhrase), static_cast<DWORD>(std::strlen(passPhrase)), 0))
    throw CryptoException("CryptHashData", GetLastError());
  if (!CryptDeriveKey(m_hProv, m_algId, m_hHash, 0, &m_hKey)) throw CryptoException("CryptDeriveKey", GetLastError());
}

void DefaultCrypto::GenerateExportedKey() {
  DropKeys();
  if (!CryptGenKey(m_hProv, m_algId, CRYPT_EXPORTABLE, &m_hKey)) throw CryptoException("CryptGenKey", GetLastError());
  if (!CryptGetUserKey(m_hProv, AT_KEYEXCHANGE, &m_hExchangeKey))
    throw CryptoException("CryptGetUserKey\r\n\t->사용자의 공개키가 유효하지 않거나 존재하지 않습니다.\r\n", GetLastError());
  DWORD length = 0;
  // Called with no buffer, the export just reports the size needed; the second call writes the
  // blob.
  if (!CryptExportKey(m_hKey, m_hExchangeKey, SIMPLEBLOB, 0, nullptr, &length))
    throw CryptoException("CryptExportKey", GetLastError());
  try {
    m_keyBlob.assign(length, 0);
  } catch (const std::bad_alloc&) {
    throw CryptoException("Out of memory", ERROR_NOT_ENOUGH_MEMORY);
  }
  if (!CryptExportKey(m_hKey, m_hExchangeKey, SIMPLEBLOB, 0, m_keyBlob.data(), &length))
    throw CryptoException("CryptExportKey", GetLastError());
  // Set last, so a failed export leaves the reported length at 0.
  m_dwKeyBlobLen = length;
}

void DefaultCrypto::ProcessChunks(const BYTE* data, DWORD length, Transform transform, const char* operation) {
  // Drops the output of an earlier message, so two calls do not run together in the queue.
  Clear();
  // Null data with length 0 is a valid empty message, which still makes one final run.
  if (!data && length) throw CryptoException(operation, ERROR_INVALID_PARAMETER);
  // True after Release, which empties the work buffer.
  if (m_buffer.size() < m_dwBufferSize || m_dwChunkSize == 0) throw CryptoException(operation, NTE_BAD_KEY_STATE);
  auto run = [&](DWORD offset, DWORD size, bool final) {
    // The transform works in place: produced goes in as the input size and comes back as the
    // output size.
    if (size) std::memcpy(m_buffer.data(), data + offset, size);
    DWORD produced = size;
    if (!transform(*this, final ? TRUE : FALSE, &produced)) throw CryptoException(operation, GetLastError());
    Append(new CryptBuffer(m_buffer.data(), produced));
  };
  const DWORD n = m_dwChunkSize;
  if (length <= n) {
    run(0, length, true);
    return;
  }
  const DWORD whole = length / n;
  // With n = 1000, a length of 2000 makes the second chunk final and leaves no tail. At 2500
  // neither whole chunk is final, and the tail of 500 is.
  for (DWORD i = 0; i < whole; ++i) run(i * n, n, (i + 1) * n == length);
  if (length % n) run(whole * n, length % n, true);
}
