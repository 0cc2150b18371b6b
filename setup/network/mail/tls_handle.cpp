/*
 * Holds one connection at a time and ends it with a bounded TLS shutdown before freeing it.
 */
#include "setup/network/mail/tls_handle.h"

#include <openssl/ssl.h>

#include "platform/kernel/kernel_time.h"

void CTlsHandle::Attach(SSL* connection) {
  Release();
  m_pConnection = connection;
}

void CTlsHandle::Release() {
  if (!m_pConnection) return;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // 0 means our closing alert went out but the peer's has not arrived yet; success and errors
    // both end the loop.
    if (SSL_shutdown(m_pConnection) != 0) break;
    Sleep(0);
  }
  SSL_free(m_pConnection);
  m_pConnection = nullptr;
}
