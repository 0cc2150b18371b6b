// Reading the server's replies.
#include <cctype>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/kernel/kernel_time.h"
#include "setup/network/mail/smtp_connection.h"

namespace {

constexpr int kReplyBufferSize = 256;
constexpr int kReplyGrowStep = 4096;
constexpr DWORD kPollMs = 250;
// No server reply comes near this; a longer one is a peer gone wrong.
constexpr int kMaxReply = 64 * 1024;

}  // namespace

BOOL CSMTPConnection::IsReadable(BOOL& readable) {
  readable = FALSE;
  return m_bTls ? m_tlsSocket.IsReadable(readable) : m_socket.IsReadable(readable);
}

int CSMTPConnection::ReadSome(char* buffer, int length) {
  return m_bTls ? m_tlsSocket.Read(buffer, length) : m_socket.Receive(buffer, length);
}

int CSMTPConnection::ReplyState(const char* text, int length, const char* terminator) {
  const int endLength = static_cast<int>(std::strlen(terminator));
  int start = 0;
  for (;;) {
    const char* end = endLength ? static_cast<const char*>(memmem(text + start, length - start, terminator, endLength))
                                : nullptr;
    int lineLength = end ? static_cast<int>(end - text) - start : length - start;
    for (int i = 0; i < 3 && i < lineLength; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[start + i]))) return -1;
    if (!end) return 0;
    if (lineLength < 3) return -1;
    int next = start + lineLength + endLength;
    // The last line: its code alone, or its code and a space.
    if (lineLength == 3 || text[start + 3] == ' ') return next;
    start = next;
    if (start == length) return 0;
  }
}

BOOL CSMTPConnection::ReadReply(int expectedCode) {
  char buffer[kReplyBufferSize];
  char* growBuffer = nullptr;
  BOOL result = ReadReplyText(buffer, kReplyBufferSize, "\r\n", expectedCode, growBuffer, kReplyGrowStep);
  delete[] growBuffer;
  return result;
}

BOOL CSMTPConnection::ReadReplyText(char* buffer, int size, const char* terminator, int expectedCode,
                                    char*& growBuffer, int growBy) {
  char* text = buffer;
  int capacity = size;
  int received = 0;
  text[0] = '\0';
  m_nLastReplyCode = 0;
  auto fail = [&](DWORD error) {
    text[received] = '\0';
    m_strLastReply = CString(text, received);
    if (error) SetLastError(error);
    return FALSE;
  };
  DWORD start = GetTickCount();
  int replyLength = 0;
  for (;;) {
    if (GetTickCount() - start > m_dwTimeout) return fail(WSAETIMEDOUT);
    BOOL readable = FALSE;
    if (!IsReadable(readable)) return fail(0);
    if (!readable) {
      Sleep(kPollMs);
      continue;
    }
    int room = capacity - received - 1;
    int got = ReadSome(text + received, room);
    if (got < 0) return fail(0);
    // Readable and nothing to read: the server has closed the connection,
    // and no later poll will bring more.
    if (got == 0) return fail(WSAECONNRESET);
    start = GetTickCount();
    received += got;
    text[received] = '\0';
    replyLength = ReplyState(text, received, terminator);
    if (replyLength < 0) return fail(WSAEPROTONOSUPPORT);
    if (replyLength > 0) break;
    if (received >= kMaxReply) return fail(WSAEPROTONOSUPPORT);
    if (got == room) {
      char* bigger = new char[capacity + growBy];
      std::memcpy(bigger, text, received + 1);
      delete[] growBuffer;  // never the caller's first buffer
      growBuffer = bigger;
      text = bigger;
      capacity += growBy;
    }
  }
  // Bytes after the reply's last line (a server that runs ahead) are not
  // part of this reply.
  received = replyLength - static_cast<int>(std::strlen(terminator));
  text[received] = '\0';
  m_nLastReplyCode = (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
  m_strLastReply = CString(text, received);
  if (m_nLastReplyCode == expectedCode) return TRUE;
  SetLastError(WSAEPROTONOSUPPORT);
  return FALSE;
}
