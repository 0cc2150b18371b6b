// Real pseudo-terminals standing in for serial lines in tests: the slave is
// the port's device, the master is the far end that sends and receives.
#pragma once

#include <fcntl.h>
// <pty.h> brings the host's terminal ioctls, FIONBIO and FIONREAD among them
// with Linux's numbers. A socket test compiled after this header in the same
// unity batch must still get the platform's numbers (platform/net/winsock.h):
// with Linux's, ioctlsocket refused FIONBIO and the socket stayed blocking.
#pragma push_macro("FIONBIO")
#pragma push_macro("FIONREAD")
#include <pty.h>
#pragma pop_macro("FIONREAD")
#pragma pop_macro("FIONBIO")
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/registry/registry.h"
#include "platform/serial/comm_api.h"
#include "platform/serial/port_table.h"
#include "platform/testing/child_process.h"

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

// CreateFile of \\.\COM<number> as a port is opened.
inline HANDLE OpenCom(int number) {
  const std::string name = "\\\\.\\COM" + std::to_string(number);
  return CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                    nullptr);
}

// The body of a child that holds COM<args[0]> until its standard input
// closes; it writes "held\n" once it has the port. A test binary defines
// it once: DVR_TEST_CHILD(HoldPort) { return HoldPortChild(args); }
inline int HoldPortChild(const std::vector<std::string>& args) {
  HANDLE port = OpenCom(std::stoi(args.at(0)));
  if (port == INVALID_HANDLE_VALUE) return 1;
  if (::write(1, "held\n", 5) != 5) return 2;
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  CloseHandle(port);
  return 0;
}

// A second process that holds COM<number> while this object lives.
class PortHeldElsewhere {
 public:
  explicit PortHeldElsewhere(int number) {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) return;
    const int savedIn = ::dup(0), savedOut = ::dup(1);
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    pid_ = dvr::testing::SpawnChild("HoldPort", {std::to_string(number)});
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    ::close(savedIn);
    ::close(savedOut);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    release_ = toChild[1];
    char held[5] = {};
    held_ = pid_ > 0 && ::read(fromChild[0], held, 5) == 5 && std::string(held, 5) == "held\n";
    ::close(fromChild[0]);
  }
  ~PortHeldElsewhere() { Release(); }
  bool held() const { return held_; }
  // Lets the child close the port and end; its exit code.
  int Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ <= 0) return -1;
    const int code = dvr::testing::WaitChild(pid_);
    pid_ = -1;
    return code;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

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
