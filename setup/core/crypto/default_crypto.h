// Whole-message symmetric encryption over the cryptographic service
// functions: a provider context, a cipher key (derived from a pass phrase
// through SHA-1, or generated and exported under the user's exchange key),
// and the output as a queue of blocks. DefaultEncryptor and DefaultDecryptor
// process one message in chunks of about 1000 bytes; KeySetGenerator makes
// sure the user's key container exists.
//
// An object lives for one operation: construct, InitEncrypt or InitDecrypt,
// one processBlock, take the output, delete. Every failed service call
// throws DefaultCrypto::CryptoException; the object stays valid for
// deletion and output queued before the failure stays queued. The pass
// phrase is never stored. Used by one thread.
#pragma once

#include <vector>

#include "platform/crypto/wincrypt.h"
#include "setup/core/crypto/crypt_buffer_queue.h"
#include "setup/core/crypto/exception.h"

// The cipher and its block length in bytes (1 for a stream cipher).
struct CryptAlgorithm {
  ALG_ID algId;
  DWORD blockLength;
};

class DefaultCrypto : public CryptBufferQueue {
 public:
  // A failed service call. The text starts with an empty line, names the
  // operation on the second and gives the code in upper-case hexadecimal
  // with the system's text for it on the third.
  class CryptoException : public Exception {
   public:
    CryptoException() : Exception("unhandled exception") {}
    CryptoException(const char* operation, DWORD error);
  };

  // Without an algorithm: RC4 with block length 1. Acquires the default
  // container of the default provider; throws when that fails (the
  // container does not exist until a KeySetGenerator made it).
  explicit DefaultCrypto(const CryptAlgorithm* algorithm = nullptr);
  ~DefaultCrypto() override;

  // Frees the key blob and the work buffer, destroys the keys and the hash
  // and releases the context, each when present.
  virtual void Release();
  virtual DWORD GetKeyBlobLength();
  // One whole message per call; the result waits in the block queue.
  virtual void processBlock(const BYTE* data, DWORD length) = 0;

  // With a pass phrase: derives the cipher key from it. Without: generates
  // an exportable random key and exports it under the user's exchange key.
  void InitEncrypt(const char* passPhrase);
  // Derives the cipher key from the pass phrase, which is required.
  void InitDecrypt(const char* passPhrase);

 protected:
  struct NoContext {};
  // No algorithm, no buffers and no context (KeySetGenerator).
  explicit DefaultCrypto(NoContext);

  // The chunk loop shared by the encryptor and the decryptor: whole chunks
  // first, Final on the one that ends the message, then the tail with Final.
  // transform is CryptEncrypt or CryptDecrypt on the work buffer.
  using Transform = BOOL (*)(DefaultCrypto& self, BOOL final, DWORD* length);
  void ProcessChunks(const BYTE* data, DWORD length, Transform transform, const char* operation);

  HCRYPTPROV m_hProv = 0;
  HCRYPTKEY m_hKey = 0;
  HCRYPTKEY m_hExchangeKey = 0;
  HCRYPTHASH m_hHash = 0;
  std::vector<BYTE> m_keyBlob;
  DWORD m_dwKeyBlobLen = 0;
  DWORD m_dwBufferSize = 0;
  DWORD m_dwChunkSize = 0;
  ALG_ID m_algId = 0;
  DWORD m_dwBlockLen = 0;
  std::vector<BYTE> m_buffer;

 private:
  void DeriveKey(const char* passPhrase);
  void GenerateExportedKey();
  void DropKeys();
};
