/*
 * Starts a server as a child process with its output in files, and watches or stops it through
 * program_. That pointer is set only while a started child is held: a failed start, Stop and a
 * detected end all clear it. The output paths stay, so the texts can be read after the child is
 * gone.
 */
#include "setup/network/mail/testing/server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dvr::mail::testing {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string TestRoot() {
  const char* root = std::getenv("DVR_ROOT");
  return root ? root : "/tmp";
}

// Binding to port 0 lets the system choose; getsockname then tells which port it was. The socket
// is closed before returning so that the server can bind the port. 0 means that none was found.
int FreePort(bool udp) {
  int fd = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

bool ServerProcess::Start(const std::string& name, const std::vector<std::string>& argv) {
  outPath_ = TestRoot() + "/" + name + ".out";
  errPath_ = TestRoot() + "/" + name + ".err";
  dvr::testing::ChildProgram::Start start;
  start.argv = argv;
  start.env = dvr::testing::EnvironmentWith({}, {});
  start.searchPath = true;
  start.input = "/dev/null";
  start.output = outPath_;
  start.errors = errPath_;
  program_ = std::make_unique<dvr::testing::ChildProgram>(start);
  if (!program_->Started()) program_.reset();
  return program_ != nullptr;
}

void ServerProcess::Stop() {
  if (program_) program_->Stop(5);
  program_.reset();
}

// A negative WaitExit(0) means the child still runs. The end is reported once: the child is then
// dropped, and the next call returns false.
bool ServerProcess::Ended() {
  if (!program_ || program_->WaitExit(0) < 0) return false;
  program_.reset();
  return true;
}

std::string ServerProcess::Output() const { return ReadFile(outPath_); }
std::string ServerProcess::Errors() const { return ReadFile(errPath_); }

}  // namespace dvr::mail::testing
