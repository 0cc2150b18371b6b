/*
 * Shows what arrives from a serial port, a TCP listener or a UDP socket in a read-only edit
 * control. OpenSource creates the object for the chosen source and gives it OnReceive as callback.
 * Bytes that arrive on the dialog's thread go straight to Receive; those from the serial worker
 * pass through a locked queue and a posted message first. Receive turns bytes into text and Append
 * adds it to the control and trims the oldest part. The two free functions at the end start the
 * dialog unless a window titled "Ulvane" exists.
 */
#include "setup/pos/dlg_capture_monitor.h"

#include <cstdio>
#include <cstdlib>

#include "platform/serial/comm_api.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/pos/com_port.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/tb_client_socket.h"
#include "setup/pos/tb_server.h"

using namespace corvane::pos;

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 400;
constexpr UINT kWriteBufferSize = 1024;
constexpr int kBacklog = 5;
constexpr char kFailToOpen[] = "Fail to open port!";
// The serial worker's notice that bytes wait in the queue.
constexpr UINT kMsgSerialBytes = WM_APP + 0x233;

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kPosPopupSkinSet); }

bool IsBreak(BYTE c) { return c == '\r' || c == '\n'; }

// How one received byte shows in the output.
void Show(BYTE c, std::string& out) {
  // Each break byte gives a full line break; Receive has already dropped the second half of a
  // pair.
  if (IsBreak(c)) {
    out += "\r\n";
  } else if (c == '\t' || (c >= 0x20 && c < 0x7F) || c >= 0xA0) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {  // the character of that code point, in UTF-8
      // Code points 0xA0 to 0xFF take two bytes: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
      // 0x29).
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  } else {
    // Holds four characters and the terminator, as in "<1B>" for 0x1B.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "<%02X>", c);
    out += escaped;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCaptureMonitor, CSkinPopup)
  ON_WM_DESTROY()
  ON_BN_CLICKED(kMonitorClose, &CDlgCaptureMonitor::OnCloseButton)
  ON_BN_CLICKED(kMonitorToggle, &CDlgCaptureMonitor::OnToggle)
  ON_MESSAGE(kMsgSerialBytes, &CDlgCaptureMonitor::OnSerialBytes)
END_MESSAGE_MAP()

CDlgCaptureMonitor::CDlgCaptureMonitor(CWnd* pParent) : CSkinPopup(pParent) {}

// OnDestroy has normally closed the source already. CloseSource clears each pointer it deletes, so
// a second run finds nothing to do, and this one covers a dialog whose window never came up.
CDlgCaptureMonitor::~CDlgCaptureMonitor() {
  CloseSource();
  delete m_pComPort;
  DestroyControls();
}

// Only stores the settings; OnInitDialog opens the port, and the call returns when the dialog
// ends.
INT_PTR CDlgCaptureMonitor::RunOnSerialPort(int nPort, int nBaud, char cParity, int nDataBits, float fStopBits,
                                            int nFlow) {
  m_nPort = nPort;
  m_nBaud = nBaud;
  m_cParity = cParity;
  m_nDataBits = nDataBits;
  m_fStopBits = fStopBits;
  m_nFlow = nFlow;
  m_nSourceType = kMonitorSerial;
  return DoModal();
}

INT_PTR CDlgCaptureMonitor::RunOnNetwork(int nProtocol, int nPort) {
  m_nPort = nPort;
  m_nSourceType = nProtocol == 1 ? kMonitorUdp : kMonitorTcp;
  return DoModal();
}

BOOL CDlgCaptureMonitor::OnInitDialog() {
  // Must be set before the source opens, because OnReceive compares against it to tell the
  // dialog's thread from the worker.
  m_dwThread = GetCurrentThreadId();
  StartPopup(kPosPopupBackground, kWidth, kHeight, kPosPopupSkinSet);
  // m_bOpen is still FALSE here, so the toggle opens the source.
  OnToggle();
  return TRUE;
}

void CDlgCaptureMonitor::CreateControls() {
  using Type = corvane::controls::ControlType;
  CGdiHolder holder(&Skin());
  m_Controls.Build({{kMonitorOutput, Type::kStyledEdit, 0, {}, m_pOutput,
                     ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL},
                    {kMonitorToggle, Type::kButton, kTextSourceOpen, {}, m_pToggle},
                    {kMonitorClose, Type::kButton, kTextClose, {}, m_pClose}},
                   holder, this);
}

void CDlgCaptureMonitor::OnDestroy() {
  CDlgPopup::OnDestroy();
  DestroyControls();
  CloseSource();
}

void CDlgCaptureMonitor::OnToggle() {
  // A failed open shows a message box, which handles messages while it is up; the disabled button
  // keeps a second toggle from starting inside the first.
  if (m_pToggle && m_pToggle->GetSafeHwnd()) m_pToggle->EnableWindow(FALSE);
  if (m_bOpen) {
    CloseSource();
  } else {
    OpenSource();
  }
  if (m_pToggle && m_pToggle->GetSafeHwnd()) {
    // The label follows the state reached, so after a failed open it shows the closed text.
    m_pToggle->SetWindowText(Skin().Text(m_bOpen ? kTextSourceOpen : kTextSourceClosed));
    m_pToggle->EnableWindow(TRUE);
  }
}

void CDlgCaptureMonitor::FailToOpen() { AfxMessageBox(kFailToOpen, MB_OK); }

void CDlgCaptureMonitor::OpenSource() {
  switch (m_nSourceType) {
    case kMonitorSerial:
      if (!m_pComPort) m_pComPort = new CComPort;
      m_pComPort->SetReceiveCallback(&CDlgCaptureMonitor::OnReceive);
      if (m_pComPort->Open(this, static_cast<UINT>(m_nPort), static_cast<UINT>(m_nBaud), m_cParity,
                           static_cast<UINT>(m_nDataBits), m_fStopBits, m_nFlow, EV_RXCHAR, kWriteBufferSize)) {
        m_pComPort->StartReceiving(FALSE);
        m_bOpen = TRUE;
      } else {
        FailToOpen();  // the port object stays for the next try
      }
      break;
    case kMonitorTcp:
      if (!m_pServer) m_pServer = new TbServer(this, &CDlgCaptureMonitor::OnReceive, 0, 0);
      // Listen runs only when Create succeeded, and a failure of either discards the server, so
      // the next try starts with a new one.
      if (m_pServer->Create(static_cast<UINT>(m_nPort), SOCK_STREAM, FD_ALL_EVENTS) && m_pServer->Listen(kBacklog)) {
        m_bOpen = TRUE;
      } else {
        delete m_pServer;
        m_pServer = nullptr;
        FailToOpen();
      }
      break;
    default:
      if (!m_pUdp) m_pUdp = new TbClientSocket(this, &CDlgCaptureMonitor::OnReceive, 0);
      if (m_pUdp->Create(static_cast<UINT>(m_nPort), SOCK_DGRAM, FD_ALL_EVENTS)) {
        m_bOpen = TRUE;
      } else {
        delete m_pUdp;
        m_pUdp = nullptr;
        FailToOpen();
      }
      break;
  }
  // Forgets the last break, so a CR that ended the previous session does not swallow an LF that
  // begins this one.
  m_byLast = 0;
}

void CDlgCaptureMonitor::CloseSource() {
  if (m_pComPort) {
    // Waits for the worker to stop, so nothing is added to the queue after it is cleared below.
    // m_queueLock must not be held here, since the worker may need it to finish its callback.
    m_pComPort->Close();
    delete m_pComPort;
    m_pComPort = nullptr;
  }
  if (m_pServer) {
    m_pServer->Close();
    delete m_pServer;
    m_pServer = nullptr;
  }
  if (m_pUdp) {
    m_pUdp->Close();
    delete m_pUdp;
    m_pUdp = nullptr;
  }
  m_bOpen = FALSE;
  // Bytes the worker queued before it stopped are not shown any more.
  std::lock_guard lock(m_queueLock);
  // m_bNoticePosted is left alone: a notice already posted still arrives, finds no bytes and
  // resets the flag.
  m_strQueued.clear();
}

void CDlgCaptureMonitor::OnReceive(void* pOwner, UINT /*nPort*/, int nLength, BYTE* pData) {
  auto* dialog = static_cast<CDlgCaptureMonitor*>(pOwner);
  if (!dialog || nLength < 1 || !pData) return;
  // Bytes already on the dialog's thread can touch the controls directly.
  if (GetCurrentThreadId() == dialog->m_dwThread) {
    dialog->Receive(pData, nLength);
    return;
  }
  // The serial worker: queue in order, tell the dialog once, never wait.
  std::lock_guard lock(dialog->m_queueLock);
  dialog->m_strQueued.append(reinterpret_cast<const char*>(pData), static_cast<size_t>(nLength));
  if (!dialog->m_bNoticePosted) {
    // One notice covers all bytes queued until it is handled, so a fast line does not flood the
    // message queue.
    dialog->m_bNoticePosted = true;
    ::PostMessage(dialog->GetSafeHwnd(), kMsgSerialBytes, 0, 0);
  }
}

LRESULT CDlgCaptureMonitor::OnSerialBytes(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  std::string bytes;
  {
    std::lock_guard lock(m_queueLock);
    // The bytes are taken and the flag reset under one lock, so a byte that comes later posts its
    // own notice and none is stranded. Receive then runs without the lock and does not hold up the
    // worker.
    bytes.swap(m_strQueued);
    m_bNoticePosted = false;
  }
  Receive(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
  return 0;
}

// The last break byte is kept in m_byLast between calls, since serial bytes may come singly and a
// pair may be split over two calls.
void CDlgCaptureMonitor::Receive(const BYTE* pData, int nLength) {
  if (nLength < 1) return;
  std::string text;
  for (int i = 0; i < nLength; ++i) {
    const BYTE c = pData[i];
    // The other half of a pair whose first half showed as a break.
    if (IsBreak(m_byLast) && IsBreak(c) && c != m_byLast) {
      // Ends the pair. For CR LF LF the CR shows, the first LF is skipped, and the second LF shows
      // as a new break; without the reset it would be skipped too.
      m_byLast = 0;
      continue;
    }
    Show(c, text);
    m_byLast = IsBreak(c) ? c : 0;
  }
  Append(text);
}

void CDlgCaptureMonitor::Append(const std::string& text) {
  if (text.empty() || !m_pOutput || !m_pOutput->GetSafeHwnd()) return;
  // Keeps a copy of the control's text, so trimming need not read it back.
  m_strShown += text;
  if (m_strShown.size() > kMonitorOutputLimit) {
    // Drop whole lines from the start until the rest fits; a single line
    // longer than the limit is cut at a character boundary.
    size_t cut = m_strShown.size() - kMonitorOutputLimit;
    // With 65600 bytes held and 65536 allowed, cut starts at 64; a line break found at 100 moves
    // it to 102 and leaves 65498 bytes.
    const size_t lineEnd = m_strShown.find("\r\n", cut);
    if (lineEnd != std::string::npos && lineEnd + 2 <= m_strShown.size()) {
      cut = lineEnd + 2;
    } else {
      while (cut < m_strShown.size() && (static_cast<BYTE>(m_strShown[cut]) & 0xC0) == 0x80) ++cut;
    }
    m_strShown.erase(0, cut);
    // Text removed at the front means the whole content is set again; below the limit only the new
    // text is inserted.
    m_pOutput->SetWindowText(m_strShown.c_str());
    const int end = m_pOutput->GetWindowTextLength();
    m_pOutput->SetSel(end, end, TRUE);
  } else {
    const int end = m_pOutput->GetWindowTextLength();
    // Moves the selection to the end first, because ReplaceSel would otherwise overwrite whatever
    // the operator has selected.
    m_pOutput->SetSel(end, end, TRUE);
    m_pOutput->ReplaceSel(text.c_str());
  }
  // The newest line in view.
  m_pOutput->SendMessage(EM_SCROLLCARET);
}

INT_PTR RunCaptureMonitorOnSerial(CWnd* pParent, int nPort, const char* parityText, const char* baudText,
                                  const char* dataBitsText, const char* stopBitsText, int nFlowIndex) {
  if (::FindWindow(nullptr, "Ulvane")) {
    AfxMessageBox(Skin().Text(kTextCaptureRunning), MB_OK);
    return -1;
  }
  CDlgCaptureMonitor monitor(pParent);
  // A null or empty text means no parity.
  const char parity = parityText && parityText[0] ? parityText[0] : 'N';
  // Null texts are read as empty, and a text without a leading number gives 0; the values go on to
  // the port unchecked here.
  return monitor.RunOnSerialPort(nPort, std::atoi(baudText ? baudText : ""), parity,
                                 std::atoi(dataBitsText ? dataBitsText : ""),
                                 static_cast<float>(std::atof(stopBitsText ? stopBitsText : "")), nFlowIndex);
}

INT_PTR RunCaptureMonitorOnNetwork(CWnd* pParent, int nProtocolIndex, const char* portText) {
  if (::FindWindow(nullptr, "Ulvane")) {
    AfxMessageBox(Skin().Text(kTextCaptureRunning), MB_OK);
    return -1;
  }
  CDlgCaptureMonitor monitor(pParent);
  return monitor.RunOnNetwork(nProtocolIndex, std::atoi(portText ? portText : ""));
}
