/*
 * Opens the user's default key container, or creates it, and makes sure it holds a signature key
 * and an exchange key. All the work happens in the constructor; processBlock just writes a debug
 * text.
 */
#include "setup/core/crypto/key_set_generator.h"

#include <string>

#include "platform/base/errors.h"
#include "platform/kernel/debug_output.h"

KeySetGenerator::KeySetGenerator() : DefaultCrypto(NoContext{}) {
  // Opening comes first, so an existing container and its keys are kept; a new one is made when
  // that fails.
  if (!CryptAcquireContext(&m_hProv, nullptr, MS_DEF_PROV, PROV_RSA_FULL, 0) &&
      !CryptAcquireContext(&m_hProv, nullptr, MS_DEF_PROV, PROV_RSA_FULL, CRYPT_NEWKEYSET))
    throw CryptoException("CryptAcquireContext", GetLastError());

  BYTE container[100];
  DWORD length = sizeof container;
  if (!CryptGetProvParam(m_hProv, PP_CONTAINER, container, &length, 0))
    throw CryptoException("CryptGetProvParam", GetLastError());

  HCRYPTKEY signature = 0;
  if (!CryptGetUserKey(m_hProv, AT_SIGNATURE, &signature)) {
    // A missing key is the one error answered by generating a key; others are thrown.
    if (GetLastError() != NTE_NO_KEY) throw CryptoException("CryptGetUserKey\n", GetLastError());
    if (!CryptGenKey(m_hProv, AT_SIGNATURE, 0, &signature))
      throw CryptoException("CryptGenKey(,,,AT_SIGNATURE,)", GetLastError());
  }
  // This frees the handle; the key pair stays in the container. The exchange key's handle is kept
  // in a member until Release.
  CryptDestroyKey(signature);

  if (!CryptGetUserKey(m_hProv, AT_KEYEXCHANGE, &m_hExchangeKey)) {
    if (GetLastError() != NTE_NO_KEY) throw CryptoException("An error other than NTE_NO_KEY occurred.\n", GetLastError());
    if (!CryptGenKey(m_hProv, AT_KEYEXCHANGE, 0, &m_hExchangeKey))
      throw CryptoException("Error occurred attempting to create an exchange key.\r\n", GetLastError());
  }
}

void KeySetGenerator::processBlock(const BYTE*, DWORD) {
  // Meant for a message box (no owner, information icon); the platform has
  // no message boxes yet, so the text goes to the debugger.
  const std::string text = std::string("KeyGenerator::processBlock(): ") + kNotAnOperation;
  OutputDebugString(text.c_str());
}
