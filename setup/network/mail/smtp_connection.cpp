#include "setup/network/mail/smtp_connection.h"

#include "platform/base/errors.h"

namespace {

constexpr DWORD kReplyTimeoutMs = 2000;
constexpr int kHostNameSize = 100;

// A failure that ends the session keeps its own last error, not QUIT's.
struct KeepLastError {
  DWORD error = GetLastError();
  ~KeepLastError() { SetLastError(error); }
};

}  // namespace

CSMTPConnection::CSMTPConnection() : m_dwTimeout(kReplyTimeoutMs) {}

CSMTPConnection::~CSMTPConnection() {
  if (m_bConnected) Disconnect();
}

BOOL CSMTPConnection::SendData(const void* data, int length) {
  if (!m_bTls) return m_socket.Send(data, length);
  // The library may take part of a long buffer; the rest must follow.
  const char* next = static_cast<const char*>(data);
  while (length > 0) {
    int written = m_tlsSocket.Write(next, length);
    if (written <= 0) return FALSE;
    next += written;
    length -= written;
  }
  return TRUE;
}

BOOL CSMTPConnection::SendHello(const char* verb) {
  char host[kHostNameSize + 1] = {};
  gethostname(host, kHostNameSize);
  CString line;
  line.Format("%s %s\r\n", verb, host);
  return SendText(line) && ReadReply(250);
}

BOOL CSMTPConnection::Connect(const char* host, int port) {
  if (!m_socket.Create(host) || !m_socket.Connect(host, port)) return FALSE;
  m_bConnected = TRUE;
  if (ReadReply(220) && SendHello("HELO")) return TRUE;
  KeepLastError keep;
  Disconnect();
  return FALSE;
}

BOOL CSMTPConnection::Connect(const char* host, int method, const char* user, const char* password, int tls,
                              int port) {
  m_bTls = tls == 1;
  if (!m_socket.Create(host)) return FALSE;
  if (m_bTls) {
    // OpenSSL blocks in the socket for the handshake, its reads and its
    // shutdown: the reply time-out bounds each of them, so a server that
    // accepts and never answers cannot hold the thread.
    DWORD timeout = m_dwTimeout;
    setsockopt(m_socket.GetHandle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(m_socket.GetHandle(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    m_tlsContext.Attach(CTlsContext::CreateClientContext());
    if (!m_tlsSocket.Create(m_tlsContext, m_socket) || !m_tlsSocket.Connect(host, port)) return FALSE;
  } else if (!m_socket.Connect(host, port)) {
    return FALSE;
  }
  m_bConnected = TRUE;
  if (!ReadReply(220) || !SendHello("HELO")) {
    KeepLastError keep;
    Disconnect();
    return FALSE;
  }
  if (method == kAuthNone) return TRUE;
  if (method < kAuthPlain || method > kAuthCramMd5) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (Authenticate(method, user, password)) return TRUE;
  // Some servers take AUTH only after EHLO: greet again and try once more.
  if (!SendHello("EHLO")) {
    KeepLastError keep;
    Disconnect();
    return FALSE;
  }
  return Authenticate(method, user, password);
}

BOOL CSMTPConnection::Authenticate(int method, const char* user, const char* password) {
  user = user ? user : "";
  password = password ? password : "";
  switch (method) {
    case kAuthPlain: return AuthPlain(user, password);
    case kAuthLogin: return AuthLogin(user, password);
    case kAuthCramMd5: return AuthCramMd5(user, password);
    default: return FALSE;
  }
}

BOOL CSMTPConnection::SendRecipient(const CString& address) {
  CString line;
  line.Format("RCPT TO:<%s>\r\n", address);
  if (!SendText(line)) return FALSE;
  // 251 "user not local; will forward" accepts the recipient as well.
  if (ReadReply(250) || m_nLastReplyCode == 251) return TRUE;
  SetLastError(ERROR_BAD_COMMAND);
  return FALSE;
}

BOOL CSMTPConnection::SendMail(CMailMessage& message) {
  // Header texts go out unchanged: a line break in one would add a command
  // or a header line of the sender's choosing.
  if (message.HasLineBreakInFields()) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  CString line;
  line.Format("MAIL FROM:<%s>\r\n", message.m_From.m_strAddress);
  if (!SendText(line)) return FALSE;
  if (!ReadReply(250)) {
    SetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  for (int kind = CMailMessage::kTo; kind <= CMailMessage::kBcc; ++kind)
    for (int i = 0; i < message.GetRecipientCount(kind); ++i)
      if (!SendRecipient(message.GetRecipient(i, kind).m_strAddress)) return FALSE;
  if (!SendText("DATA\r\n")) return FALSE;
  if (!ReadReply(354)) {
    SetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  for (const std::string& part : message.BuildDataParts())
    if (!part.empty() && !SendData(part.data(), static_cast<int>(part.size()))) return FALSE;
  if (!SendText("\r\n.\r\n")) return FALSE;
  if (!ReadReply(250)) {
    SetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  return TRUE;
}

BOOL CSMTPConnection::Disconnect() {
  BOOL answered = FALSE;
  if (m_bConnected) {
    answered = SendText("QUIT\r\n") && ReadReply(221);
    if (!answered) SetLastError(ERROR_BAD_COMMAND);
    m_bConnected = FALSE;
  }
  if (m_bTls) m_tlsSocket.Close(); else m_socket.Close();
  return answered;
}
