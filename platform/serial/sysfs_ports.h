// The serial devices of the machine, read from sysfs (internal to
// platform/serial; setup_api.h states the rules).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dvr::serial {

struct SysfsPort {
  std::string name;             // ttyS0, ttyUSB0, ttyACM0
  std::string hostPath;         // its node: <device folder>/<name>
  std::string deviceName;       // the USB product, else the driver's name
  std::string location;         // "USB ..." for a port of a USB device
  int number = 0;               // COM number from the port table
};

// $DVR_SYSFS_ROOT, default /sys; $DVR_DEV_ROOT, default /dev.
std::filesystem::path SysfsRoot();
std::filesystem::path DeviceRoot();

// The ports under <sysfs>/class/tty, sorted by name, each with its number
// from the port table (assigned on first sight). Entries whose files are
// missing or unreadable, or whose table value is not a COM name, are left
// out; a missing folder gives none.
std::vector<SysfsPort> ScanSysfsPorts();

}  // namespace dvr::serial
