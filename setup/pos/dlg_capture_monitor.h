// CDlgCaptureMonitor: shows, as it arrives, the raw text a text capture
// device sends, so the operator can check a port's settings before saving
// them. The source is a serial port (CComPort, one byte per callback), a
// TCP listener (TbServer) or a UDP socket (TbClientSocket). It opens when
// the window comes up, the toggle button (kMonitorToggle) closes and reopens it, and
// closing the window closes it. "Fail to open port!" when it will not open.
//
// The output is read-only: received text is appended at its end, a CR LF
// or LF CR pair shows as one line break (CR CR and LF LF as two), control
// bytes other than CR, LF and TAB (and DEL) show as "<XX>", bytes from 0x80
// as the characters of those code points (0x80-0x9F as "<XX>"), and only
// the last 64 KiB are kept, the oldest lines dropped.
//
// Threads: the dialog's (GUI) thread. Socket bytes arrive there already;
// the serial worker queues its bytes and posts a notice, never waiting for
// the dialog's thread (which waits for the worker when it closes the port),
// and the bytes are shown in the order received.
#pragma once

#include <mutex>
#include <string>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

class CComPort;
class TbClientSocket;
class TbServer;

// Source types.
inline constexpr int kMonitorSerial = 0;
inline constexpr int kMonitorTcp = 1;
inline constexpr int kMonitorUdp = 2;
// The most text the output keeps.
inline constexpr size_t kMonitorOutputLimit = 64 * 1024;

class CDlgCaptureMonitor : public CSkinPopup {
 public:
  explicit CDlgCaptureMonitor(CWnd* pParent = nullptr);
  ~CDlgCaptureMonitor() override;

  // Parity 'N', 'O', 'E', 'M' or 'S'; flow 0 none, 1 XON/XOFF, 2 hardware.
  INT_PTR RunOnSerialPort(int nPort, int nBaud, char cParity, int nDataBits, float fStopBits, int nFlow);
  // Protocol type 1 is UDP, anything else TCP.
  INT_PTR RunOnNetwork(int nProtocol, int nPort);

  // The receive callback of the serial port and the sockets: (the dialog,
  // port, length, data).
  static void OnReceive(void* pOwner, UINT nPort, int nLength, BYTE* pData);

  void CreateControls() override;

  BOOL IsSourceOpen() const { return m_bOpen; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  afx_msg void OnToggle();
  afx_msg LRESULT OnSerialBytes(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OpenSource();
  void CloseSource();
  void Receive(const BYTE* pData, int nLength);
  void Append(const std::string& text);
  void FailToOpen();

  CSkinEdit* m_pOutput = nullptr;
  CSkinButton* m_pToggle = nullptr;
  CSkinButton* m_pClose = nullptr;

  CComPort* m_pComPort = nullptr;
  TbServer* m_pServer = nullptr;
  TbClientSocket* m_pUdp = nullptr;
  int m_nPort = 1;
  char m_cParity = 'N';
  int m_nBaud = 9600;
  int m_nDataBits = 8;
  float m_fStopBits = 1.0f;
  int m_nFlow = 0;
  int m_nSourceType = kMonitorSerial;
  BOOL m_bOpen = FALSE;
  // The byte before the current one when it was a shown CR or LF, else 0.
  BYTE m_byLast = 0;
  std::string m_strShown;  // what the output holds
  DWORD m_dwThread = 0;    // the dialog's thread

  // Bytes from the serial worker, waiting for the dialog's thread.
  std::mutex m_queueLock;
  std::string m_strQueued;
  bool m_bNoticePosted = false;
};

// The ports tab's monitor button (kPosMonitorId): while a top-level window titled
// "Ulvane" exists, skin text 670 in a message box and nothing else (-1);
// otherwise the monitor on the port shown, and its result.
// Serial: the texts of the parity (its first character), baud, data-bit
// and stop-bit combos, the flow-control index and the record's Port.
INT_PTR RunCaptureMonitorOnSerial(CWnd* pParent, int nPort, const char* parityText, const char* baudText,
                                  const char* dataBitsText, const char* stopBitsText, int nFlowIndex);
// Network: the protocol index and the port number's text.
INT_PTR RunCaptureMonitorOnNetwork(CWnd* pParent, int nProtocolIndex, const char* portText);
