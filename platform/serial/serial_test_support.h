// Real pseudo-terminals standing in for serial lines in tests: the slave is
// the port's device, the master is the far end that sends and receives.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "platform/registry/registry.h"
#include "platform/serial/port_table.h"

namespace dvr::serial::testing {

// Maps COM<number> to `hostPath` in the port table.
inline bool MapPort(int number, const std::string& hostPath) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const std::string data = "COM" + std::to_string(number);
  const bool ok = RegSetValueEx(key, hostPath.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

class Pty {
 public:
  Pty() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  int master() const { return master_; }
  // The test's own descriptor of the slave, for tcgetattr.
  int slave() const { return slave_; }
  bool Send(const std::string& bytes) const {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // The hang-up of a line: the far end goes away.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace dvr::serial::testing
