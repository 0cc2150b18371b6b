#include "setup/pos/com_port.h"

#include <cstdio>

#include "platform/files/file_api.h"
#include "platform/kernel/event.h"
#include "platform/kernel/format_message.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/dialog/message_box.h"

namespace {

constexpr DWORD kPurgeAll = PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT;

void CloseEvent(HANDLE& event) {
  if (event) CloseHandle(event);
  event = nullptr;
}

}  // namespace

CComPort::CComPort() { InitializeCriticalSection(&m_csCommunicationSync); }

CComPort::~CComPort() {
  StopThread(INFINITE);
  delete[] m_szWriteBuffer;
  m_szWriteBuffer = nullptr;
  // Windows would keep the device and the events until the process ends;
  // here they go with the object, so the port is free for the next owner.
  CloseDevice();
  if (m_hThread) CloseHandle(m_hThread);
  CloseEvent(m_hShutdownEvent);
  CloseEvent(m_hReceiveEvent);
  CloseEvent(m_hWriteEvent);
  DeleteCriticalSection(&m_csCommunicationSync);
}

void CComPort::SetReceiveCallback(COMPORT_RECEIVE_CALLBACK callback) { m_pfnReceive = callback; }

CString CComPort::ModeText(UINT baud, char parity, UINT dataBits, float stopBits) {
  char text[64];
  if (stopBits > 1 && stopBits < 2) {
    std::snprintf(text, sizeof text, "baud=%u parity=%c data=%u stop=%1.1f", baud, parity, dataBits,
                  static_cast<double>(stopBits));
  } else {
    std::snprintf(text, sizeof text, "baud=%u parity=%c data=%u stop=%1.0f", baud, parity, dataBits,
                  static_cast<double>(stopBits));
  }
  return CString(text);
}

void CComPort::StopThread(DWORD pauseMs) {
  while (m_bThreadAlive) {
    SetEvent(m_hShutdownEvent);
    if (m_hThread) WaitForSingleObject(m_hThread, pauseMs);
  }
}

void CComPort::CloseDevice() {
  EnterCriticalSection(&m_csCommunicationSync);
  if (m_hComm) CloseHandle(m_hComm);
  m_hComm = nullptr;
  LeaveCriticalSection(&m_csCommunicationSync);
}

BOOL CComPort::IsOpen() {
  EnterCriticalSection(&m_csCommunicationSync);
  const BOOL open = m_hComm != nullptr;
  LeaveCriticalSection(&m_csCommunicationSync);
  return open;
}

