// End-to-end test support: an owner window on the test thread, a ZOziROR
// initialised with it, and callbacks that record every call with copies of
// its data. Callbacks are plain function pointers, so the record is one per
// process (each test case runs in a process of its own).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "netclient/include/ZOziROR.h"
#include "platform/mfc/wnd.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "tools/recorder-sim/script_test_support.h"

namespace quorvel::testing {

struct ClientCall {
  std::string kind;  // "general", "search", "tools", "sound", "setup", "backup", "event"
  int site = 0, code = 0, channel = -1, camera = -1, width = 0, height = 0;
  std::vector<BYTE> data, data2;  // sound code 30: data2 holds the samples
  // General code 4: `data` is the picture's 24-bit BGR form, made from its
  // planes during the call, and `held` the planes kept past it.
  std::shared_ptr<ZOziROR::PlaneHold> held;
  std::vector<int> values;         // event callbacks: every value after the code
  unsigned long thread = 0;
};

class CallLog {
 public:
  static CallLog& Get();
  void Add(ClientCall call);
  std::vector<ClientCall> Calls() const;
  std::vector<ClientCall> Only(const std::string& kind, int code) const;
  int Count(const std::string& kind, int code) const;
  void Clear();
  // Calls after this point fail the test (shutdown checks).
  void Forbid(bool on);
  bool Violated() const;

 private:
  mutable std::mutex mutex_;
  std::vector<ClientCall> calls_;
  bool forbid_ = false;
  bool violated_ = false;
};

// The 24-bit BGR form (bottom-up) a picture's planes stand for.
void BgrOfPlanes(const QUORVEL_PLANES& planes, std::vector<BYTE>* bgr);

// Registers every callback on `client`.
void RegisterAll(ZOziROR& client);

// Waits until `done` holds, dispatching the test thread's messages.
bool WaitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(15));

// A top-level window on the test thread to own the client.
class OwnerWindow : public CWnd {
 public:
  OwnerWindow();
};

using recorder_sim::testing::H264Pictures;

// A client initialised with an owner window of the test thread, every
// callback registered, and a simulator to start.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { client.Uninitialize(); }

  bool StartSim(recorder_sim::Options options = {});
  // Adds the simulator as a site (every port of it).
  int AddSim(const char* name = "dvr", const char* user = "admin", const char* password = "admin");
  // Binds slot `channel` to the site's camera and starts it with the site's
  // login on the main stream; both must be taken. Call it inside
  // ASSERT_NO_FATAL_FAILURE.
  void StartSlot(int channel, int site, int camera);
  bool WaitCount(const std::string& kind, int code, int count = 1);

  OwnerWindow owner;
  ZOziROR client;
  std::unique_ptr<recorder_sim::RecorderSim> sim;
};

}  // namespace quorvel::testing
