#include "netclient/session/net_session.h"

#include <algorithm>

#include "platform/kernel/debug_output.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"
#include "platform/base/handle_table.h"

namespace {
// How long Stop waits before it says so; it then waits on (see the header).
constexpr DWORD kStopReportMs = 60000;
// The longest a receive pass waits for data before it looks at the flags.
// Stop shuts the socket down, which ends the wait at once, so the wait only
// bounds how late the time-out interval is seen; a short one wakes every
// idle session many times a second for nothing.
constexpr DWORD kReceiveWaitMs = 250;
}  // namespace

CNetSession::CNetSession(HWND owner, int kind, int id) : m_owner(owner), m_kind(kind), m_id(id) {
  m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CNetSession::~CNetSession() {
  Stop();
  if (m_stopEvent) CloseHandle(m_stopEvent);
}

bool CNetSession::OnWorkerThread() const { return m_threadId.load() == GetCurrentThreadId(); }

// Only the worker closes the descriptor while it runs: another thread that
// closed it could free the number for another connection while the worker
// still reads it.
void CNetSession::OnError(int) {
  if (!IsRunning() || OnWorkerThread()) Close();
  else Shutdown();
}

void CNetSession::Attach(SOCKET s) { AttachHandle(s); }

HANDLE CNetSession::LaunchWorker(DWORD* threadId) {
  return CreateThread(nullptr, 0, &CNetSession::WorkerMain, this, CREATE_SUSPENDED, threadId);
}

BOOL CNetSession::Start() {
  if (m_running.load()) return TRUE;
  if (m_thread) {  // a worker that ended by itself: it has left its loop
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  m_stop.store(false);
  ResetEvent(m_stopEvent);
  DWORD id = 0;
  HANDLE thread = LaunchWorker(&id);
  if (!thread) return FALSE;
  m_thread = thread;
  m_threadId.store(id);
  m_running.store(true);
  ResumeThread(thread);
  return TRUE;
}

void CNetSession::Stop() {
  if (m_thread && !m_closeNotified.exchange(true)) NotifyClose();
  m_stop.store(true);
  SetEvent(m_stopEvent);
  Shutdown();
  if (m_thread) {
    if (dvr::PumpUntilSignalled(m_thread, kStopReportMs) != dvr::PumpResult::kDone) {
      OutputDebugString("CNetSession: the worker has not ended yet; still waiting\n");
      dvr::PumpUntilSignalled(m_thread, INFINITE);
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  m_running.store(false);
  m_threadId.store(0);
  Close();
}

void CNetSession::CloseSession() {
  m_stop.store(true);
  SetEvent(m_stopEvent);
  Close();
}

void CNetSession::OnTimeOut() { CloseSession(); }

BOOL CNetSession::ConnectStored() {
  BOOL ok = Connect(m_storedAddress, m_storedPort);
  NotifyConnect(ok);
  return ok;
}

BOOL CNetSession::Open(const char* address, int port, BOOL reconnect) {
  if (m_running.load() || !address) return FALSE;
  if (!IsValid() && !Create()) return FALSE;
  std::strncpy(m_storedAddress, address, sizeof m_storedAddress - 1);
  m_storedAddress[sizeof m_storedAddress - 1] = 0;
  m_storedPort = port;
  m_reconnect = reconnect != 0;
  return Start();
}

int CNetSession::ReceivePass() {
  BYTE scratch[2048];
  int n = ReceiveWithin(scratch, sizeof scratch, kReceiveWaitMs);
  return n == -2 ? 0 : 1;  // a base session splits nothing and drops what it reads
}

void CNetSession::SetLogin(const BYTE* data, int length) {
  m_loginLength = std::clamp(length, 0, kLoginBufferSize);
  if (m_loginLength > 0) std::memcpy(m_login, data, static_cast<std::size_t>(m_loginLength));
}

void CNetSession::SendNotice(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_owner) SendMessage(m_owner, message, wParam, lParam);
}

void CNetSession::NotifyConnect(int result) { SendNotice(WM_NET_CONNECT, static_cast<WPARAM>(result), m_id); }

void CNetSession::NotifyClose() { SendNotice(WM_NET_CLOSE, 1, m_id); }

BOOL CNetSession::ConnectTo(const char* address, int port) {
  BOOL ok = Connect(address, port);
  NotifyConnect(ok);
  return ok;
}

void CNetSession::SetKey(const char* key) {
  if (!key || std::memcmp(key, "00000", 5) == 0) {
    std::memcpy(m_key, "00000", 5);
    m_hasKey = false;
    return;
  }
  std::memcpy(m_key, key, 5);
  m_hasKey = true;
}

void CNetSession::SetTimeOutInterval(DWORD milliseconds) {
  m_timeOutMs = milliseconds;
  m_timeOutStart = GetTickCount();
}

DWORD CNetSession::WorkerMain(LPVOID session) {
  auto* self = static_cast<CNetSession*>(session);
  if (self && self->IsValid()) self->RunWorker();
  return 0;
}

bool CNetSession::WaitForStop(DWORD milliseconds) {
  return WaitForSingleObject(m_stopEvent, milliseconds) == WAIT_OBJECT_0 || m_stop.load();
}

void CNetSession::EndWorker() {
  m_stop.store(true);
  Close();
  m_running.store(false);
}

void CNetSession::ConnectionLost() {
  if (!m_closeNotified.exchange(true) && !m_stop.load()) NotifyClose();
  Close();
}

// One connect attempt; a failure waits before the next one (retryMs grows).
bool CNetSession::ConnectOnce(DWORD* retryMs) {
  if (!IsValid() && !Create()) return false;
  if (ConnectStored()) {
    *retryMs = kFirstRetryMs;
    m_closeNotified.store(false);
    if (m_loginLength > 0) SendAll(m_login, m_loginLength);
    OnConnected();
    return true;
  }
  Close();  // a socket whose connect failed cannot be used again
  if (m_reconnect && !m_stop.load()) {
    WaitForStop(*retryMs);
    *retryMs = std::min(*retryMs * 2, kLastRetryMs);
  }
  return false;
}

void CNetSession::RunWorker() {
  DWORD retryMs = kFirstRetryMs;
  bool wasConnected = false;
  while (!m_stop.load()) {
    if (m_timeOutMs > 0 && GetTickCount() - m_timeOutStart > m_timeOutMs) {
      m_stop.store(true);
      OnTimeOut();
      break;
    }
    if (wasConnected && !IsConnected()) {  // lost by a failed send or receive
      wasConnected = false;
      ConnectionLost();
      if (!m_reconnect) break;
    }
    if (!IsConnected()) {
      if (!ConnectOnce(&retryMs)) {
        if (!m_reconnect) break;
        continue;
      }
      wasConnected = true;
    }
    if (ReceivePass() == 0) {
      if (!m_reconnect) {
        ConnectionLost();
        break;
      }
      wasConnected = false;
      ConnectionLost();
      WaitForStop(16);
    }
  }
  EndWorker();
}
