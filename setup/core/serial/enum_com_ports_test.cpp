/*
 * Tests the port enumeration at three levels: the name completion on its own, the two older
 * sources called directly, and the whole run through EnumComPorts. The registry source reads keys
 * that the test creates, and the whole run reads a simulated device tree whose devices are added,
 * removed and linked between calls. Within a test the steps depend on each other, because later
 * calls build on the keys and port numbers left by earlier ones.
 */
#include "setup/core/serial/enum_com_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/serial/serial_test_support.h"
#include "platform/serial/sysfs_test_support.h"

namespace corvane::core::testing {
namespace {

using dvr::serial::testing::FakeSysfs;
using dvr::serial::testing::Pty;

TEST(CompletePortInfo, NamesAndNumbersFromTheFriendlyName) {
  // The first three fields go in; the number and the two texts after it are what must come out.
  struct Case {
    const char* portName;
    const char* friendly;
    const char* description;
    int number;
    const char* friendlyAfter;
    const char* descriptionAfter;
  };
  // Cutting the description and reading the number are separate: "Port (LPT1)" loses its bracket
  // part but gives 0, and "(COM)" stays whole because it has no " (" to cut at.
  const Case cases[] = {
      {"", "Communications Port (COM12)", "", 12, "Communications Port (COM12)", "Communications Port"},
      {"", "Port (COM3) A", "", 0, "Port (COM3) A", "Port (COM3) A"},
      {"", "USB Serial (COM7)", "", 7, "USB Serial (COM7)", "USB Serial"},
      {"", "USB Serial (COM7)", "Given text", 7, "USB Serial (COM7)", "Given text"},
      {"", "Weird)(", "", 0, "Weird)(", "Weird)("},
      {"", "(COM)", "", 0, "(COM)", "(COM)"},
      {"", "Port (LPT1)", "", 0, "Port (LPT1)", "Port"},
      {"", "Modem (COM2x)", "", 0, "Modem (COM2x)", "Modem"},
      {"COM4", "", "", 0, "COM4", "COM4"},
      {"", "", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    ComPortInfo info;
    info.strPortName = c.portName;
    info.strFriendlyName = c.friendly;
    info.strPortDesc = c.description;
    // Starts at -1 so that a completion which never sets the number cannot pass for the expected
    // 0.
    info.nPortNum = -1;
    CompletePortInfo(info);
    EXPECT_EQ(info.nPortNum, c.number) << c.friendly;
    EXPECT_EQ(info.strFriendlyName, c.friendlyAfter) << c.friendly;
    EXPECT_EQ(info.strPortDesc, c.descriptionAfter) << c.friendly;
  }
}

// Creates one instance key below HKLM. A null argument leaves that value out, which is how the
// cases of a missing port name or friendly name are made. The stored sizes include the terminator.
void AddInstance(const std::string& path, const char* portName, const char* friendly) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, path.c_str(), &key), ERROR_SUCCESS);
  if (portName) {
    RegSetValueEx(key, "PORTNAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(portName),
                  static_cast<DWORD>(std::strlen(portName) + 1));
  }
  if (friendly) {
    RegSetValueEx(key, "FRIENDLYNAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(friendly),
                  static_cast<DWORD>(std::strlen(friendly) + 1));
  }
  RegCloseKey(key);
}

TEST(EnumPortsWin9x, ReadsTheEnumTreeAndLetsALaterPortOfTheSameNameReplaceTheEarlier) {
  CComPortInfoArray ports;
  // Has to come before the first AddInstance, since creating an instance also creates the Enum key
  // whose absence is tested.
  try {
    EnumPortsWin9x(ports);
    ADD_FAILURE() << "no HKLM\\Enum: an exception";
  } catch (const ComPortEnumError& e) {
    EXPECT_STREQ(e.what(), "Could not read from HKLM\\Enum");
  }
  AddInstance("Enum\\Root\\*PNP0501\\0000", "COM1", "Communications Port (COM1)");
  AddInstance("Enum\\Root\\*PNP0501\\0001", "COM2", nullptr);
  AddInstance("Enum\\Root\\*PNP0400\\0000", "LPT1", "Printer Port (LPT1)");  // not a serial port
  AddInstance("Enum\\Root\\*PNP0500\\0000", nullptr, "No port name");        // skipped
  AddInstance("Enum\\USBPORTS\\VID_0403\\0000", "COM1", "USB Serial (COM1)");
  AddInstance("Enum\\USBPORTS\\VID_067B\\0000", "COM5", "Prolific (COM5)");
  EnumPortsWin9x(ports);
  // Six instances give three entries: LPT1 fails the device ID check, one has no PORTNAME, and the
  // second COM1 replaces the first.
  ASSERT_EQ(ports.GetSize(), 3);
  EXPECT_EQ(ports[0].strPortName, "COM1");
  EXPECT_EQ(ports[0].strFriendlyName, "USB Serial (COM1)") << "the second COM1 took the first one's place";
  EXPECT_TRUE(ports[0].bUsbDevice);
  EXPECT_EQ(ports[0].strDevPath, "\\\\.\\COM1");
  EXPECT_EQ(ports[1].strPortName, "COM2");
  // The source is called directly here, so no completion has filled in the port name.
  EXPECT_TRUE(ports[1].strFriendlyName.IsEmpty());
  EXPECT_FALSE(ports[1].bUsbDevice);
  EXPECT_EQ(ports[2].strPortName, "COM5");
  EXPECT_TRUE(ports[2].bUsbDevice);
}

