// CStreamReceiver: reads what a session's socket brings and splits it into
// the recorder's messages. The base hands each message to OnMessage, which
// drops it; receivers that act on messages replace OnMessage.
//
// Threads: runs on its session's worker thread.
#pragma once

#include <vector>

#include "netclient/protocol/reply_splitter.h"
#include "platform/base/wintypes.h"

class CNetSocket;

class CStreamReceiver {
 public:
  // How long one receive pass waits for data before it returns. Data or a
  // stop (which shuts the socket down) end the wait at once; the limit only
  // lets the session look at its flags now and then, and a short one would
  // wake every idle session (second live, tools, sound) many times a second.
  static constexpr DWORD kWaitMs = 250;

  // `socket` is the session's; the receiver does not own it.
  explicit CStreamReceiver(CNetSocket* socket);
  virtual ~CStreamReceiver() = default;
  CStreamReceiver(const CStreamReceiver&) = delete;
  CStreamReceiver& operator=(const CStreamReceiver&) = delete;

  // A new connection begins: bytes of the old one are forgotten. Returns 1.
  virtual int OnFirstPass();
  // Reads once and hands out every message completed. 1: go on; 0: the
  // stream broke the framing rules and the connection must be dropped.
  virtual int ReceivePass();
  virtual void OnMessage(const quorvel::SplitMessage& message);

  void SetSessionKind(int kind) { m_splitter.set_session_kind(kind); }
  int SessionKind() const { return m_splitter.session_kind(); }

 protected:
  CNetSocket* Socket() const { return m_socket; }

 private:
  CNetSocket* m_socket;
  quorvel::ReplySplitter m_splitter;
  std::vector<BYTE> m_buffer;
};
