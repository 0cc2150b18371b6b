// The UDP notify listener and shutdown, against the client object linked
// in: the tests move the listener off its fixed port, which test processes
// running at once cannot share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/client/client_test_support.h"
#include "platform/kernel/thread.h"
#include "platform/net/loopback_test_support.h"
#include "platform/profile/profile.h"
#include "platform/ui/queue/pump.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sound.h"

using namespace quorvel::testing;
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

class ClientShutdown : public ClientTest {};

class ClientEvents : public ClientTest {
 protected:
  void SetUp() override {
    port = dvr::testing::FreeUdpPort();
    ASSERT_GT(port, 0);
    ZOziRORWnd::SetNotifyPort(port);
    ClientTest::SetUp();
  }
  void TearDown() override {
    ClientTest::TearDown();
    ZOziRORWnd::SetNotifyPort(CNotifySocket::kDefaultPort);
  }
  int port = 0;
};

// Records find their site by name, else by the sender's address; kinds 0
// to 9 go to the first two event callbacks, kind 11 to the third.
TEST_F(ClientEvents, DatagramsReachTheThreeEventCallbacks) {
  int shop = client.AddSiteInfo("shop", "10.1.2.3", "admin", "admin", 0, 1, 1, 1, 1);
  int local = client.AddSiteInfo("local", "127.0.0.1", "admin", "admin", 0, 1, 1, 1, 1);
  ASSERT_EQ(client.StartNotify(), 1);
  ASSERT_EQ(client.StartNotify(), 1);  // a second start replaces the listener

  recorder_sim::NotifyDate date{2025, 3, 2, 4, 5, 6, 7, 0};
  std::vector<BYTE> datagram = recorder_sim::NotifyRecordFrame(9, 1, 3, recorder_sim::NotifyText(1, "shop"), date);
  auto add = [&](const std::vector<BYTE>& r) { datagram.insert(datagram.end(), r.begin(), r.end()); };
  add(recorder_sim::NotifyRecordFrame(0, 0, 4, ""));                                  // by address
  add(recorder_sim::NotifyRecordFrame(2, 1, 5, recorder_sim::NotifyText(1, "nowhere")));  // name unknown
  add(recorder_sim::NotifyRecordFrame(11, 1, 6, recorder_sim::NotifyText(2, "shop"), date, 1, 70, 80));
  ASSERT_TRUE(recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(port), datagram));
  ASSERT_TRUE(WaitCount("event3", 52));
  ASSERT_TRUE(WaitCount("event2", 51, 2));

  auto first = CallLog::Get().Calls();
  std::vector<ClientCall> events, events2, events3;
  for (const ClientCall& c : first) {
    if (c.kind == "event") events.push_back(c);
    if (c.kind == "event2") events2.push_back(c);
    if (c.kind == "event3") events3.push_back(c);
  }
  ASSERT_EQ(events.size(), 3u);
  ASSERT_EQ(events2.size(), 3u);
  ASSERT_EQ(events3.size(), 1u);
  struct Want {
    int site, code, camera;
  } want[] = {{shop, 51, 3}, {local, 50, 4}, {local, 51, 5}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].site, want[i].site) << i;
    EXPECT_EQ(events[i].code, want[i].code) << i;
    EXPECT_EQ(events[i].channel, want[i].camera) << i;
    EXPECT_EQ(events2[i].site, want[i].site) << i;
    EXPECT_EQ(events2[i].values[0], want[i].camera) << i;
  }
  EXPECT_EQ(events2[0].values, (std::vector<int>{3, 2025, 3, 4, 5, 6, 7}));
  EXPECT_EQ(events2[1].values, (std::vector<int>{4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(events3[0].site, shop);
  EXPECT_EQ(events3[0].values, (std::vector<int>{6, 2025, 3, 4, 5, 6, 7, 70, 80}));
  EXPECT_NE(events3[0].thread, GetCurrentThreadId());

  client.StopNotify();
  EXPECT_EQ(client.StartNotify(), 1);
  client.Uninitialize();
  EXPECT_EQ(client.StartNotify(), 0);
}

// The process's threads, each as its id and name.
std::set<std::string> Threads() {
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(entry.path() / "comm"), name);
    ids.insert(entry.path().filename().string() + " " + name);
  }
  return ids;
}

// Uninitialize at every stage of a site's life: while its live session
// connects, while a connect to an address that does not answer hangs, and
// while pictures stream, with search, audio and the notify listener open.
// Once it returns no callback comes and no thread it started is left.
TEST_F(ClientShutdown, ShutdownRacesConnectsAndStreams) {
  recorder_sim::Options options;
  options.pictures[0] = H264Pictures(60);
  ASSERT_TRUE(StartSim(options));
  client.Uninitialize();
  ZOziRORWnd::SetNotifyPort(0);  // any free port: test processes run at once
  // The platform's INI cache starts a watcher thread of the process at its
  // first read (StartChannel reads the option file): started here, so that
  // only the library's threads are compared.
  GetPrivateProfileInt("IOCPSVR", "USE", 1, "C:\\warm.ini");
  std::set<std::string> before = Threads();
  for (int stage = 0; stage < 3; ++stage) {
    CallLog::Get().Clear();
    client.Initialize(&owner);
    RegisterAll(client);
    int site = AddSim();
    int silent = client.AddSiteInfo("silent", "10.255.255.1", "admin", "admin", 0, 9, 9, 9, 9);
    ASSERT_NO_FATAL_FAILURE(StartSlot(0, site, 0));
    ASSERT_NO_FATAL_FAILURE(StartSlot(1, silent, 0));
    ASSERT_EQ(client.StartSearch(site, nullptr, nullptr), 1);
    ASSERT_EQ(client.StartNotify(), 1);
    if (stage >= 1) {
      ASSERT_TRUE(WaitCount("general", QST_LOGIN_ACCEPTED));
    }
    if (stage >= 2) {
      ASSERT_TRUE(WaitCount("tools", QST_CONNECTED));
      ASSERT_TRUE(WaitPumping([&] { return client.SetSoundMode(0, 1, 1024, 16) == 1; }));
      ASSERT_TRUE(WaitCount("general", QST_PICTURE, 5));
    }
    client.Uninitialize();
    CallLog::Get().Forbid(true);
    dvr::PumpFor(300);
    EXPECT_FALSE(CallLog::Get().Violated()) << "stage " << stage;
    CallLog::Get().Forbid(false);
    std::set<std::string> after = Threads();
    for (const std::string& t : after) EXPECT_TRUE(before.count(t)) << "thread " << t << " left at stage " << stage;
  }
  ZOziRORWnd::SetNotifyPort(CNotifySocket::kDefaultPort);
}

}  // namespace
