// The three sources of EnumComPorts.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/serial/setup_api.h"
#include "setup/core/serial/enum_com_ports.h"

namespace {

// The format must take exactly one unsigned long, as %lx does; text beyond 127 characters is cut.
[[noreturn]] void ThrowWithError(const char* format, DWORD error) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(error));
  throw ComPortEnumError(text);
}

// Closes a registry key when it goes out of scope, thrown past or not.
class KeyHolder {
 public:
  // The key starts as null, so a holder whose open failed has nothing to close.
  KeyHolder() = default;
  ~KeyHolder() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same key a second time.
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;
  // Lets RegOpenKeyEx store the key straight into the holder. Use it for one open per holder,
  // because a second open would overwrite the first key without closing it.
  PHKEY operator&() { return &key_; }
  operator HKEY() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Frees the device list on every way out of the enumeration, including the throws inside its loop.
// The destructor does not test the handle, so INVALID_HANDLE_VALUE has to be ruled out before a
// holder is made.
class DeviceListHolder {
 public:
  explicit DeviceListHolder(HDEVINFO list) : list_(list) {}
  ~DeviceListHolder() { SetupDiDestroyDeviceInfoList(list_); }
  DeviceListHolder(const DeviceListHolder&) = delete;
  DeviceListHolder& operator=(const DeviceListHolder&) = delete;

 private:
  HDEVINFO list_;
};

// The subkey names of `key` (names up to 128 bytes).
std::vector<CString> SubkeyNames(HKEY key) {
  std::vector<CString> names;
  for (DWORD index = 0;; ++index) {
    char name[128];
    DWORD size = sizeof name;
    const LSTATUS status = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) continue;  // a name too long for the buffer
    names.emplace_back(name);
  }
  return names;
}

// Returns false and leaves `text` as it was when the value cannot be read, for example when it is
// missing or longer than 127 bytes.
bool ReadText(HKEY key, const char* value, CString* text) {
  char data[128];
  // One byte is held back for the terminator, since registry text may be stored without one.
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  if (RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) return false;
  data[size < sizeof data ? size : sizeof data - 1] = '\0';
  *text = data;
  return true;
}

// Keeps port names unique: a later entry takes over the slot of an earlier one with the same name,
// so the order of the list does not change. The search is linear and compares strPortName only.
void AddOrReplace(CComPortInfoArray& ports, const ComPortInfo& info) {
  for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
    if (ports[i].strPortName == info.strPortName) {
      ports[i] = info;
      return;
    }
  }
  ports.Add(info);
}

}  // namespace

// Leaves strPortName empty, so the port number depends entirely on the friendly name that
// CompletePortInfo parses later. A device without a usable name is passed over, while a failing
// enumeration call throws and ends the whole run.
void EnumPortsWdm(CComPortInfoArray& ports) {
  HDEVINFO list = SetupDiGetClassDevs(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (list == INVALID_HANDLE_VALUE) ThrowWithError("SetupDiGetClassDevs failed. (err=%lx)", GetLastError());
  DeviceListHolder holder(list);
  constexpr DWORD kDetailSize = 261;
  // One buffer serves all interfaces; it is cleared before each so no path text carries over.
  std::vector<BYTE> detailBuffer(kDetailSize);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA*>(detailBuffer.data());
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA interfaceData = {};
    interfaceData.cbSize = sizeof interfaceData;
    if (!SetupDiEnumDeviceInterfaces(list, nullptr, &GUID_DEVINTERFACE_COMPORT, index, &interfaceData)) {
      // The error is read at once, before another call can replace it. ERROR_NO_MORE_ITEMS is the
      // normal end of the loop.
      const DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_ITEMS) break;
      ThrowWithError("SetupDiEnumDeviceInterfaces failed. (err=%lx)", error);
    }
    std::memset(detailBuffer.data(), 0, detailBuffer.size());
    // SetupAPI expects the size of the fixed structure here; the size of the whole buffer goes in
    // as a separate argument.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA);
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    if (!SetupDiGetDeviceInterfaceDetail(list, &interfaceData, detail, kDetailSize, nullptr, &device)) {
      ThrowWithError("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)", GetLastError());
    }
    char friendly[256] = {};
    char description[256] = {};
    // Both texts are required: the second call runs only if the first succeeds, and a failure of
    // either skips the device.
    if (!SetupDiGetDeviceRegistryProperty(list, &device, SPDRP_FRIENDLYNAME, nullptr,
                                          reinterpret_cast<BYTE*>(friendly), sizeof friendly, nullptr) ||
        !SetupDiGetDeviceRegistryProperty(list, &device, SPDRP_DEVICEDESC, nullptr,
                                          reinterpret_cast<BYTE*>(description), sizeof description, nullptr)) {
      continue;
    }
    char location[256] = {};
    // The location is optional. A device without one stays in the list and counts as not USB.
    const BOOL usb = SetupDiGetDeviceRegistryProperty(list, &device, SPDRP_LOCATION_INFORMATION, nullptr,
                                                      reinterpret_cast<BYTE*>(location), sizeof location, nullptr) &&
                     std::strncmp(location, "USB", 3) == 0;
    ComPortInfo info;
    info.strDevPath = detail->DevicePath;
    info.strFriendlyName = friendly;
    info.strPortDesc = description;
    info.bUsbDevice = usb;
    ports.Add(info);
  }
}

