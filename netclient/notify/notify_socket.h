// CNotifySocket: listens for the recorders' UDP notification datagrams
// (port 3005 unless a test gives another) and hands every event record to
// the host with the sender's address.
//
// Start binds the socket, drops datagrams already waiting, and starts the
// receive thread. The thread takes one datagram at a time: an empty one,
// or one of 5,000 bytes or more, is dropped; any other is parsed
// (notify_records.h) and each record goes to NotifyHost::Event on the
// thread. Stop ends the thread (waiting while it pumps the caller's
// messages) and closes the socket.
//
// Threads: Start and Stop on the owner's thread; Event on the receive
// thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "netclient/notify/notify_records.h"
#include "platform/net/winsock.h"

namespace quorvel {

class NotifyHost {
 public:
  virtual ~NotifyHost() = default;
  // `sender` is the datagram's source address as dotted text.
  virtual void Event(const char* sender, const NotifyRecord& record) = 0;
};

}  // namespace quorvel

class CNotifySocket {
 public:
  static constexpr int kDefaultPort = 3005;

  CNotifySocket() = default;
  ~CNotifySocket();
  CNotifySocket(const CNotifySocket&) = delete;
  CNotifySocket& operator=(const CNotifySocket&) = delete;

  // Listens on `port` (0: any free port, see Port) of `address` (null: every
  // local address). 0 when the socket cannot be made or bound, or when it
  // already runs; 1 listening. `host` must outlive the listener.
  int Start(quorvel::NotifyHost* host, int port = kDefaultPort, const char* address = nullptr);
  void Stop();
  bool IsRunning() const { return m_running.load(); }
  // The port bound.
  int Port() const { return m_port; }

  // Parses one datagram as the thread does (for tests and the fuzzer's
  // counterpart).
  void Parse(const BYTE* data, int length, const char* sender);

 private:
  static DWORD ThreadMain(LPVOID self);
  void Run();
  void DropPending();
  void TakeDatagram();

  quorvel::NotifyHost* m_host = nullptr;
  SOCKET m_socket = INVALID_SOCKET;
  int m_port = 0;
  HANDLE m_thread = nullptr;
  std::atomic<bool> m_running{false};
  std::vector<BYTE> m_buffer;  // one datagram, kNotifyDatagramLimit bytes
  int m_length = 0;
  std::string m_sender;
};
