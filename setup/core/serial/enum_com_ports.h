// EnumComPorts: the serial (COM) ports of the machine, for the port lists
// of the POS page and of the PTZ settings.
//
// The source follows the Windows version: the device interfaces of
// SetupAPI from Windows 2000 on (the platform answers 5.1, so that is the
// one that runs), the registry tree HKLM\Enum on the older consumer
// Windows, a fixed list COM1..COM16 on NT 4. The other two sources stay
// callable for their tests.
//
// Failures are thrown as ComPortEnumError carrying the message text; the
// entries made before the failure stay in the array.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/base/array.h"
#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

struct ComPortInfo {
  CString strDevPath;       // "\\.\COM3" or the device-interface path
  CString strPortName;      // "COM3"; empty when the source does not give it
  CString strFriendlyName;  // display name, e.g. "Communications Port (COM3)"
  int nPortNum = 0;         // n of a trailing "(COMn)" of the friendly name, else 0
  BOOL bUsbDevice = FALSE;
  CString strPortDesc;
};

using CComPortInfoArray = CArray<ComPortInfo, const ComPortInfo&>;

class ComPortEnumError : public std::runtime_error {
 public:
  explicit ComPortEnumError(const std::string& text) : std::runtime_error(text) {}
};

// Empties `ports`, fills it from the source of this Windows version and
// completes every entry (names, number). With `probe` set, entries whose
// device path does not open are removed.
void EnumComPorts(CComPortInfoArray& ports, BOOL probe);

// The sources, each appending to `ports`.
void EnumPortsWdm(CComPortInfoArray& ports);    // SetupAPI device interfaces
void EnumPortsWin9x(CComPortInfoArray& ports);  // HKLM\Enum
void EnumPortsNt4(CComPortInfoArray& ports);    // COM1..COM16

// Step 3 of the enumeration for one entry: the friendly name falls back to
// the port name, the description to the friendly name without its
// " (COMn)" part, and the number comes from a trailing "(COM<digits>)".
void CompletePortInfo(ComPortInfo& info);