// Walks three levels below Enum: enumerator, device ID, instance. Enum\Root\*PNP0501\0000 with
// PORTNAME "COM1" becomes an entry with the path \\.\COM1. A key that does not open ends the run
// with an exception, whereas an instance without PORTNAME is only skipped.
void EnumPortsWin9x(CComPortInfoArray& ports) {
  KeyHolder root;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Enum", 0, KEY_READ, &root) != ERROR_SUCCESS) {
    throw ComPortEnumError("Could not read from HKLM\\Enum");
  }
  for (const CString& enumeratorName : SubkeyNames(root)) {
    KeyHolder enumerator;
    if (RegOpenKeyEx(root, enumeratorName, 0, KEY_READ, &enumerator) != ERROR_SUCCESS) {
      throw ComPortEnumError(std::string("Could not read from HKLM\\Enum\\") + enumeratorName.GetString());
    }
    const BOOL usb = enumeratorName == "USBPORTS";
    for (const CString& deviceId : SubkeyNames(enumerator)) {
      // Below USBPORTS every device ID is accepted; elsewhere only these two IDs are, which keeps
      // out printer ports and other devices.
      if (!usb && deviceId != "*PNP0500" && deviceId != "*PNP0501") continue;
      KeyHolder device;
      if (RegOpenKeyEx(enumerator, deviceId, 0, KEY_READ, &device) != ERROR_SUCCESS) {
        throw ComPortEnumError(std::string("Could not read from HKLM\\Enum\\") + deviceId.GetString());
      }
      for (const CString& instanceName : SubkeyNames(device)) {
        // Declared inside the loop so each key is closed before the next instance is opened.
        KeyHolder instance;
        if (RegOpenKeyEx(device, instanceName, 0, KEY_READ, &instance) != ERROR_SUCCESS) {
          throw ComPortEnumError(std::string("Could not read from HKLM\\Enum\\...\\") + instanceName.GetString());
        }
        ComPortInfo info;
        if (!ReadText(instance, "PORTNAME", &info.strPortName)) continue;
        // The result is ignored on purpose: without this value the name stays empty and
        // CompletePortInfo falls back to the port name.
        ReadText(instance, "FRIENDLYNAME", &info.strFriendlyName);
        info.strDevPath = CString("\\\\.\\") + info.strPortName;
        info.bUsbDevice = usb;
        AddOrReplace(ports, info);
      }
    }
  }
}

// Asks nothing of the system, so the list can hold ports that do not exist; the probe in
// EnumComPorts is what removes them.
void EnumPortsNt4(CComPortInfoArray& ports) {
  for (int n = 1; n <= 16; ++n) {
    ComPortInfo info;
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", n);
    info.strPortName = name;
    info.strDevPath = CString("\\\\.\\") + name;
    ports.Add(info);
  }
}
