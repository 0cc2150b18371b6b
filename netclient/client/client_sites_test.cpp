// Sites added while another site's sessions run: the session threads read
// the site records while the caller's thread adds to them (run under
// ThreadSanitizer by CI).
#include <gtest/gtest.h>

#include <string>

#include "netclient/client/client_test_support.h"
#include "tools/recorder-sim/recorder_sim.h"

using namespace quorvel::testing;

namespace {

class ClientSites : public ClientTest {};

TEST_F(ClientSites, SitesAddedWhileAnotherSiteStreams) {
  recorder_sim::Options options;
  options.pictures[0] = H264Pictures(12);
  ASSERT_EQ(options.pictures[0].size(), 12u);
  ASSERT_TRUE(StartSim(options));
  ASSERT_EQ(AddSim(), 0);
  ASSERT_NO_FATAL_FAILURE(StartSlot(0, 0, 0));
  ASSERT_TRUE(WaitCount("general", QST_LOGIN_ACCEPTED));
  // Five adds after each picture: they land while the next pictures arrive
  // on the session threads.
  for (int i = 1; i < 60; ++i) {
    if (i % 5 == 1) ASSERT_TRUE(WaitCount("general", QST_PICTURE, i / 5 + 1));
    const std::string name = "site " + std::to_string(i);
    ASSERT_EQ(client.AddSiteInfo(name.c_str(), "127.0.0.1", "admin", "admin", 0, 1, 2, 3, 4), i);
    EXPECT_EQ(client.GetBoardType(static_cast<unsigned>(i)), 0);
  }
  EXPECT_EQ(client.GetUserAuthority(0, 0), 1);
}

}  // namespace