TEST(EnumPortsNt4, SixteenFixedNames) {
  CComPortInfoArray ports;
  EnumPortsNt4(ports);
  ASSERT_EQ(ports.GetSize(), 16);
  for (int n = 1; n <= 16; ++n) {
    const ComPortInfo& info = ports[n - 1];
    EXPECT_EQ(info.strPortName, ("COM" + std::to_string(n)).c_str());
    EXPECT_EQ(info.strDevPath, ("\\\\.\\COM" + std::to_string(n)).c_str());
    EXPECT_TRUE(info.strFriendlyName.IsEmpty());
    EXPECT_FALSE(info.bUsbDevice);
  }
}

TEST(EnumComPorts, ListsTheMachinesPortsWithNumbersThatStay) {
  FakeSysfs sysfs;
  sysfs.AddTtyS(0, 4);
  // This port does not show up below: four devices are added and three are listed.
  sysfs.AddTtyS(1, 0);
  sysfs.AddUsb("ttyUSB0", 1, "FT232R USB UART");
  sysfs.AddUsb("ttyACM0", 2, "Receipt Printer");
  CComPortInfoArray ports;
  ports.Add(ComPortInfo{});  // emptied first
  EnumComPorts(ports, FALSE);
  ASSERT_EQ(ports.GetSize(), 3);
  EXPECT_EQ(ports[0].strFriendlyName, "Receipt Printer (COM3)");
  EXPECT_EQ(ports[0].nPortNum, 3);
  EXPECT_EQ(ports[0].strPortDesc, "Receipt Printer");
  EXPECT_TRUE(ports[0].bUsbDevice);
  EXPECT_EQ(ports[1].nPortNum, 1) << "ttyS0 is COM1";
  EXPECT_EQ(ports[1].strDevPath, "\\\\.\\COM1");
  EXPECT_FALSE(ports[1].bUsbDevice);
  // COM3 and COM4 went to the two USB devices, in the order in which they are listed.
  EXPECT_EQ(ports[2].strFriendlyName, "FT232R USB UART (COM4)");
  EXPECT_TRUE(ports[2].bUsbDevice);

  // The adapter moves: the one that left keeps its number, the new one
  // takes the next free one, the others stay where they were.
  sysfs.Remove("ttyUSB0");
  sysfs.AddUsb("ttyUSB1", 3, "CH340");
  EnumComPorts(ports, FALSE);
  ASSERT_EQ(ports.GetSize(), 3);
  EXPECT_EQ(ports[0].nPortNum, 3);
  EXPECT_EQ(ports[1].nPortNum, 1);
  // The number is 5 and not 4, because COM4 stays reserved for the removed ttyUSB0.
  EXPECT_EQ(ports[2].strFriendlyName, "CH340 (COM5)");

  // Probing drops the ports whose node does not open.
  Pty pty;
  ASSERT_TRUE(pty.ok());
  // Only ttyACM0 now leads to a node that opens.
  sysfs.LinkNode("ttyACM0", pty.path());
  EnumComPorts(ports, TRUE);
  // The two ports that fail are neighbours, so this also checks that the entry which moves up
  // after a removal is probed too.
  ASSERT_EQ(ports.GetSize(), 1);
  EXPECT_EQ(ports[0].nPortNum, 3);
}

}  // namespace
}  // namespace corvane::core::testing
