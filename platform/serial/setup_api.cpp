/*
 * Serves a snapshot of the serial ports through opaque handles. SetupDiGetClassDevs scans once and
 * keeps the result behind a handle; the other calls read that stored list, so a port plugged in
 * later shows up only in a new one. A port's position travels in the Reserved fields: enumeration
 * writes it to the interface record, the detail call copies it to the device record, and the
 * property call reads it there. Callers therefore enumerate, fetch the detail with a device
 * record, read properties, and destroy the list last.
 */
#include "platform/serial/setup_api.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/registry/registry.h"
#include "platform/serial/sysfs_ports.h"

namespace {

class DeviceList : public dvr::HandleObject {
 public:
  std::vector<dvr::serial::SysfsPort> ports;
};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool IsComPortClass(const GUID* guid) {
  return guid && std::memcmp(guid, &GUID_DEVINTERFACE_COMPORT, sizeof(GUID)) == 0;
}

// Callers return FALSE on null without setting an error, so the last error is what the lookup
// left. The shared pointer keeps the list alive until the call ends, even if its handle is
// released meanwhile.
std::shared_ptr<DeviceList> ListOf(HDEVINFO list) { return dvr::LookupHandleAs<DeviceList>(list); }

}  // namespace

HDEVINFO SetupDiGetClassDevs(const GUID* classGuid, LPCSTR, HWND, DWORD flags) {
  auto list = std::make_shared<DeviceList>();
  if (IsComPortClass(classGuid) && (flags & DIGCF_DEVICEINTERFACE)) {
    list->ports = dvr::serial::ScanSysfsPorts();
  }
  HDEVINFO handle = dvr::RegisterHandle(std::move(list));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA, const GUID* interfaceClass, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA data) {
  auto list = ListOf(handle);
  if (!list) return FALSE;
  if (!interfaceClass || !data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (!IsComPortClass(interfaceClass) || index >= list->ports.size()) {
    return Fail(ERROR_NO_MORE_ITEMS);
  }
  data->InterfaceClassGuid = *interfaceClass;
  data->Flags = 0x1;  // SPINT_ACTIVE
  // The position means something only together with this list; in another list it would select
  // whichever port stands there.
  data->Reserved = index;
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetail(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data,
                                     PSP_DEVICE_INTERFACE_DETAIL_DATA detail, DWORD detailSize,
                                     PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfo) {
  auto list = ListOf(handle);
  if (!list) return FALSE;
  if (!data || data->Reserved >= list->ports.size()) return Fail(ERROR_INVALID_PARAMETER);
  const auto& port = list->ports[data->Reserved];
  const std::string path = "\\\\.\\COM" + std::to_string(port.number);
  // Counts the header, the path and its terminator: for COM1 that is 4 + 8 + 1 = 13 bytes, for
  // COM10 14.
  const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA, DevicePath) + path.size() + 1);
  if (requiredSize) *requiredSize = needed;
  // Filled before the buffer is checked, so a call that only asks for the size, and returns FALSE,
  // still delivers the device.
  if (deviceInfo) {
    if (deviceInfo->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    deviceInfo->ClassGuid = GUID_DEVINTERFACE_COMPORT;
    deviceInfo->DevInst = static_cast<DWORD>(data->Reserved);
    deviceInfo->Reserved = data->Reserved;
  }
  if (!detail) return detailSize == 0 ? Fail(ERROR_INSUFFICIENT_BUFFER) : Fail(ERROR_INVALID_USER_BUFFER);
  // cbSize is the fixed size of the structure, not of the whole buffer; the buffer's length comes
  // in detailSize.
  if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
  if (detailSize < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryProperty(HDEVINFO handle, PSP_DEVINFO_DATA deviceInfo, DWORD property,
                                      PDWORD propertyRegType, PBYTE buffer, DWORD bufferSize, PDWORD requiredSize) {
  auto list = ListOf(handle);
  if (!list) return FALSE;
  if (!deviceInfo || deviceInfo->Reserved >= list->ports.size()) return Fail(ERROR_INVALID_PARAMETER);
  const auto& port = list->ports[deviceInfo->Reserved];
  std::string text;
  switch (property) {
    case SPDRP_FRIENDLYNAME: text = port.deviceName + " (COM" + std::to_string(port.number) + ")"; break;
    case SPDRP_DEVICEDESC: text = port.deviceName; break;
    case SPDRP_LOCATION_INFORMATION: text = port.location; break;
    default: return Fail(ERROR_INVALID_DATA);
  }
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  // Size and type are reported before the buffer is checked, so a null buffer can be used to ask
  // for them. "FT232R USB UART (COM2)" needs 22 + 1 = 23 bytes.
  if (requiredSize) *requiredSize = needed;
  if (propertyRegType) *propertyRegType = REG_SZ;
  if (!buffer || bufferSize < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, text.c_str(), needed);
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
  // Keeps a handle of another kind from being released through this call.
  if (!ListOf(handle)) return FALSE;
  return dvr::ReleaseHandle(handle);
}
