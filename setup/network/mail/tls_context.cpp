#include "setup/network/mail/tls_context.h"

#include <openssl/ssl.h>

SSL_CTX* CTlsContext::CreateClientContext() {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  // A peer that drops the connection without a closing alert is a closed
  // connection to the session (a read of 0), not a library error.
  if (context) SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  return context;
}

void CTlsContext::Attach(SSL_CTX* context) {
  Release();
  m_pContext = context;
}

void CTlsContext::Release() {
  if (!m_pContext) return;
  SSL_CTX_free(m_pContext);
  m_pContext = nullptr;
}
