// The SetupAPI subset that lists serial ports, over sysfs.
//
// SetupDiGetClassDevs(&GUID_DEVINTERFACE_COMPORT, NULL, NULL,
// DIGCF_PRESENT | DIGCF_DEVICEINTERFACE) takes a snapshot of the ports under
// <sysfs>/class/tty ($DVR_SYSFS_ROOT, default /sys, so tests use a folder
// of their own): entries with a `device` link, ttyS<k> only when its `type`
// is not 0 (the kernel lists 8250 ports where no UART answered with type
// 0), ttyUSB* and ttyACM* always; sorted by name. Each device's node is
// <dev>/<name> ($DVR_DEV_ROOT, default /dev) and its COM number comes from
// the port table (port_table.h), which gives a device seen for the first
// time its number. An entry with missing or unreadable files, or whose
// table value is not a COM name, is left out. Another class or flags
// without DIGCF_DEVICEINTERFACE give an empty list.
//
// Per device: the interface's device path is "\\.\COM<n>" (CreateFile
// opens it through the port table); SPDRP_FRIENDLYNAME is
// "<name> (COM<n>)" and SPDRP_DEVICEDESC "<name>", where <name> is the USB
// device's product text, else the driver's name, else "Communications
// Port"; SPDRP_LOCATION_INFORMATION begins with "USB" when the device's
// resolved sysfs path contains "/usb". Other properties give
// ERROR_INVALID_DATA.
//
// Errors as SetupAPI sets them: ERROR_NO_MORE_ITEMS past the last
// interface, ERROR_INSUFFICIENT_BUFFER (with the size needed) for a buffer
// too small, ERROR_INVALID_USER_BUFFER for a detail record whose cbSize is
// not sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA), ERROR_INVALID_HANDLE for a
// list that is not one. A list is closed with SetupDiDestroyDeviceInfoList.
#pragma once

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"

inline constexpr GUID GUID_DEVINTERFACE_COMPORT = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

using HDEVINFO = void*;

#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u

#define SPDRP_DEVICEDESC 0x00000000u
#define SPDRP_FRIENDLYNAME 0x0000000Cu
#define SPDRP_LOCATION_INFORMATION 0x0000000Du

#define ERROR_INVALID_USER_BUFFER 1784L

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

struct SP_DEVICE_INTERFACE_DETAIL_DATA {
  DWORD cbSize;
  CHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA = SP_DEVICE_INTERFACE_DETAIL_DATA*;
using SP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA;

// INVALID_HANDLE_VALUE with the last error when the list cannot be made.
HDEVINFO SetupDiGetClassDevs(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
// `deviceInfo` (optional, unused) would narrow the list to one device.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, PSP_DEVINFO_DATA deviceInfo, const GUID* interfaceClass,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interfaceData);
// `detail` may be NULL with a size of 0 to learn the size needed;
// `deviceInfo` (optional) receives the device of the interface.
BOOL SetupDiGetDeviceInterfaceDetail(HDEVINFO list, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                     PSP_DEVICE_INTERFACE_DETAIL_DATA detail, DWORD detailSize,
                                     PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfo);
// The property as REG_SZ text with its terminating zero.
BOOL SetupDiGetDeviceRegistryProperty(HDEVINFO list, PSP_DEVINFO_DATA deviceInfo, DWORD property,
                                      PDWORD propertyRegType, PBYTE buffer, DWORD bufferSize, PDWORD requiredSize);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list);

#define SetupDiGetClassDevsA SetupDiGetClassDevs
#define SetupDiGetDeviceInterfaceDetailA SetupDiGetDeviceInterfaceDetail
#define SetupDiGetDeviceRegistryPropertyA SetupDiGetDeviceRegistryProperty
