// Devices reached through the Win32 device namespace ("\\.\NAME"), for
// facilities above the file layer (serial ports) that bring their own
// handle objects.
//
// CreateFile hands a name that begins with "\\.\" to the opener a facility
// registered (the rest of the name, without the prefix); with none
// registered, or when the opener does not know the name, the open fails
// with ERROR_FILE_NOT_FOUND. ReadFile and WriteFile on a handle whose object
// is a DeviceObject call the object, overlapped record and all; the device
// decides what it supports.
#pragma once

#include "platform/base/handle_table.h"
#include "platform/base/wintypes.h"

namespace dvr {

class DeviceObject : public HandleObject {
 public:
  virtual BOOL Read(LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) = 0;
  virtual BOOL Write(LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) = 0;
};

// Opens `name` (without "\\.\"); INVALID_HANDLE_VALUE and the last error
// when it cannot.
using DeviceOpener = HANDLE (*)(const char* name, DWORD access, DWORD flagsAndAttributes);

// One opener for the namespace; a later call replaces it. Thread-safe.
void RegisterDeviceOpener(DeviceOpener opener);

}  // namespace dvr
