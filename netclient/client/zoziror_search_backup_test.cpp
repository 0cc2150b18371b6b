// ZOziROR's playback and backup end to end against the simulator.
#include <gtest/gtest.h>

#include "netclient/client/client_test_support.h"
#include "netclient/protocol/search_request.h"
#include "netclient/testing/jpeg_playback.h"
#include "tools/recorder-sim/media_encode.h"

using namespace quorvel::testing;
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

class ClientPlayback : public ClientTest {
 protected:
  // Starts the simulator and a search session logged in to it.
  int StartSearchSession(recorder_sim::Options options) {
    EXPECT_TRUE(StartSim(std::move(options)));
    int site = AddSim();
    EXPECT_EQ(client.StartSearch(site, nullptr, nullptr), 1);
    EXPECT_TRUE(WaitCount("search", QST_LOGIN_ACCEPTED));
    return site;
  }
};

// "EH" from the search position: a picture of the playback size, decoded,
// with the recorder's time text.
TEST_F(ClientPlayback, SearchImageGivesAPlaybackPicture) {
  recorder_sim::Options o;
  std::vector<BYTE> jpeg = recorder_sim::EncodeJpeg(176, 144, 2);
  o.search.playback = {9, 'I', 'j', jpeg};  // format 9: JPEG
  int site = StartSearchSession(o);
  ASSERT_EQ(client.RequestSecondTable(site, 2024, 5, 17, 12, 34, 3), 1);
  ASSERT_TRUE(WaitCount("search", QST_POS_RECORD));
  ASSERT_EQ(client.RequestSearchImage(site, 1, 0), 1);
  ASSERT_TRUE(WaitCount("search", QST_PICTURE));
  ClientCall c = CallLog::Get().Only("search", QST_PICTURE)[0];
  EXPECT_EQ(c.channel, 0);
  EXPECT_EQ(c.width, 176);
  EXPECT_EQ(c.height, 144);
  EXPECT_EQ(std::string(c.data.begin(), c.data.end()), "20240517123456");
  EXPECT_EQ(c.data2.size(), jpeg.size() + 8);  // the picture buffer goes with the body's length (with the sound block)
  EXPECT_EQ(CallLog::Get().Count("search", QST_DECODE_FAILED), 0);
}

// Timed playback shows each frame as it comes; stored playback stores them
// all (code 33 counting up), then replays them and ends with "000".
TEST_F(ClientPlayback, TimedAndStoredPlayback) {
  int site = StartSearchSession(JpegPlayback(1, 5));
  int cameras1[32] = {}, cameras2[32] = {};
  cameras1[5] = 1;
  ASSERT_EQ(client.RequestSearch(site, 2024, 5, 17, 1, 0, 0, cameras1, cameras2, 6, 0, quorvel::kPlaybackTimed, 1, 0),
            1);
  ASSERT_TRUE(WaitCount("search", QST_PICTURE, 6));
  for (const ClientCall& c : CallLog::Get().Only("search", QST_PICTURE)) {
    EXPECT_EQ(c.channel, 5);
    EXPECT_EQ(c.width, 64);
    EXPECT_EQ(c.height, 48);
    EXPECT_EQ(c.data2.size(), 64u * 48 * 3);
  }
  EXPECT_EQ(CallLog::Get().Count("search", QST_STORED_FRAME), 0);
  recorder_sim::Received sent;
  ASSERT_TRUE(sim->WaitForMessage(Port::kLive, "SR", 5s, &sent));
  EXPECT_EQ(quorvel::ReadSearchRequest(sent.header.data()).mask1, 1u << 5);

  CallLog::Get().Clear();
  ASSERT_EQ(
      client.RequestSearch(site, 2024, 5, 17, 1, 0, 0, cameras1, cameras2, 8, 0, quorvel::kPlaybackStored, 1, 0), 1);
  ASSERT_TRUE(WaitPumping([] {
    auto stored = CallLog::Get().Only("search", QST_STORED_FRAME);
    return !stored.empty() && std::string(stored.back().data2.begin(), stored.back().data2.end()) == "000";
  }));
  auto stored = CallLog::Get().Only("search", QST_STORED_FRAME);
  EXPECT_EQ(std::string(stored.front().data2.begin(), stored.front().data2.end()), "001");
  EXPECT_EQ(CallLog::Get().Count("search", QST_PICTURE), 8);

  // Stopping the search ends the session and its requests.
  client.StopSearch(site);
  EXPECT_EQ(client.RequestSearch(site, 2024, 5, 17, 1, 0, 0, cameras1, cameras2, 8, 0, 1, 1, 0), 0);
}

class ClientBackup : public ClientTest {};

TEST_F(ClientBackup, TableHeadAndDataReachTheBackupCallback) {
  ASSERT_TRUE(StartSim());
  int site = AddSim();
  EXPECT_EQ(client.RequestBackupTable(site, 1), 0);  // no session yet
  ASSERT_EQ(client.StartBackup(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("backup", QST_CONNECTED));
  ASSERT_TRUE(WaitCount("backup", QST_LOGIN_ACCEPTED));
  ASSERT_EQ(client.RequestBackupTable(site, 1), 1);
  ASSERT_TRUE(WaitCount("backup", QST_BACKUP_TABLE));
  EXPECT_EQ(CallLog::Get().Only("backup", QST_BACKUP_TABLE)[0].data, (std::vector<BYTE>{'T', 'A', 'B'}));

  std::string chosen(2500, 'd');
  ASSERT_EQ(client.RequestBackupData(site, 1, 2, chosen.data(), static_cast<int>(chosen.size())), 1);
  ASSERT_TRUE(WaitCount("backup", QST_BACKUP_HEAD));
  EXPECT_EQ(CallLog::Get().Only("backup", QST_BACKUP_HEAD)[0].data, (std::vector<BYTE>{'H', 'E', 'A', 'D'}));
  sim->SendRaw(Port::kLive, recorder_sim::BodyFrame("BL", {'L', '1'}));
  ASSERT_TRUE(WaitCount("backup", QST_BACKUP_DATA));
  EXPECT_EQ(CallLog::Get().Only("backup", QST_BACKUP_DATA)[0].data, (std::vector<BYTE>{'L', '1'}));
  EXPECT_EQ(client.RequestBackupData(site, 1, 2, nullptr, 5), 0);

  client.StopBackup(site);
  EXPECT_EQ(client.RequestBackupTable(site, 1), 0);
}

TEST_F(ClientBackup, WithoutRight4RequestsGive113) {
  recorder_sim::Options options;
  options.accounts[0].rights = "1111011";
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  ASSERT_EQ(client.StartBackup(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("backup", QST_LOGIN_ACCEPTED));
  EXPECT_EQ(client.RequestBackupTable(site, 1), 0);
  EXPECT_EQ(CallLog::Get().Count("backup", QST_NO_RIGHT), 1);
  // A start on a connected session reports the missing right as well.
  EXPECT_EQ(client.StartBackup(site, nullptr, nullptr), 1);
  EXPECT_EQ(CallLog::Get().Count("backup", QST_NO_RIGHT), 2);
}

}  // namespace
