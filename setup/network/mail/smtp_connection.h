// CSMTPConnection: the mail client. One object serves one session on the
// calling thread with blocking sockets: connect (plain TCP, or TLS from the
// first byte), greet, optionally log in, transfer one CMailMessage, quit.
//
//   CSMTPConnection smtp;
//   if (smtp.Connect(host, kAuthLogin, user, password, useTls, port) && smtp.SendMail(message))
//     smtp.Disconnect();
//   // the destructor sends QUIT for a session still connected
//
// Every command waits for one reply with an exact code (220 greeting, 250
// HELO/EHLO/MAIL/end of data, 251 also for RCPT, 354 DATA, 334 login
// continuation, 235 login done, 221 QUIT). A reply may span lines and
// reads: it ends with the line whose fourth character is a space (or that
// is three digits alone); its code is its first three characters. Waiting
// polls every 250 ms and gives up 2000 ms after the last byte received, on
// the platform clock.
//
// Failure: FALSE, with the thread's last error:
//   WSAETIMEDOUT 10060      no (whole) reply in time, or a TLS read or
//                           write that ran into the socket's time-out
//   WSAEPROTONOSUPPORT 10043  another reply code, or a reply that is not
//                           a reply (no code, a line under three
//                           characters, over 64 KiB without its end)
//   WSAECONNRESET 10054     the server closed the connection
//   WSAEINVAL 10022         the host does not resolve
//   ERROR_BAD_COMMAND 22    MAIL, RCPT, DATA, end of data or QUIT refused
//   ERROR_INVALID_DATA 13   a header text of the message holds CR or LF
//                           (refused before anything is sent)
// GetLastReply keeps the text of the last reply read.
//
// Login methods: 0 none, 1 PLAIN (RFC 4616, one Base64 message after a 334
// prompt), 2 LOGIN, 3 CRAM-MD5 (RFC 2195). A failed login is tried once
// more after "EHLO"; a session whose login failed stays connected for the
// caller to end.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"
#include "setup/network/mail/mail_message.h"
#include "setup/network/mail/mail_socket.h"
#include "setup/network/mail/tls_context.h"
#include "setup/network/mail/tls_socket.h"

class CSMTPConnection {
 public:
  enum AuthMethod { kAuthNone = 0, kAuthPlain = 1, kAuthLogin = 2, kAuthCramMd5 = 3 };

  CSMTPConnection();
  ~CSMTPConnection();
  CSMTPConnection(const CSMTPConnection&) = delete;
  CSMTPConnection& operator=(const CSMTPConnection&) = delete;

  // Plain TCP, greeting and HELO; no login.
  BOOL Connect(const char* host, int port = 25);
  // TLS when `tls` is 1, then greeting, HELO and the login `method`.
  BOOL Connect(const char* host, int method, const char* user, const char* password, int tls, int port);
  BOOL SendMail(CMailMessage& message);
  // TRUE when QUIT was answered 221; FALSE (nothing sent) when not
  // connected. The transport is closed either way.
  BOOL Disconnect();
  CString GetLastReply() const { return m_strLastReply; }

  // The mail exchanger for the domain of the first recipient in
  // `recipients` ("a@x;b@y"): the MX record with the lowest preference
  // below 9999 (the first of equal ones), else the domain itself. The
  // domain runs from after the first "@" to the first ";"; a text without
  // "@" is taken from its beginning. Always TRUE.
  static BOOL LookupMailExchanger(const char* recipients, CString& host);

 protected:
  // Reads one reply into `buffer` (size bytes), moving to buffers of its
  // own grown by `growBy` when the reply is longer; `growBuffer` holds the
  // latest of those for the caller to free. `terminator` ends a line.
  virtual BOOL ReadReply(int expectedCode);
  virtual BOOL ReadReplyText(char* buffer, int size, const char* terminator, int expectedCode, char*& growBuffer,
                             int growBy);

 private:
  BOOL SendData(const void* data, int length);
  BOOL SendText(const CString& text) { return SendData(text.GetString(), text.GetLength()); }
  BOOL SendRecipient(const CString& address);
  BOOL SendHello(const char* verb);
  BOOL Authenticate(int method, const char* user, const char* password);
  BOOL AuthPlain(const char* user, const char* password);
  BOOL AuthLogin(const char* user, const char* password);
  BOOL AuthCramMd5(const char* user, const char* password);
  // The decoded text of the last 334 reply, after its code and separator.
  CString DecodedPrompt() const;
  BOOL IsReadable(BOOL& readable);
  int ReadSome(char* buffer, int length);
  // 1 when the reply is complete, 0 when more must come, -1 when it cannot be a reply.
  static int ReplyState(const char* text, int length, const char* terminator);

  CMailSocket m_socket;
  BOOL m_bConnected = FALSE;
  CString m_strLastReply;
  DWORD m_dwTimeout;
  int m_nLastReplyCode = 0;
  CTlsContext m_tlsContext;
  CTlsSocket m_tlsSocket;
  BOOL m_bTls = FALSE;
};
