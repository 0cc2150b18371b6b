/*
 * Runs TLS over the platform's socket calls, through a BIO that hands OpenSSL's reads and writes
 * to recv and send. Create comes first: it makes the connection from the context and ties it to
 * the mail socket; Connect then opens that socket and does the handshake. The connection is owned
 * by m_handle, while the mail socket is only pointed to and must outlive its use here.
 */
#include "setup/network/mail/tls_socket.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <cstdint>

namespace {

SOCKET SocketOf(BIO* bio) { return static_cast<SOCKET>(reinterpret_cast<std::uintptr_t>(BIO_get_data(bio))); }

// Only an interrupted call is marked for retry; OpenSSL takes other errors as failures of the
// connection.
int BioWrite(BIO* bio, const char* data, int length) {
  BIO_clear_retry_flags(bio);
  int sent = send(SocketOf(bio), data, length, 0);
  if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEINTR) BIO_set_retry_write(bio);
  return sent;
}

int BioRead(BIO* bio, char* buffer, int length) {
  BIO_clear_retry_flags(bio);
  int got = recv(SocketOf(bio), buffer, length, 0);
  if (got == SOCKET_ERROR && WSAGetLastError() == WSAEINTR) BIO_set_retry_read(bio);
  return got;
}

// OpenSSL flushes the BIO during the handshake and needs success for it. Nothing is buffered here,
// so there is nothing to do.
long BioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

// Made once per process and kept: connections made later still refer to it.
BIO_METHOD* PlatformSocketMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR, "mail socket");
    if (m) {
      BIO_meth_set_write(m, BioWrite);
      BIO_meth_set_read(m, BioRead);
      BIO_meth_set_ctrl(m, BioControl);
    }
    return m;
  }();
  return method;
}

// 1 when the socket was bound, as the library's own binding reports.
int BindSocket(SSL* connection, SOCKET socket) {
  BIO_METHOD* method = PlatformSocketMethod();
  BIO* bio = method ? BIO_new(method) : nullptr;
  if (!bio) return 0;
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::uintptr_t>(socket)));
  // OpenSSL refuses to read or write through a BIO that is not marked as initialised.
  BIO_set_init(bio, 1);
  // One BIO serves both directions, and the connection takes it over: freeing the connection frees
  // the BIO too.
  SSL_set_bio(connection, bio, bio);
  return 1;
}

}  // namespace

CTlsSocket::~CTlsSocket() { Close(); }

BOOL CTlsSocket::Create(CTlsContext& context, CMailSocket& socket) {
  if (!context.Get()) return FALSE;
  SSL* connection = SSL_new(context.Get());
  if (!connection) return FALSE;
  // The handle owns the connection before the binding is tried, so the failure path only has to
  // empty the handle.
  m_handle.Attach(connection);
  if (BindSocket(connection, socket.GetHandle()) != 1) {
    m_handle.Attach(nullptr);
    return FALSE;
  }
  m_pSocket = &socket;
  return TRUE;
}

BOOL CTlsSocket::Connect(const char* host, int port) {
  if (!m_pSocket || !m_handle.Get()) return FALSE;
  m_pSocket->Connect(host, port);
  // SNI names hosts only: a dotted address is not a server name.
  if (host && inet_addr(host) == INADDR_NONE) SSL_set_tlsext_host_name(m_handle.Get(), host);
  return SSL_connect(m_handle.Get()) == 1;
}

int CTlsSocket::Write(const void* data, int length) {
  if (!m_handle.Get()) return -1;
  return SSL_write(m_handle.Get(), data, length);
}

int CTlsSocket::Read(void* buffer, int length) {
  if (!m_handle.Get()) return -1;
  int got = SSL_read(m_handle.Get(), buffer, length);
  if (got > 0) return got;
  // 0 is kept for an orderly close by the peer; every other result without data is -1.
  return SSL_get_error(m_handle.Get(), got) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

BOOL CTlsSocket::IsReadable(BOOL& readable) {
  // Bytes already decrypted wait inside OpenSSL, where the socket cannot see them. Asking the
  // socket alone could report nothing to read while data is there.
  if (m_handle.Get() && SSL_pending(m_handle.Get()) > 0) {
    readable = TRUE;
    return TRUE;
  }
  if (!m_pSocket) return FALSE;
  return m_pSocket->IsReadable(readable);
}

void CTlsSocket::Close() {
  // The handle goes first because its closing alert still needs the open socket. A second Close
  // finds both empty and does nothing.
  m_handle.Release();
  if (m_pSocket) m_pSocket->Close();
  m_pSocket = nullptr;
}
