// CComPort: one serial (COM) port opened for overlapped input, with a
// worker thread that waits for received characters and hands every chunk
// to the owner's callback.
//
// Calling order: construct, SetReceiveCallback, Open, StartReceiving; later
// Close, then delete. Open, StartReceiving, Close and the destructor belong
// to the owner's thread; the callback runs on the worker thread, with the
// port's lock released, and never after Close (or the destructor) returned.
//
// Failures of the serial functions are reported by ReportError in a
// message box titled "Application Error" with the system's text for the
// error. Open returns FALSE when the device does not open (no box) and when
// a set-up step fails (reported, the device closed again). When the line
// goes away while receiving (a USB adapter pulled out), the worker reports
// it once, closes the device and ends: IsOpen turns FALSE, and Close still
// works.
#pragma once

#include <atomic>

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"
#include "platform/kernel/critical_section.h"
#include "platform/serial/comm_api.h"

// Called with each received chunk: (owner, port number, length, data).
using COMPORT_RECEIVE_CALLBACK = void (*)(LPVOID owner, UINT port, int length, BYTE* data);

class CComPort {
 public:
  CComPort();
  virtual ~CComPort();
  CComPort(const CComPort&) = delete;
  CComPort& operator=(const CComPort&) = delete;

  void SetReceiveCallback(COMPORT_RECEIVE_CALLBACK callback);
  // parity: 'N', 'O', 'E', 'M' or 'S'; stopBits 1.0, 1.5 or 2.0; flowControl
  // 0 none, 1 XON/XOFF, 2 CTS and DSR output flow; eventMask the serial
  // events to wait for (EV_RXCHAR).
  BOOL Open(LPVOID owner, UINT portNr, UINT baud, char parity, UINT dataBits, float stopBits, int flowControl,
            DWORD eventMask, UINT writeBufferSize);
  // blockMode 0: one byte per callback; else blocks of up to 1024 bytes.
  // TRUE when the worker thread was created.
  BOOL StartReceiving(BOOL blockMode);
  // Stops the worker, frees the write buffer, closes the device.
  void Close();
  // Builds "WARNING:  <operation> Failed with the following error: ..." from
  // the calling thread's last error (at most 199 characters) and shows it
  // when `show` is set.
  void ReportError(LPCSTR operation, BOOL show);

  // TRUE while the device is open.
  BOOL IsOpen();
  // The mode text Open hands to BuildCommDCB.
  static CString ModeText(UINT baud, char parity, UINT dataBits, float stopBits);

 protected:
  static DWORD CommThread(LPVOID param);
  void ReceiveChar(COMSTAT& comStat);
  void ReceiveBlock(COMSTAT& comStat);
  void WriteChar();
  // Sets the shutdown event until the worker has cleared the alive flag,
  // waiting up to `pauseMs` between tries.
  void StopThread(DWORD pauseMs);
  void CloseDevice();
  void DeliverChunk(int length, BYTE* data);

  COMPORT_RECEIVE_CALLBACK m_pfnReceive = nullptr;
  BOOL m_bBlockMode = FALSE;
  HANDLE m_hThread = nullptr;
  CRITICAL_SECTION m_csCommunicationSync;
  std::atomic<BOOL> m_bThreadAlive{FALSE};
  HANDLE m_hShutdownEvent = nullptr;
  HANDLE m_hReceiveEvent = nullptr;
  HANDLE m_hWriteEvent = nullptr;
  HANDLE m_hEventArray[3] = {};
  HANDLE m_hComm = nullptr;
  OVERLAPPED m_ov = {};
  COMMTIMEOUTS m_CommTimeouts = {};
  DCB m_dcb = {};
  LPVOID m_pOwner = nullptr;
  UINT m_nPortNr = 0;
  char* m_szWriteBuffer = nullptr;
  UINT m_nWriteBufferSize = 0;
  UINT m_nWriteSize = 0;
  DWORD m_dwCommEvents = 0;
  // Where a pending event wait reports the events that ended it; a member,
  // not a local of the worker, since the wait may end after the worker did.
  DWORD m_dwEventResult = 0;
};