BOOL CComPort::Open(LPVOID owner, UINT portNr, UINT baud, char parity, UINT dataBits, float stopBits, int flowControl,
                    DWORD eventMask, UINT writeBufferSize) {
  // No pause: the worker leaves at its next wait.
  StopThread(INFINITE);
  if (m_hThread) CloseHandle(m_hThread);
  m_hThread = nullptr;

  CloseEvent(m_hReceiveEvent);
  CloseEvent(m_hWriteEvent);
  CloseEvent(m_hShutdownEvent);
  m_hReceiveEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_ov = OVERLAPPED{};
  m_ov.hEvent = m_hReceiveEvent;
  m_hWriteEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_hShutdownEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_hEventArray[0] = m_hShutdownEvent;
  m_hEventArray[1] = m_hReceiveEvent;
  m_hEventArray[2] = m_hWriteEvent;

  m_pOwner = owner;
  delete[] m_szWriteBuffer;
  m_szWriteBuffer = new char[writeBufferSize ? writeBufferSize : 1];
  m_nPortNr = portNr;
  m_nWriteBufferSize = writeBufferSize;
  m_dwCommEvents = eventMask;

  EnterCriticalSection(&m_csCommunicationSync);
  if (m_hComm) {
    CloseHandle(m_hComm);
    m_hComm = nullptr;
  }
  char portName[32];
  std::snprintf(portName, sizeof portName, "\\\\.\\COM%u", portNr);
  const CString mode = ModeText(baud, parity, dataBits, stopBits);

  HANDLE comm = CreateFile(portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                           nullptr);
  if (comm == INVALID_HANDLE_VALUE) {
    LeaveCriticalSection(&m_csCommunicationSync);
    return FALSE;
  }
  m_hComm = comm;

  m_CommTimeouts.ReadIntervalTimeout = 1000;
  m_CommTimeouts.ReadTotalTimeoutMultiplier = 0;
  m_CommTimeouts.ReadTotalTimeoutConstant = 1000;
  m_CommTimeouts.WriteTotalTimeoutMultiplier = 0;
  m_CommTimeouts.WriteTotalTimeoutConstant = 1000;

  const char* failed = nullptr;
  if (!SetCommTimeouts(m_hComm, &m_CommTimeouts)) {
    failed = "SetCommTimeouts()";
  } else if (!SetCommMask(m_hComm, eventMask)) {
    failed = "SetCommMask()";
  } else if (!GetCommState(m_hComm, &m_dcb)) {
    failed = "GetCommState()";
  } else {
    m_dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (flowControl == 1) {
      m_dcb.fOutX = TRUE;
      m_dcb.fInX = TRUE;
    } else if (flowControl == 2) {
      m_dcb.fOutxCtsFlow = TRUE;
      m_dcb.fOutxDsrFlow = TRUE;
    }
    if (!BuildCommDCB(mode, &m_dcb)) failed = "BuildCommDCB()";
    else if (!SetCommState(m_hComm, &m_dcb)) failed = "SetCommState()";
  }
  if (failed) {
    // A port whose settings did not take is no open port: say which step
    // failed and give the device back.
    const DWORD error = GetLastError();
    CloseHandle(m_hComm);
    m_hComm = nullptr;
    LeaveCriticalSection(&m_csCommunicationSync);
    SetLastError(error);
    ReportError(failed, TRUE);
    return FALSE;
  }

  GetCommState(m_hComm, &m_dcb);
  PurgeComm(m_hComm, kPurgeAll);
  LeaveCriticalSection(&m_csCommunicationSync);
  return TRUE;
}

BOOL CComPort::StartReceiving(BOOL blockMode) {
  m_bBlockMode = blockMode;
  // Input waiting from before is dropped here, on the caller's thread,
  // rather than when the worker first runs: a worker started late would
  // otherwise also drop what arrived after this call.
  EnterCriticalSection(&m_csCommunicationSync);
  if (m_hComm) PurgeComm(m_hComm, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
  LeaveCriticalSection(&m_csCommunicationSync);
  if (m_hThread) CloseHandle(m_hThread);
  // Alive from here on, so a Close right after this call waits for the
  // worker even before it ran.
  m_bThreadAlive = TRUE;
  m_hThread = CreateThread(nullptr, 0, &CComPort::CommThread, this, 0, nullptr);
  if (!m_hThread) m_bThreadAlive = FALSE;
  return m_hThread != nullptr;
}

void CComPort::Close() {
  // The purge itself without the lock: aborting a read the worker waits
  // for (holding the lock) lets it stop.
  EnterCriticalSection(&m_csCommunicationSync);
  HANDLE comm = m_hComm;
  LeaveCriticalSection(&m_csCommunicationSync);
  if (comm) PurgeComm(comm, kPurgeAll);
  if (m_hShutdownEvent) StopThread(100);
  delete[] m_szWriteBuffer;
  m_szWriteBuffer = nullptr;
  CloseDevice();
}

void CComPort::ReportError(LPCSTR operation, BOOL show) {
  const DWORD error = GetLastError();
  char* system = nullptr;
  FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error,
                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&system), 0, nullptr);
  char text[200];
  std::snprintf(text, sizeof text, "WARNING:  %s Failed with the following error: \n%s\nPort: %u\n", operation,
                system ? system : "", m_nPortNr);
  LocalFree(system);
  if (show) MessageBox(nullptr, text, "Application Error", MB_ICONSTOP);
}
