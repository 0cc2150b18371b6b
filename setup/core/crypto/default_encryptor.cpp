/*
 * Supplies CryptEncrypt as the step of the shared chunk loop.
 */
#include "setup/core/crypto/default_encryptor.h"

void DefaultEncryptor::processBlock(const BYTE* data, DWORD length) {
  ProcessChunks(
      data, length,
      [](DefaultCrypto& self, BOOL final, DWORD* produced) {
        auto& me = static_cast<DefaultEncryptor&>(self);
        // The full buffer size is passed so the final chunk's padding has room.
        return CryptEncrypt(me.m_hKey, 0, final, 0, me.m_buffer.data(), produced, me.m_dwBufferSize);
      },
      "CryptEncrypt");
}
