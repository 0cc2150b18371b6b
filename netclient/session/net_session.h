// CNetSession: one conversation with a recorder, run by one worker thread.
//
// The worker connects (notifying the owner's window with 0x84C), runs
// receive passes until told to stop, and reconnects after a lost connection
// when the reconnect flag is set. Every attempt that fails is notified;
// between failed attempts the worker waits, 200 ms at first and doubling to
// 2 s, so that a refusing peer does not flood the owner. A connection that
// was made and is lost is notified with 0x84D before the next attempt.
//
// Stop runs on the owner's thread: it sets the stop flag, shuts the socket
// down (waking a blocked receive or a pending connect) and waits for the
// worker while dispatching that thread's messages, so a worker blocked in
// SendMessage to the owner's window finishes. The worker is never
// terminated: there is no safe way to kill a thread that may hold the
// socket lock or be inside the owner's handler, and every place where it
// can block ends on the flag and the shutdown.
//
// The virtual members are the session's slots; session classes replace the
// receive pass and the two notices.
#pragma once

#include <atomic>
#include <cstring>

#include "netclient/session/net_socket.h"
#include "platform/base/wintypes.h"

// Notices sent to the owner's window.
inline constexpr UINT WM_NET_CONNECT = 0x84C;
inline constexpr UINT WM_NET_CLOSE = 0x84D;

class CNetSession : public CNetSocket {
 public:
  static constexpr DWORD kFirstRetryMs = 200;
  static constexpr DWORD kLastRetryMs = 2000;
  static constexpr int kLoginBufferSize = 68;

  // `owner` receives the notices (none when it is null); `id` is the value
  // they carry.
  CNetSession(HWND owner, int kind, int id);
  ~CNetSession() override;

  void OnError(int code) override;
  virtual void Attach(SOCKET s);
  // Starts the worker unless it runs; FALSE when no thread could be made
  // (the running flag stays clear, so a later Open tries again).
  virtual BOOL Start();
  virtual void Stop();
  virtual void CloseSession();
  virtual void OnTimeOut();
  virtual BOOL ConnectStored();
  // Ignored (FALSE) while the worker runs.
  virtual BOOL Open(const char* address, int port, BOOL reconnect);
  // Nonzero: go on; 0: the connection ends.
  virtual int ReceivePass();
  virtual void SetLogin(const BYTE* data, int length);
  virtual void NotifyConnect(int result);
  virtual BOOL ConnectTo(const char* address, int port);
  virtual void NotifyClose();

  void SetKey(const char* key);
  bool HasKey() const { return m_hasKey; }
  bool KeyEquals(const char* key) const { return m_hasKey && std::memcmp(m_key, key, 5) == 0; }

  // 0: no time-out. The interval starts now.
  void SetTimeOutInterval(DWORD milliseconds);
  bool IsRunning() const { return m_running.load(); }
  bool IsStopping() const { return m_stop.load(); }
  HWND Owner() const { return m_owner; }
  int Kind() const { return m_kind; }
  int Id() const { return m_id; }

 protected:
  bool ConnectAborted() const override { return m_stop.load(); }
  // Makes the worker; a test replaces it to see a failure.
  virtual HANDLE LaunchWorker(DWORD* threadId);
  // A new connection begins (after a successful connect).
  virtual void OnConnected() {}
  bool OnWorkerThread() const;
  // Sends a notice to the owner's window (nothing without an owner).
  void SendNotice(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static DWORD WorkerMain(LPVOID session);
  void RunWorker();
  bool ConnectOnce(DWORD* retryMs);
  bool WaitForStop(DWORD milliseconds);
  void EndWorker();
  // An established connection ended other than by Stop: the owner is told
  // once per connection.
  void ConnectionLost();

  HWND m_owner;
  int m_kind;
  int m_id;
  HANDLE m_thread = nullptr;
  HANDLE m_stopEvent = nullptr;
  std::atomic<DWORD> m_threadId{0};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_closeNotified{false};
  BYTE m_login[kLoginBufferSize] = {};
  int m_loginLength = 0;
  char m_storedAddress[128] = {};
  int m_storedPort = 0;
  bool m_reconnect = false;
  DWORD m_timeOutMs = 0;
  DWORD m_timeOutStart = 0;
  char m_key[5] = {'0', '0', '0', '0', '0'};
  bool m_hasKey = false;
};
