// A server program a test starts and stops: started with an argument
// vector (never through a shell), its standard output and error going to
// files in the test's temporary root, stopped by its process id (SIGTERM,
// at most 5 s, then SIGKILL) and reaped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace dvr::mail::testing {

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // argv[0] is looked up in PATH. `name` names the output files. False when
  // the program could not be started.
  bool Start(const std::string& name, const std::vector<std::string>& argv);
  void Stop();
  bool Running() const { return program_ != nullptr; }
  // True once the program has ended by itself (it is then reaped).
  bool Ended();

  std::string Output() const;  // standard output so far
  std::string Errors() const;  // standard error so far

 private:
  std::unique_ptr<dvr::testing::ChildProgram> program_;
  std::string outPath_, errPath_;
};

// The test's temporary system root (every test has its own).
std::string TestRoot();

// A port that was free a moment ago on 127.0.0.1 (TCP or UDP).
int FreePort(bool udp);

}  // namespace dvr::mail::testing
