/*
 * Tests the port listing from end to end: a fake sysfs folder is filled with tty entries, the list
 * is read through the SetupAPI calls, and the resulting names and numbers are compared. ListPorts
 * plays the ordinary client and checks the call protocol on the way, so each test only has to set
 * up its entries and state the expected ports. The entries and any port table values must be in
 * place before ListPorts runs, since the scan both reads the table and adds to it.
 */
#include "platform/serial/setup_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/serial/port_table.h"
#include "platform/serial/serial_test_support.h"
#include "platform/serial/sysfs_test_support.h"

namespace dvr::serial::testing {
namespace {

struct Listed {
  std::string path;
  std::string friendly;
  std::string description;
  std::string location;
};

// Failures come back as marker texts rather than assertions, so they surface in the comparison of
// the port's fields.
std::string Property(HDEVINFO list, SP_DEVINFO_DATA* device, DWORD property) {
  char text[256] = {};
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryProperty(list, device, property, &type, reinterpret_cast<BYTE*>(text), sizeof text,
                                        nullptr)) {
    return "<failed>";
  }
  return type == REG_SZ ? text : "<not text>";
}

std::vector<Listed> ListPorts() {
  std::vector<Listed> ports;
  HDEVINFO list =
      SetupDiGetClassDevs(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  EXPECT_NE(list, INVALID_HANDLE_VALUE);
  // Has no upper bound of its own: the first enumeration that fails ends it, and the error must
  // then say that the items ran out.
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(list, nullptr, &GUID_DEVINTERFACE_COMPORT, index, &data)) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
      break;
    }
    DWORD needed = 0;
    // The first of two calls: it must fail, yet leave the size in `needed`, from which the buffer
    // for the second call is made.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetail(list, &data, nullptr, 0, &needed, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<char> buffer(needed);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetail(list, &data, detail, needed, nullptr, &device));
    ports.push_back({detail->DevicePath, Property(list, &device, SPDRP_FRIENDLYNAME),
                     Property(list, &device, SPDRP_DEVICEDESC), Property(list, &device, SPDRP_LOCATION_INFORMATION)});
  }
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
  return ports;
}

// The three entries sort as ttyS0, ttyUSB0, ttyUSB1. ttyS0 is fixed at COM1, so the highest ttyS
// number is 1 and the USB ports take the next free numbers, 2 and 3.
TEST(SetupApi, ListsTheSerialDevicesOfSysfsWithTheirNames) {
  FakeSysfs sysfs;
  sysfs.AddTtyS(0, 4);
  sysfs.AddUsb("ttyUSB0", 1, "FT232R USB UART");
  sysfs.AddUsb("ttyUSB1", 2, "");  // no product text: the driver names it
  const std::vector<Listed> ports = ListPorts();
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].path, "\\\\.\\COM1");
  EXPECT_EQ(ports[0].friendly, "serial8250 (COM1)");
  EXPECT_EQ(ports[0].description, "serial8250");
  // rfind with position 0 gives 0 only when the text begins with "USB", so this expects a location
  // without that prefix.
  EXPECT_NE(ports[0].location.rfind("USB", 0), 0u);
  EXPECT_EQ(ports[1].path, "\\\\.\\COM2");
  EXPECT_EQ(ports[1].friendly, "FT232R USB UART (COM2)");
  EXPECT_EQ(ports[1].description, "FT232R USB UART");
  EXPECT_EQ(ports[1].location.rfind("USB", 0), 0u);
  EXPECT_EQ(ports[2].friendly, "ftdi_sio (COM3)");
  std::string host;
  // The scan must also have written the number to the table, because the table is what leads from
  // a COM number back to the device node.
  ASSERT_TRUE(HostDeviceOfPort(2, &host));
  EXPECT_EQ(host, sysfs.NodeOf("ttyUSB0"));
}

// Of the seven entries only ttyACM0 and ttyS1 may be listed: ttyS0 has type 0, ttyS2 has lost its
// type file, ttyUSB3 and tty1 have no device link, and ttyUSB0 has a table value that names no COM
// port.
TEST(SetupApi, LeavesOutEntriesItCannotReadAndKeepsValuesThatAreNoComName) {
  FakeSysfs sysfs;
  sysfs.AddTtyS(0, 0);  // no UART
  sysfs.AddTtyS(1, 4);
  sysfs.AddTtyS(2, 4);
  std::filesystem::remove(sysfs.root() / "class" / "tty" / "ttyS2" / "type");
  sysfs.AddVirtual("ttyUSB3");
  sysfs.AddVirtual("tty1");
  sysfs.AddUsb("ttyACM0", 1, "Scanner");
  // Also creates the key, which the RegOpenKeyEx below needs, as no scan has run yet.
  ASSERT_TRUE(MapPort(9, sysfs.NodeOf("ttyACM0")));
  sysfs.AddUsb("ttyUSB0", 2, "Printer");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char bogus[] = "bogus";
  ASSERT_EQ(RegSetValueEx(key, sysfs.NodeOf("ttyUSB0").c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bogus),
                          sizeof bogus),
            ERROR_SUCCESS);
  const std::vector<Listed> ports = ListPorts();
  ASSERT_EQ(ports.size(), 2u);
  // The order follows the device names, not the numbers: ttyACM0 sorts before ttyS1, so COM9 comes
  // before COM2.
  EXPECT_EQ(ports[0].friendly, "Scanner (COM9)") << "a number in the table is kept";
  EXPECT_EQ(ports[1].friendly, "serial8250 (COM2)");
  // Reads the value back after the scan to show that it was left as it was, not replaced with a
  // new number.
  char data[32] = {};
  DWORD size = sizeof data;
  ASSERT_EQ(RegQueryValueEx(key, sysfs.NodeOf("ttyUSB0").c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                            &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(data, "bogus");
  RegCloseKey(key);

  // No sysfs at all, or another class: an empty list.
  setenv("DVR_SYSFS_ROOT", "/nonexistent/sys", 1);
  EXPECT_TRUE(ListPorts().empty());
  HDEVINFO list = SetupDiGetClassDevs(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr, DIGCF_PRESENT);
  SP_DEVICE_INTERFACE_DATA data0{};
  data0.cbSize = sizeof data0;
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(list, nullptr, &GUID_DEVINTERFACE_COMPORT, 0, &data0));
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(list));
  // The handle is already released, so a second destroy has to fail.
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(list));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace dvr::serial::testing
