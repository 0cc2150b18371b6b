/*
 * Supplies CryptDecrypt as the in-place step of the shared chunk loop.
 */
#include "setup/core/crypto/default_decryptor.h"

void DefaultDecryptor::processBlock(const BYTE* data, DWORD length) {
  ProcessChunks(
      data, length,
      [](DefaultCrypto& self, BOOL final, DWORD* produced) {
        // Protected base members are reachable here only through the derived type.
        auto& me = static_cast<DefaultDecryptor&>(self);
        return CryptDecrypt(me.m_hKey, 0, final, 0, me.m_buffer.data(), produced);
      },
      "CryptDecrypt");
}
