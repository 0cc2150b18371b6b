/*
 * Keeps the registry table that ties host device paths to COM numbers. A value's name is the
 * device path and its data the COM name, so a device has one entry at most. Lookups read the table
 * anew on each call, and PortNumberOfDevice adds or changes an entry when a device needs one.
 */
#include "platform/serial/port_table.h"

#include <cctype>
#include <set>
#include <vector>

#include "platform/registry/registry.h"

namespace dvr::serial {
namespace {

struct Value {
  std::string name;
  std::string data;
};

// Every REG_SZ value of the table, in creation order.
std::vector<Value> ReadTable() {
  std::vector<Value> values;
  HKEY key = nullptr;
  // A table that cannot be opened counts as empty.
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD index = 0;; ++index) {
    char name[1024];
    // Both sizes are set anew each round because the call overwrites them. One byte of data is
    // held back for the terminator added below.
    DWORD nameSize = sizeof name;
    char data[64];
    DWORD dataSize = sizeof data - 1;
    DWORD type = 0;
    const LSTATUS status = RegEnumValue(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data),
                                        &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;  // too long to be a COM name, or not text
    data[dataSize] = '\0';
    values.push_back({name, data});
  }
  RegCloseKey(key);
  return values;
}

bool WriteValue(const std::string& hostPath, int number) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::string data = "COM" + std::to_string(number);
  // The size includes the terminating null, as REG_SZ data should.
  const LSTATUS status = RegSetValueEx(key, hostPath.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                       static_cast<DWORD>(data.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace

// Four to six characters leave room for one to three digits. "com12" gives 12, while "COM0" and
// "COM5x" give 0, which stands for no port.
int ParsePortName(const std::string& text) {
  if (text.size() < 4 || text.size() > 6) return 0;
  if (std::toupper(static_cast<unsigned char>(text[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(text[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(text[2])) != 'M') {
    return 0;
  }
  int number = 0;
  for (std::size_t i = 3; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    number = number * 10 + (text[i] - '0');
  }
  return number >= 1 && number <= kMaxPortNumber ? number : 0;
}

// If two devices carry the same number, the first in the table wins.
bool HostDeviceOfPort(int number, std::string* hostPath) {
  if (number < 1) return false;
  for (const Value& value : ReadTable()) {
    if (ParsePortName(value.data) == number) {
      *hostPath = value.name;
      return true;
    }
  }
  return false;
}

// A ttyS device has a fixed number, index plus one, and its entry is corrected if it differs.
// Other devices keep the number they have or get the lowest free one above highestTtySNumber: with
// 4 as the highest and 5 and 6 taken, that is 7.
int PortNumberOfDevice(const std::string& hostPath, int ttySIndex, int highestTtySNumber) {
  const std::vector<Value> table = ReadTable();
  const Value* own = nullptr;
  std::set<int> used;
  for (const Value& value : table) {
    if (value.name == hostPath) own = &value;
    else if (int n = ParsePortName(value.data)) used.insert(n);
  }
  // An entry whose data is no COM name keeps the device without a port and is not overwritten.
  if (own && !ParsePortName(own->data)) return 0;
  if (ttySIndex >= 0) {
    const int number = ttySIndex + 1;
    if (number > kMaxPortNumber) return 0;
    if (own && ParsePortName(own->data) == number) return number;
    return WriteValue(hostPath, number) ? number : 0;
  }
  if (own) return ParsePortName(own->data);
  for (int number = highestTtySNumber + 1; number <= kMaxPortNumber; ++number) {
    if (!used.count(number)) return WriteValue(hostPath, number) ? number : 0;
  }
  return 0;
}

}  // namespace dvr::serial
