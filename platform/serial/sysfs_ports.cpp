/*
 * Turns the tty entries of sysfs into a sorted list of ports with names and COM numbers.
 * ScanSysfsPorts works in two passes: the first filters the folder and finds the highest ttyS
 * number, the second describes each remaining device and asks the port table for its number. The
 * passes can't be merged, because a new USB port's number depends on all ttyS entries. A scan may
 * write to the registry through the table.
 */
#include "platform/serial/sysfs_ports.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/serial/port_table.h"

namespace dvr::serial {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. It is read on each call, so a test can switch
// folders between scans.
fs::path FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? fs::path(value) : fs::path(fallback);
}

bool ReadFirstLine(const fs::path& file, std::string* line) {
  std::ifstream in(file);
  if (!in || !std::getline(in, *line)) return false;
  while (!line->empty() && (line->back() == '\r' || line->back() == ' ')) line->pop_back();
  return true;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The k of ttyS<k>, or -1.
int TtySIndex(const std::string& name) {
  // Allows one to three digits, so k stays at or below 999 and cannot overflow. "ttyS10" gives 1,
  // then 1 * 10 + 0 = 10.
  if (!StartsWith(name, "ttyS") || name.size() == 4 || name.size() > 7) return -1;
  int k = 0;
  for (std::size_t i = 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    k = k * 10 + (name[i] - '0');
  }
  return k;
}

// The USB product name in the nearest folder above the device that has one.
std::string ProductAbove(fs::path device, const fs::path& root) {
  // Starts at the device itself and climbs at most six folders. For .../1-1/1-1:1.0/ttyUSB0 the
  // product file of 1-1 is found on the third try.
  for (int depth = 0; depth < 6 && !device.empty() && device != root && device != device.root_path(); ++depth) {
    std::string product;
    if (ReadFirstLine(device / "product", &product) && !product.empty()) return product;
    device = device.parent_path();
  }
  return {};
}

struct Candidate {
  std::string name;
  int ttySIndex;
  fs::path device;  // resolved
};

}  // namespace

fs::path SysfsRoot() { return FromEnvironment("DVR_SYSFS_ROOT", "/sys"); }
fs::path DeviceRoot() { return FromEnvironment("DVR_DEV_ROOT", "/dev"); }

std::vector<SysfsPort> ScanSysfsPorts() {
  const fs::path root = SysfsRoot();
  const fs::path classFolder = root / "class" / "tty";
  std::vector<Candidate> candidates;
  int highestTtyS = 0;
  std::error_code ec;
  for (fs::directory_iterator it(classFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const int ttyS = TtySIndex(name);
    // Counted before the filters below, so ports without a UART still reserve their numbers: with
    // ttyS0 to ttyS3 present, a new USB port gets COM5 or higher even if only ttyS0 answered.
    if (ttyS >= 0) highestTtyS = std::max(highestTtyS, ttyS + 1);
    if (ttyS < 0 && !StartsWith(name, "ttyUSB") && !StartsWith(name, "ttyACM")) continue;
    // Kept apart from `ec`, which the loop condition tests; one entry without a device would
    // otherwise end the whole scan.
    std::error_code linkError;
    const fs::path device = fs::canonical(it->path() / "device", linkError);
    if (linkError) continue;  // no device behind it: a virtual terminal
    if (ttyS >= 0) {
      // The kernel lists every possible 8250 port; type 0 means no UART answered.
      std::string type;
      if (!ReadFirstLine(it->path() / "type", &type) || type.empty() || std::atoi(type.c_str()) == 0) continue;
    }
    candidates.push_back({name, ttyS, device});
  }
  // Directory order is unspecified; sorting makes new devices receive their numbers in a
  // repeatable order. The comparison is textual, so ttyUSB10 comes before ttyUSB2.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
  std::vector<SysfsPort> ports;
  for (const Candidate& c : candidates) {
    SysfsPort port;
    port.name = c.name;
    port.hostPath = (DeviceRoot() / c.name).string();
    const bool usb = c.device.string().find("/usb") != std::string::npos;
    port.deviceName = usb ? ProductAbove(c.device, root) : std::string();
    if (port.deviceName.empty()) {
      std::error_code driverError;
      // The link's target is named after the driver, so its last component, such as "ftdi_sio",
      // serves as the name.
      const fs::path driver = fs::canonical(c.device / "driver", driverError);
      port.deviceName = driverError ? std::string() : driver.filename().string();
    }
    if (port.deviceName.empty()) port.deviceName = "Communications Port";
    port.location = (usb ? "USB " : "") + c.device.filename().string();
    port.number = PortNumberOfDevice(port.hostPath, c.ttySIndex, highestTtyS);
    // A number of 0 means the table could not give one, and the port is dropped.
    if (port.number > 0) ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace dvr::serial
