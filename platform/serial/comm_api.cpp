// The Win32 communications functions: each finds the port's handle object
// and hands the call to it; CreateFile reaches OpenPort through the device
// namespace of the file layer.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/serial/comm_api.h"
#include "platform/serial/comm_device.h"
#include "platform/serial/port_table.h"

namespace dvr::serial {
namespace {

// Both DWORD arguments are ignored. A null name is parsed as empty text, and a port number of 0
// counts as no port. When CommDevice::Open fails, no error is set here, so the last error stays as
// that call left it.
HANDLE OpenPort(const char* name, DWORD, DWORD) {
  std::string host;
  const int number = ParsePortName(name ? name : "");
  if (!number || !HostDeviceOfPort(number, &host)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto device = CommDevice::Open(host);
  if (!device) return INVALID_HANDLE_VALUE;
  HANDLE handle = RegisterHandle(std::move(device));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// Initializing this constant registers the opener during static initialization; the comma
// expression only supplies a value to store.
[[maybe_unused]] const bool kOpenerRegistered = (RegisterDeviceOpener(&OpenPort), true);

// Runs body on the port behind the handle and returns its result. When the lookup finds no
// CommDevice the body is not run, and this function sets no error of its own.
template <typename Body>
BOOL WithPort(HANDLE handle, Body&& body) {
  auto device = LookupHandleAs<CommDevice>(handle);
  if (!device) return FALSE;
  return body(*device);
}

BOOL Invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// The casts matter because tolower is undefined for negative char values.
bool EqualsNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Accepts plain digits only, so a sign, a point or a blank is refused. Nine digits at most keeps
// the sum within a DWORD: 999999999 fits, while ten digits could wrap. The output is written only
// on success.
bool ParseNumber(const std::string& text, DWORD* value) {
  if (text.empty() || text.size() > 9) return false;
  DWORD v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + static_cast<DWORD>(c - '0');
  }
  *value = v;
  return true;
}

}  // namespace
}  // namespace dvr::serial

// Parses into a copy and stores it only at the end, so a bad word late in the text undoes the
// earlier ones. For "baud=9600 parity=E" the first word spans 0 to 9, its '=' is at 4, and the
// next word starts at 10. A repeated keyword is accepted and the last one wins.
BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb) {
  using namespace dvr::serial;
  if (!definition || !dcb) return Invalid();
  DCB result = *dcb;
  bool any = false;
  const std::string text(definition);
  std::size_t at = 0;
  while (at < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string word = text.substr(at, end - at);
    at = end;
    const std::size_t equals = word.find('=');
    // No blanks may surround the '=': "baud = 9600" yields the word "baud" alone, which is refused
    // here, and "baud= 9600" fails later on its empty value.
    if (equals == std::string::npos) return Invalid();
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    DWORD number = 0;
    if (EqualsNoCase(key, "baud")) {
      // Only zero and malformed numbers are refused here; a rate is not checked against what the
      // line supports.
      if (!ParseNumber(value, &number) || number == 0) return Invalid();
      result.BaudRate = number;
    } else if (EqualsNoCase(key, "parity")) {
      if (value.size() != 1) return Invalid();
      switch (std::toupper(static_cast<unsigned char>(value[0]))) {
        case 'N': result.Parity = NOPARITY; break;
        case 'O': result.Parity = ODDPARITY; break;
        case 'E': result.Parity = EVENPARITY; break;
        case 'M': result.Parity = MARKPARITY; break;
        case 'S': result.Parity = SPACEPARITY; break;
        default: return Invalid();
      }
    } else if (EqualsNoCase(key, "data")) {
      // The number is compared, not its spelling, so "08" passes as 8.
      if (!ParseNumber(value, &number) || number < 5 || number > 8) return Invalid();
      result.ByteSize = static_cast<BYTE>(number);
    } else if (EqualsNoCase(key, "stop")) {
      // Stop bits are matched as exact text, so "1.0" is refused although "1" is accepted.
      if (value == "1") result.StopBits = ONESTOPBIT;
      else if (value == "1.5") result.StopBits = ONE5STOPBITS;
      else if (value == "2") result.StopBits = TWOSTOPBITS;
      else return Invalid();
    } else {
      return Invalid();
    }
    any = true;
  }
  // Text that is empty or all blanks never enters the keyword branches and is refused instead of
  // succeeding with no change.
  if (!any) return Invalid();
  *dcb = result;
  return TRUE;
}

// The pointer is tested before the handle, so a null dcb gives ERROR_INVALID_PARAMETER even when
// the handle is bad too. The other calls here that test a pointer keep the same order.
BOOL GetCommState(HANDLE file, LPDCB dcb) {
  if (!dcb) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.GetState(dcb); });
}

BOOL SetCommState(HANDLE file, LPDCB dcb) {
  if (!dcb) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.SetState(*dcb); });
}

BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
  if (!timeouts) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.GetTimeouts(timeouts); });
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) {
  if (!timeouts) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.SetTimeouts(*timeouts); });
}

BOOL SetCommMask(HANDLE file, DWORD eventMask) {
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.SetMask(eventMask); });
}

BOOL GetCommMask(HANDLE file, LPDWORD eventMask) {
  if (!eventMask) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.GetMask(eventMask); });
}

BOOL PurgeComm(HANDLE file, DWORD flags) {
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.Purge(flags); });
}

// Both pointers are passed on untested, so ClearError decides how null is treated.
BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT stat) {
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.ClearError(errors, stat); });
}

// When the wait is left pending, the OVERLAPPED must stay valid after this call returns, until the
// operation completes or the handle is closed.
BOOL WaitCommEvent(HANDLE file, LPDWORD eventMask, LPOVERLAPPED overlapped) {
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) { return d.WaitEvent(eventMask, overlapped); });
}

// The lookup accepts only CommDevice handles, so an overlapped call on another kind of handle
// cannot be queried here.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
  if (!overlapped) return dvr::serial::Invalid();
  return dvr::serial::WithPort(file, [&](dvr::serial::CommDevice& d) {
    return d.OverlappedResult(overlapped, transferred, wait);
  });
}
