// CReceiverSession: a session whose incoming bytes go to one receiver (the
// live, search, backup, setup-login check, setup, sound and tools sessions).
//
// The receiver is made once, by the worker's first receive pass or earlier
// by a caller's thread that needs it (the setup session keeps its target
// path there), and lives as long as the session. Each new connection starts
// with the receiver forgetting what the old one brought.
//
// Notices to the owner's window: 0x84C wParam the kind, lParam site |
// result << 16 (result 0: the connect failed); 0x84D wParam the kind, lParam
// site. A session with another close notice replaces NotifyClose.
//
// Destruction: the most derived session's destructor calls Stop() first,
// since the worker calls that class's members (NewReceiver among them) until
// it has ended; the receiver is deleted here, after the worker.
#pragma once

#include <atomic>
#include <mutex>

#include "netclient/session/net_session.h"

template <class ReceiverT, class Host>
class CReceiverSession : public CNetSession {
 public:
  ~CReceiverSession() override {
    Stop();  // before the receiver goes: the worker may be using it
    delete m_receiver.exchange(nullptr);
  }

  int ReceivePass() override {
    ReceiverT* r = MadeReceiver();
    if (m_newConnection.exchange(false)) OnNewConnection(*r);
    return r->ReceivePass();
  }

  void NotifyConnect(int result) override {
    SendNotice(WM_NET_CONNECT, static_cast<WPARAM>(Kind()), static_cast<LPARAM>(m_site | (result << 16)));
  }

  void NotifyClose() override { SendNotice(WM_NET_CLOSE, static_cast<WPARAM>(Kind()), m_site); }

  int Site() const { return m_site; }

 protected:
  // `host` must outlive the session.
  CReceiverSession(HWND owner, Host* host, int kind, int site)
      : CNetSession(owner, kind, site), m_host(host), m_site(site) {}

  // Makes the receiver; called once, under the receiver lock.
  virtual ReceiverT* NewReceiver() = 0;
  // The first pass of a new connection, on the worker thread.
  virtual void OnNewConnection(ReceiverT& receiver) { receiver.OnFirstPass(); }
  void OnConnected() override { m_newConnection.store(true); }

  // Null until the first pass (or MadeReceiver) made it.
  ReceiverT* ReceiverIfMade() const { return m_receiver.load(); }
  // The receiver, made now when it does not exist yet; any thread.
  ReceiverT* MadeReceiver() {
    if (ReceiverT* r = m_receiver.load()) return r;
    std::lock_guard lock(m_receiverLock);
    ReceiverT* r = m_receiver.load();
    if (!r) {
      r = NewReceiver();
      m_receiver.store(r);
    }
    return r;
  }

  Host* const m_host;
  const int m_site;

 private:
  std::mutex m_receiverLock;
  std::atomic<ReceiverT*> m_receiver{nullptr};
  std::atomic<bool> m_newConnection{false};
};
