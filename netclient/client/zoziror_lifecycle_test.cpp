// ZOziROR end to end: the live time-out under virtual time and the option
// file beside the shared library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "netclient/client/client_test_support.h"
#include "platform/base/clock.h"
#include "platform/kernel/thread.h"
#include "platform/profile/profile.h"
#include "platform/files/system_root.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui_test_support.h"
#include "tools/recorder-sim/media_encode.h"

using namespace quorvel::testing;
using dvr::testing::PumpPending;  // timers that are due included, without waiting on the clock
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

class ClientLife : public ClientTest {};

// Timer 1000 counts the seconds without a live message; a time-out of m
// minutes and s seconds fires after m * 60 + s + 2 quiet ticks, once, and
// counts again from there. Off, or 0 and 0, never fires.
TEST_F(ClientLife, LiveTimeOutUnderVirtualTime) {
  ASSERT_TRUE(StartSim());  // no pictures: after the login the session is quiet
  int site = AddSim();
  ASSERT_NO_FATAL_FAILURE(StartSlot(0, site, 0));
  ASSERT_TRUE(WaitCount("general", QST_LOGIN_ACCEPTED));
  ASSERT_TRUE(WaitCount("tools", QST_CONNECTED));
  // The titles answer still comes after the login is accepted, and any live
  // message restarts the quiet count: the session is quiet only once the
  // receiver has handled it and asked for a picture the recorder does not
  // have.
  ASSERT_TRUE(WaitPumping([&] { return sim->WaitForMessages(Port::kLive, "DG", 1, 0ms); }));

  dvr::clock::UseVirtualTime(1'700'000'000'000'000);
  PumpPending();  // a tick that fell due in real time
  auto ticksUntilTimeOut = [&](int limit) {
    int before = CallLog::Get().Count("general", QST_LIVE_TIMEOUT);
    for (int tick = 1; tick <= limit; ++tick) {
      dvr::clock::Advance(1000);
      PumpPending();
      if (CallLog::Get().Count("general", QST_LIVE_TIMEOUT) > before) return tick;
    }
    return 0;
  };
  struct Case {
    int on, minutes, seconds;
    int ticks;  // 0: never within 70
  } cases[] = {{0, 0, 5, 0}, {1, 0, 0, 0}, {1, 0, 2, 4}, {1, 1, 0, 62}};
  for (const Case& c : cases) {
    ASSERT_EQ(client.SetLiveTimeOut(site, c.on, c.minutes, c.seconds), 1);
    EXPECT_EQ(ticksUntilTimeOut(70), c.ticks) << c.on << " " << c.minutes << " " << c.seconds;
  }
  EXPECT_EQ(ticksUntilTimeOut(70), 62);  // and again after as many ticks
  dvr::clock::UseRealTime();

  auto timeouts = CallLog::Get().Only("general", QST_LIVE_TIMEOUT);
  ASSERT_EQ(timeouts.size(), 3u);
  EXPECT_EQ(timeouts[0].site, site);
  EXPECT_EQ(timeouts[0].channel, -1);
  EXPECT_EQ(timeouts[0].camera, -1);
  EXPECT_EQ(timeouts[0].thread, GetCurrentThreadId());
}

// The stream digits of the n-th next-picture request ("DG": camera, then
// the two digits; the first request of a camera asks with "SS").
std::string StreamOfRequest(const recorder_sim::RecorderSim& sim, int n) {
  recorder_sim::Received r;
  if (!sim.WaitForMessages(Port::kLive, "DG", n, 10s, &r) || r.header.size() < 4) return "";
  return std::string(r.header.begin() + 2, r.header.begin() + 4);
}

// An exported member of a loaded library as a function taking the object
// first, as the platform's C++ calling convention passes it.
template <typename F>
F Member(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  EXPECT_NE(symbol, nullptr) << name;
  F f;
  static_assert(sizeof f == sizeof symbol);
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

// The real shared library, copied into a folder of the system root with an
// InstallLog.ini that says USE=0, and called through its exported members:
// the stream the caller asks for becomes 0. The client linked into this
// test, with no option file beside it, keeps the caller's stream 3.
TEST_F(ClientLife, InstallLogUseZeroTakesTheStreamAway) {
  recorder_sim::Options options;
  options.pictures[0] = H264Pictures(3);
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  ASSERT_EQ(client.SetChannelInfo(0, site, 0), 1);
  ASSERT_EQ(client.StartChannel(0, nullptr, nullptr, 3), 1);
  ASSERT_TRUE(WaitCount("general", QST_PICTURE, 2));
  EXPECT_EQ(StreamOfRequest(*sim, 1), "SS");
  EXPECT_EQ(StreamOfRequest(*sim, 2), "33");
  client.Uninitialize();

  std::filesystem::path folder = dvr::SystemRoot() / "drives" / "c" / "quorvel";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(QUORVEL_LIBRARY_FILE, folder / "libQuorvel.so");
  std::ofstream(folder / "InstallLog.ini") << "[IOCPSVR]\r\nUSE=0\r\n";
  // Loaded for the rest of the process: the platform keeps the library's
  // window class and message map registered.
  void* library = dlopen((folder / "libQuorvel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto construct = Member<void (*)(void*)>(library, "_ZN7ZOziRORC1Ev");
  auto destruct = Member<void (*)(void*)>(library, "_ZN7ZOziRORD1Ev");
  auto initialize = Member<void (*)(void*, CWnd*)>(library, "_ZN7ZOziROR10InitializeEP4CWnd");
  auto addSite = Member<int (*)(void*, const char*, const char*, const char*, const char*, int, unsigned,
                                          unsigned, unsigned, unsigned, unsigned)>(library, "_ZN7ZOziROR13AddSiteInfoExEPKcS1_S1_S1_ijjjjj");
  auto bind = Member<int (*)(void*, unsigned, unsigned, int)>(library, "_ZN7ZOziROR14SetChannelInfoEjji");
  auto start = Member<int (*)(void*, int, const char*, const char*, int)>(library, "_ZN7ZOziROR12StartChannelEiPKcS1_i");
  auto state = Member<int (*)(void*, unsigned)>(library, "_ZN7ZOziROR15GetChannelStateEj");
  ASSERT_FALSE(HasFailure());

  ASSERT_TRUE(StartSim(options));  // a fresh simulator: its requests only
  alignas(ZOziROR) unsigned char loaded[sizeof(ZOziROR)];
  construct(loaded);
  initialize(loaded, &owner);
  int loadedSite = addSite(loaded, "dvr", "127.0.0.1", "admin", "admin", 0, sim->port(Port::kLive),
                           sim->port(Port::kTools), sim->port(Port::kSound), sim->port(Port::kSetup),
                           sim->port(Port::kLive2));
  ASSERT_EQ(loadedSite, 0);
  ASSERT_EQ(bind(loaded, 0, 0, 0), 1);
  ASSERT_EQ(start(loaded, 0, nullptr, nullptr, 3), 1);
  EXPECT_EQ(state(loaded, 0), 1);
  ASSERT_TRUE(WaitPumping([&] { return sim->WaitForMessages(Port::kLive, "DG", 2, 0ms); }));
  EXPECT_EQ(StreamOfRequest(*sim, 1), "SS");
  EXPECT_EQ(StreamOfRequest(*sim, 2), "11");
  destruct(loaded);  // Uninitialize and the pause
}

}  // namespace
