// CTlsSocket: TLS from the first byte over a CMailSocket (implicit TLS, no
// STARTTLS), through OpenSSL.
//
// As decided for this system, the server's certificate is NOT checked: no
// verification mode, certificate store or host-name check is set up, so a
// self-signed or expired certificate is accepted. The client names the host
// it connects to (SNI) when the host is a name, never for a dotted address.
//
// The connection reads and writes the plain socket through a BIO of our
// own that calls the platform's send and recv: OpenSSL's socket BIO writes
// with a plain send, so a write to a peer that has gone would raise SIGPIPE
// and end the program, where the platform's send reports WSAECONNRESET.
// A read or write that runs into the socket's time-out fails with
// WSAETIMEDOUT as the last error.
//
// The plain socket is not owned, but Close closes it. Used by one thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/network/mail/mail_socket.h"
#include "setup/network/mail/tls_context.h"
#include "setup/network/mail/tls_handle.h"

class CTlsSocket {
 public:
  CTlsSocket() = default;
  virtual ~CTlsSocket();
  CTlsSocket(const CTlsSocket&) = delete;
  CTlsSocket& operator=(const CTlsSocket&) = delete;

  // A connection object from the context, bound to the socket's handle.
  BOOL Create(CTlsContext& context, CMailSocket& socket);
  // TCP-connects the plain socket, then runs the client handshake; TRUE
  // only when the handshake completed (a TCP failure shows as a failed
  // handshake).
  BOOL Connect(const char* host, int port);
  // Bytes written, or 0 or less on failure.
  int Write(const void* data, int length);
  // Bytes read, 0 when the peer closed, -1 on failure.
  int Read(void* buffer, int length);
  // Decrypted bytes the library holds count as readable before the socket
  // is asked.
  BOOL IsReadable(BOOL& readable);
  // Shuts the connection down, frees it and closes the plain socket.
  void Close();

 private:
  CTlsHandle m_handle;
  CMailSocket* m_pSocket = nullptr;
};
