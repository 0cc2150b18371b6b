/*
 * Passes what the session's socket brings to a splitter that calls OnMessage for each completed
 * message; only broken framing makes a pass return 0.
 */
#include "netclient/session/stream_receiver.h"

#include "netclient/protocol/frame_tables.h"
#include "netclient/session/net_socket.h"
#include "platform/kernel/debug_output.h"

CStreamReceiver::CStreamReceiver(CNetSocket* socket)
    : m_socket(socket), m_splitter(quorvel::ReplyTable(), -1), m_buffer(65536) {}

// Without the reset, a message cut off by the old connection would be continued with the new one's
// bytes.
int CStreamReceiver::OnFirstPass() {
  m_splitter.Reset();
  return 1;
}

int CStreamReceiver::ReceivePass() {
  int n = m_socket->ReceiveWithin(m_buffer.data(), static_cast<int>(m_buffer.size()), kWaitMs);
  if (n <= 0) return 1;  // nothing yet, or a failure that already closed the socket
  auto result = m_splitter.Feed(m_buffer.data(), static_cast<std::size_t>(n),
                                [this](const quorvel::SplitMessage& m) { OnMessage(m); });
  if (result == quorvel::SplitResult::kStop) {
    OutputDebugString("INVALID DATA: the recorder's stream broke its framing; dropping the connection\n");
    return 0;
  }
  return 1;
}

void CStreamReceiver::OnMessage(const quorvel::SplitMessage&) {}
