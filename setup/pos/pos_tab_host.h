// IPosTabHost: what a tab of the POS page asks of the page that holds it.
// The page keeps what the tabs share (its controls, the device and
// database utilities, the device chosen, the settings holder of its
// settings file) and the few operations that reach beyond one tab (the
// parsing order of the chosen device, a port view, the popups that are
// built apart from the page). A tab reaches the page and its sibling tabs
// only through this interface.
//
// Ownership: the page owns its tabs and outlives them; what a getter lends
// lives as long as the page.
//
// Threads: the GUI thread, as the page.
#pragma once

#include "platform/mfc.h"

class CConfigData;
class CPyrrinExt;
class CWendrelExt;

// What the capture monitor is opened with: a serial port (its number and
// settings as the combos show them) or a network port (mode 2 UDP, 1 TCP,
// and the IP port).
struct POSMONITORPORT {
  int nPortKind;  // 0 serial, 1 network
  int nPort;      // COM number, or the IP port
  int nBaud;
  char cParity;   // first character of the parity's name
  int nDataBits;
  float fStopBits;
  int nFlowControl;  // index in the flow control list
  int nMode;         // network: 2 UDP, 1 TCP
};

class IPosTabHost {
 public:
  virtual ~IPosTabHost() = default;

  // The page's control of that id; null when the skin defines none.
  virtual CWnd* PageControl(UINT nId) const = 0;
  // The page's window: the owner of the dialogs a tab opens.
  virtual CWnd* PageWindow() = 0;

  // The device and database utilities every tab edits through.
  virtual CPyrrinExt& Devices() = 0;
  virtual CWendrelExt& Data() = 0;
  // The device chosen in the device combo of the tab shown; -1 while none.
  virtual int GetCurDevice() const = 0;
  virtual void SetCurDevice(int nDevice) = 0;
  // The tab shown, 1 to 6.
  virtual int GetCurTab() const = 0;
  // The holder on the page's own settings file (tobrin.tmp in remote
  // setup).
  virtual CConfigData& PageSettings() = 0;

  // The parsing tab's order edits take the chosen device's order; a tab
  // that chooses a device asks for it.
  virtual void LoadParsingOrder() = 0;
  // Shows port view 0 (serial), 1 (network) or 2 (camera) of tab 5.
  virtual void ShowPortView(int nView) = 0;
  // The popups built apart from the page: the section list of a parsing
  // section kind (1 to 9) of the chosen device, and the capture monitor.
  virtual void OpenSectionList(int nKind, const char* caption) = 0;
  virtual void OpenCaptureMonitor(const POSMONITORPORT& port) = 0;
};
