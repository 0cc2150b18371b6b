/*
 * Builds the list of serial ports in a caller's array. One source, picked by the Windows version,
 * fills it; then each entry is optionally tried by opening its device path, and the survivors get
 * their missing names and their number. The number is taken from the friendly name, so completion
 * has to follow the source.
 */
#include "setup/core/serial/enum_com_ports.h"

#include <cctype>
#include <cstdio>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"
#include "platform/kernel/os_version.h"

namespace {

// n of a friendly name that ends in "(COM<digits>)", else 0. A name with
// the parentheses elsewhere or in the wrong order ("Weird)(", "(COM)")
// gives 0 rather than reading outside the text.
int TrailingPortNumber(const CString& friendly) {
  const std::string name(friendly.GetString());
  const std::size_t open = name.rfind('(');
  if (open == std::string::npos || name.empty() || name.back() != ')') return 0;
  // The closing bracket is last, so the length cannot go below zero: "USB Serial (COM7)" has 17
  // characters with '(' at 11, and 17 - 11 - 2 = 4 gives "COM7".
  const std::string inside = name.substr(open + 1, name.size() - open - 2);
  // COM and one to nine digits, which keeps the sum below under 1000000000.
  if (inside.size() < 4 || inside.size() > 12 || inside.compare(0, 3, "COM") != 0) return 0;
  long number = 0;
  for (std::size_t i = 3; i < inside.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(inside[i]))) return 0;
    number = number * 10 + (inside[i] - '0');
    if (number > 0x7FFFFFFF / 10) return 0;
  }
  return static_cast<int>(number);
}

}  // namespace

void CompletePortInfo(ComPortInfo& info) {
  if (info.strFriendlyName.IsEmpty()) info.strFriendlyName = info.strPortName;
  if (info.strPortDesc.IsEmpty()) {
    info.strPortDesc = info.strFriendlyName;
    const int at = info.strPortDesc.Find(" (");
    const int length = info.strPortDesc.GetLength();
    // The cut is at the first " (" while the number uses the last '(': "Port (A) (COM3)" gives
    // "Port" and 3.
    if (at > 0 && length > 0 && info.strPortDesc[length - 1] == ')') info.strPortDesc = info.strPortDesc.Left(at);
  }
  info.nPortNum = TrailingPortNumber(info.strFriendlyName);
}

void EnumComPorts(CComPortInfoArray& ports, BOOL probe) {
  ports.RemoveAll();
  OSVERSIONINFO version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionEx(&version)) {
    char text[64];
    std::snprintf(text, sizeof text, "Could not get OS version. (err=%lx)", static_cast<unsigned long>(GetLastError()));
    throw ComPortEnumError(text);
  }
  if (version.dwMajorVersion >= 5) EnumPortsWdm(ports);
  else if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) EnumPortsNt4(ports);
  else EnumPortsWin9x(ports);

  for (INT_PTR i = 0; i < ports.GetSize();) {
    ComPortInfo& info = ports[i];
    if (probe) {
      HANDLE port = CreateFile(info.strDevPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (port == INVALID_HANDLE_VALUE) {
        // The next entry moves into slot i, so i must not advance here.
        ports.RemoveAt(i);
        continue;
      }
      CloseHandle(port);
    }
    CompletePortInfo(info);
    ++i;
  }
}
