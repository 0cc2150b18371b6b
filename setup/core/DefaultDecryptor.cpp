/*
 * Decrypts through ProcessChunks, giving it a step that runs CryptDecrypt in place on m_buffer and
 * updates the byte count.
 */
#include "setup/core/DefaultDecryptor.h"

void DefaultDecryptor::processBlock(const BYTE* data, DWORD length) {
  ProcessChunks(
      data, length,
      [](DefaultCrypto& self, BOOL final, DWORD* produced) {
        auto& me = static_cast<DefaultDecryptor&>(self);
        return CryptDecrypt(me.m_hKey, 0, final, 0, me.m_buffer.data(), produced);
      },
      "CryptDecrypt");
}
