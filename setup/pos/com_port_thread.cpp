// The worker of CComPort: waits for serial events and receives.
#include "platform/files/file_api.h"
#include "platform/kernel/event.h"
#include "platform/kernel/waitable.h"
#include "setup/pos/com_port.h"

namespace {

constexpr int kBlockSize = 1024;

// Holds the port's critical section for a scope. Release gives it up early and clears the pointer,
// so the destructor does not leave the section a second time.
class PortLock {
 public:
  explicit PortLock(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  ~PortLock() { Release(); }
  void Release() {
    if (section_) LeaveCriticalSection(section_);
    section_ = nullptr;
  }

 private:
  CRITICAL_SECTION* section_;
};

}  // namespace

// Each round starts an overlapped event wait under the lock, then sleeps without the lock until
// shutdown, received data or a write request wakes it.
DWORD CComPort::CommThread(LPVOID param) {
  auto* port = static_cast<CComPort*>(param);
  port->m_bThreadAlive = TRUE;
  COMSTAT comStat = {};
  DWORD errors = 0;
  for (;;) {
    PortLock lock(&port->m_csCommunicationSync);
    const BOOL waited = WaitCommEvent(port->m_hComm, &port->m_dwEventResult, &port->m_ov);
    // Read at once, before another call can replace the wait's error.
    const DWORD error = GetLastError();
    if (waited) {
      ClearCommError(port->m_hComm, &errors, &comStat);
      lock.Release();
      if (comStat.cbInQue == 0) continue;
    } else if (error != ERROR_IO_PENDING && error != ERROR_INVALID_PARAMETER) {
      // The line is gone (a USB adapter pulled out fails every wait):
      // say so once, give the device back and end, instead of asking
      // again forever.
      ClearCommError(port->m_hComm, &errors, &comStat);
      CloseHandle(port->m_hComm);
      port->m_hComm = nullptr;
      lock.Release();
      // The clean-up calls above may have changed the last error, which ReportError turns into
      // text.
      SetLastError(error);
      port->ReportError("WaitCommEvent()", TRUE);
      // Cleared only after the last use of the port, because StopThread takes the cleared flag as
      // leave to go on.
      port->m_bThreadAlive = FALSE;
      return 0;
    }
    lock.Release();

    // When several events are set the lowest index wins, so shutdown goes before receiving and
    // writing.
    switch (WaitForMultipleObjects(3, port->m_hEventArray, FALSE, INFINITE)) {
      case WAIT_OBJECT_0:
        port->m_bThreadAlive = FALSE;
        return 100;
      case WAIT_OBJECT_0 + 1: {
        DWORD mask = 0;
        {
          PortLock maskLock(&port->m_csCommunicationSync);
          // This is the mask the port waits on, not the events that occurred; the receive methods
          // check the queue themselves, so a wake-up without bytes delivers nothing.
          GetCommMask(port->m_hComm, &mask);
        }
        if (mask & EV_RXCHAR) {
          if (port->m_bBlockMode) port->ReceiveBlock(comStat);
          else port->ReceiveChar(comStat);
        }
        break;
      }
      case WAIT_OBJECT_0 + 2:
        port->WriteChar();
        break;
      default:
        break;
    }
  }
}

void CComPort::DeliverChunk(int length, BYTE* data) {
  if (m_pfnReceive && m_pOwner && length > 0) m_pfnReceive(m_pOwner, m_nPortNr, length, data);
}

void CComPort::ReceiveChar(COMSTAT& comStat) {
  DWORD errors = 0;
  {
    PortLock lock(&m_csCommunicationSync);
    ClearCommError(m_hComm, &errors, &comStat);
  }
  // One byte per round: read under the lock, deliver without it, then count the queue again, so
  // bytes that arrive meanwhile are taken too.
  while (comStat.cbInQue) {
    BYTE byte = 0;
    DWORD got = 0;
    const char* failed = nullptr;
    PortLock lock(&m_csCommunicationSync);
    if (!ReadFile(m_hComm, &byte, 1, &got, &m_ov)) {
      if (GetLastError() != ERROR_IO_PENDING) failed = "ReadFile()";
      else if (!GetOverlappedResult(m_hComm, &m_ov, &got, TRUE)) failed = "GetOverlappedResults() in ReadFile()";
    }
    const DWORD error = GetLastError();
    lock.Release();
    if (failed) {
      // Shown, then back to waiting: a read that fails now fails again.
      SetLastError(error);
      ReportError(failed, TRUE);
      return;
    }
    DeliverChunk(static_cast<int>(got), &byte);
    PortLock again(&m_csCommunicationSync);
    ClearCommError(m_hComm, &errors, &comStat);
  }
}

void CComPort::ReceiveBlock(COMSTAT& comStat) {
  BYTE buffer[kBlockSize] = {};
  DWORD errors = 0;
  {
    PortLock lock(&m_csCommunicationSync);
    ClearCommError(m_hComm, &errors, &comStat);
  }
  if (!comStat.cbInQue) return;
  // Reads until the queue is empty. With 3000 bytes queued and full reads, the callback gets 1024,
  // 1024 and 952. The buffer is reused, so the callback must copy what it keeps.
  for (;;) {
    DWORD got = 0;
    PortLock lock(&m_csCommunicationSync);
    if (!ReadFile(m_hComm, buffer, kBlockSize, &got, &m_ov)) {
      const DWORD error = GetLastError();
      if (error != ERROR_IO_PENDING) {
        lock.Release();
        SetLastError(error);
        ReportError("ReadFile()", TRUE);
        return;
      }
      if (!GetOverlappedResult(m_hComm, &m_ov, &got, TRUE)) {
        // No box here: the rest of the input is discarded and the worker goes back to waiting.
        ReportError("GetOverlappedResults() in ReadFile()", FALSE);
        PurgeComm(m_hComm, PURGE_RXABORT | PURGE_RXCLEAR);
        return;
      }
    }
    lock.Release();
    DeliverChunk(static_cast<int>(got), buffer);
    PortLock again(&m_csCommunicationSync);
    ClearCommError(m_hComm, &errors, &comStat);
    if (!comStat.cbInQue) return;
  }
}

void CComPort::WriteChar() {
  // Reset before the write, so a request made while it runs wakes the worker again.
  ResetEvent(m_hWriteEvent);
  PortLock lock(&m_csCommunicationSync);
  // Clears both directions, so received bytes not yet read are dropped as well.
  PurgeComm(m_hComm, PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR | PURGE_TXCLEAR);
  DWORD sent = 0;
  if (WriteFile(m_hComm, m_szWriteBuffer, m_nWriteSize, &sent, &m_ov)) return;
  const DWORD error = GetLastError();
  if (error == ERROR_IO_PENDING) {
    lock.Release();
    if (!GetOverlappedResult(m_hComm, &m_ov, &sent, TRUE)) ReportError("GetOverlappedResults() in WriteFile()", TRUE);
    return;
  }
  lock.Release();
  SetLastError(error);
  ReportError("WriteFile()", TRUE);
}
