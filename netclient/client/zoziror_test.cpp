// ZOziROR end to end against the recorder simulator over loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "netclient/bank/decoder_bank.h"
#include "netclient/client/client_test_support.h"
#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

using namespace quorvel::testing;
using recorder_sim::Port;
using namespace std::chrono_literals;

namespace {

// Drives the exported client object through its public calls and checks the return values, the
// bytes the simulator received and the callbacks kept in CallLog. A typical test fills the
// simulator's options, starts it, adds it as a site, starts a slot or session, and then pumps
// messages until the expected callback count is reached. That order matters: options are read at
// the start, and many requests are refused until their session has connected or logged in. Checks
// made without a wait show what a call has finished before it returns. CallLog is shared by the
// whole process, so state set on it must be put back. Two tests need no simulator: one uses an
// object that was not initialized, the other reads the library's symbol table.
class Client : public ClientTest {};

// H.264 frames of a 352 x 240 pattern, as the simulator's script; with
// `leadingP` a picture that needs one before it comes first.
std::vector<recorder_sim::ScriptFrame> H264Script(const std::vector<std::vector<BYTE>>& coded, bool leadingP) {
  // The name needs its full qualification here; unqualified, it would find this function itself,
  // whose second argument is a bool.
  std::vector<recorder_sim::ScriptFrame> script = recorder_sim::testing::H264Script(coded, coded.size());
  // Copies the second coded picture to the front, so with `leadingP` at least two pictures are
  // needed. Three coded pictures 0, 1, 2 become the script 1, 0, 1, 2.
  if (leadingP) script.insert(script.begin(), script[1]);
  return script;
}

// The camera's pictures as the bank decodes them on its own.
std::vector<std::vector<BYTE>> BankPictures(const std::vector<std::vector<BYTE>>& coded) {
  // One bank takes the whole sequence, because a P picture decodes only against what the same
  // decoder has seen before it.
  quorvel::CDecoderBank bank;
  std::vector<std::vector<BYTE>> expected;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    std::vector<BYTE> out;
    quorvel::BankFrame f;
    // The channel must stay the same for all the frames so that they share one decoder's state; it
    // need not match the slot under test.
    f.channel = 1;
    f.codec = 10;
    f.width = 352;
    f.height = 240;
    // Only the first coded picture is marked as key, so `coded` has to begin with a picture that
    // stands alone.
    f.key = i == 0;
    f.data = coded[i].data();
    f.length = static_cast<int>(coded[i].size());
    // The buffer lives for one turn of the loop, which is why the picture is copied into
    // `expected` below before the turn ends.
    f.growable = &out;
    quorvel::BankPicture p;
    EXPECT_TRUE(bank.Decode(f, &p));
    // A frame that yields no picture adds nothing, so the result can be shorter than `coded` and
    // its indexes would then shift. The live view test compares the two sizes before it pairs
    // pictures by index.
    if (p.data) expected.emplace_back(p.data, p.data + p.length);
  }
  return expected;
}

}  // namespace

// Initialize is not called, so the object holds no client and each member must answer by itself.
// The failure value differs by member: -1 for indexes and states, 0 for requests, null for the
// name. The last two calls return nothing and need only come back; the destructor then runs
// Uninitialize a second time.
TEST(ZOziRORUninitialised, ReturnsTheValuesOfNoClient) {
  ZOziROR z;
  EXPECT_EQ(z.AddSiteInfo("a", "b", "c", "d", 0, 1, 2, 3, 4), -1);
  EXPECT_EQ(z.AddSiteInfoEx("a", "b", "c", "d", 0, 1, 2, 3, 4, 5), -1);
  EXPECT_EQ(z.FindChannelIndex(0, 0, 0, 1), -1);
  EXPECT_EQ(z.GetChannelState(0), -1);
  EXPECT_EQ(z.GetChannelSite(0), -1);
  EXPECT_EQ(z.GetChannelCamera(0), -1);
  EXPECT_EQ(z.GetCameraName(0), nullptr);
  EXPECT_EQ(z.GetUserAuthority(0, 0), 0);
  EXPECT_EQ(z.SetLiveBandWidth(3), 0);
  EXPECT_EQ(z.StartChannel(0, "a", "b", 1), 0);
  EXPECT_EQ(z.StartNotify(), 0);
  z.StopChannel(0, 1);
  z.Uninitialize();
}

// Fills the site table to its end. A refused add uses up no index: the 64-character name fails and
// the 63-character one still gets 0, then the 21-character user fails and "second" still gets 1.
TEST_F(Client, SitesAndTheirLimits) {
  EXPECT_EQ(client.SetLiveBandWidth(3), 1);
  std::string name63(63, 'n'), name64(64, 'n');
  EXPECT_EQ(client.AddSiteInfoEx(name64.c_str(), "h", "u", "p", 0, 1, 2, 3, 4, 5), -1);
  EXPECT_EQ(client.AddSiteInfoEx(name63.c_str(), "h", "u", "p", 0, 1, 2, 3, 4, 5), 0);
  EXPECT_EQ(client.AddSiteInfoEx("x", "h", std::string(21, 'u').c_str(), "p", 0, 1, 2, 3, 4, 5), -1);
  EXPECT_EQ(client.AddSiteInfo("second", "h", "u", "p", 0, 1, 2, 3, 4), 1);
  // A name that is already present gives back its existing index instead of taking a new one.
  EXPECT_EQ(client.AddSiteInfo("second", "other", "u", "p", 0, 1, 2, 3, 4), 1);
  char address[128];
  EXPECT_EQ(client.RequestConnectIpFromServer(1, address), 1);
  EXPECT_STREQ(address, "h");  // the first add's address stays
  EXPECT_EQ(client.GetBoardType(0), -1);
  EXPECT_EQ(client.GetBoardType(1), 0);
  // Sites 0 and 1 exist already, so the loop brings the table to 60, indexes 0 to 59, and the next
  // new name is refused.
  for (int i = 2; i < 60; ++i) ASSERT_EQ(client.AddSiteInfo(std::to_string(i).c_str(), "h", "u", "p", 0, 1, 2, 3, 4), i);
  EXPECT_EQ(client.AddSiteInfo("sixty-first", "h", "u", "p", 0, 1, 2, 3, 4), -1);

  // -2 marks an argument out of range, here right 7 and site 60. -1 means that the arguments are
  // valid but the site has no login yet.
  EXPECT_EQ(client.GetUserAuthority(0, 7), -2);
  EXPECT_EQ(client.GetUserAuthority(60, 0), -2);
  EXPECT_EQ(client.GetUserAuthority(0, 0), -1);

  // The library checks what the viewer does not.
  EXPECT_EQ(client.SetChannelInfo(0, 0, 32), 0);
  EXPECT_EQ(client.SetChannelInfo(0, 60, 0), 0);
  EXPECT_EQ(client.SetChannelInfo(1024, 0, 0), 0);
  // The three refused bindings must leave slot 0 unbound, which reads as -1; a bound slot that has
  // not been started reads as 0.
  EXPECT_EQ(client.GetChannelState(0), -1);
  EXPECT_EQ(client.SetChannelInfo(0, 0, 31), 1);
  EXPECT_EQ(client.GetChannelState(0), 0);
  EXPECT_EQ(client.GetChannelCamera(0), 31);
  EXPECT_EQ(client.SetSoundMode(0, 6, 0, 0), 0);
}

// Two slots show the same camera over one connection, so each decoded picture must be delivered
// twice, while titles and rights belong to the site.
TEST_F(Client, LiveViewPicturesFanOutTitlesAndRights) {
  auto coded = recorder_sim::EncodeH264(352, 240, 4);
  ASSERT_EQ(coded.size(), 4u);
  recorder_sim::Options options;
  options.titles = {"Gate", "Yard"};
  // The position in the string is the number of the right, counted from 0, so the last of the
  // seven characters is right 6.
  options.accounts[0].rights = "1111110";  // everything but right 6
  options.pictures[1] = H264Script(coded, true);
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  ASSERT_EQ(site, 0);
  ASSERT_NO_FATAL_FAILURE(StartSlot(3, site, 1));
  ASSERT_NO_FATAL_FAILURE(StartSlot(9, site, 1));
  ASSERT_TRUE(WaitCount("general", QST_CONNECTED));
  ASSERT_TRUE(WaitCount("general", QST_LOGIN_ACCEPTED));
  // Four decodable pictures for two slots make eight calls; the extra leading picture must add
  // none.
  ASSERT_TRUE(WaitCount("general", QST_PICTURE, 2 * 4));
  EXPECT_EQ(sim->Accepted(Port::kLive), 1);  // the second start added to the one connection
  EXPECT_EQ(client.GetChannelState(3), 1);

  // The leading P picture was dropped; the four that follow decode exactly
  // as the bank decodes them on its own.
  const std::vector<std::vector<BYTE>> expected = BankPictures(coded);
  ASSERT_EQ(expected.size(), coded.size());
  auto pictures = CallLog::Get().Only("general", QST_PICTURE);
  ASSERT_EQ(pictures.size(), 8u);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // The calls alternate between the slots, picture by picture. Call 5, for example, is slot 9
    // with picture 5 / 2 = 2.
    EXPECT_EQ(pictures[i].channel, i % 2 == 0 ? 3 : 9);
    EXPECT_EQ(pictures[i].camera, 1);
    EXPECT_EQ(pictures[i].width, 352);
    EXPECT_EQ(pictures[i].height, 240);
    EXPECT_EQ(pictures[i].data, expected[i / 2]) << "picture " << i;
  }

  // The titles arrive in an answer of their own after the login, so the name can still be null at
  // this point.
  ASSERT_TRUE(WaitPumping([&] { return client.GetCameraName(3) != nullptr; }));
  EXPECT_STREQ(client.GetCameraName(3), "Yard");
  char title[8];
  EXPECT_EQ(client.GetCameraName(9, title, 4), 0);  // length equal to the size does not fit
  // "Yard" has four characters and needs a fifth byte for the terminator.
  EXPECT_EQ(client.GetCameraName(9, title, 5), 1);
  EXPECT_STREQ(title, "Yard");
  EXPECT_EQ(client.GetUserAuthority(site, 1), 1);
  EXPECT_EQ(client.GetUserAuthority(site, 6), 0);
  EXPECT_EQ(client.GetMainNetworkVersion(site), 1011);
  // Slots 3 and 9 both show camera 1; with 4 as the third argument the answer is 9 and not 3.
  EXPECT_EQ(client.FindChannelIndex(site, 1, 4, 0), 9);

  // Without right 6 no tools session opens and tools requests give 113.
  EXPECT_EQ(sim->Accepted(Port::kTools), 0);
  _tagCOLORHEADER colour{};
  EXPECT_EQ(client.RequestImageInfo(3, &colour), 0);

  // Closing the site: 111 once through the general callback.
  client.StopChannel(3, 1);
  // Nothing is pumped between the stop and this check, so StopChannel must have made the call
  // before returning. It comes once although two slots showed the site.
  EXPECT_EQ(CallLog::Get().Count("general", QST_CLOSED), 1);
  EXPECT_EQ(client.GetChannelState(3), 2);
}

// Asked for planes, the client gets each live picture unconverted: the
// planes its 24-bit form stands for, and a hold taken during the call
// keeps a picture readable after the client object is gone.
TEST_F(Client, LivePlanesAreThePicturesUnconvertedAndAHoldOutlivesTheClient) {
  auto coded = recorder_sim::EncodeH264(352, 240, 4);
  recorder_sim::Options options;
  options.pictures[1] = H264Script(coded, false);
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  // Must come before the slot starts; a picture delivered earlier would arrive as QST_PICTURE and
  // break the zero count below.
  client.SetLivePlanes(1);
  ASSERT_NO_FATAL_FAILURE(StartSlot(3, site, 1));
  ASSERT_TRUE(WaitCount("general", QST_PICTURE_PLANES, 4));
  EXPECT_EQ(CallLog::Get().Count("general", QST_PICTURE), 0);
  const std::vector<std::vector<BYTE>> expected = BankPictures(coded);
  auto pictures = CallLog::Get().Only("general", QST_PICTURE_PLANES);
  ASSERT_EQ(pictures.size(), 4u);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i].channel, 3);
    EXPECT_EQ(pictures[i].width, 352);
    EXPECT_EQ(pictures[i].height, 240);
    EXPECT_TRUE(pictures[i].data == expected[i]) << "picture " << i;
  }
  // The client object is deleted here, so what follows can read only what the hold itself keeps
  // alive.
  client.Uninitialize();
  // The pointer leads into the hold's own state. Release, or another Take, clears that state, so
  // its contents must be used before then.
  const QUORVEL_PLANES* held = pictures[0].held->Held();
  ASSERT_NE(held, nullptr);
  std::vector<BYTE> first;
  BgrOfPlanes(*held, &first);
  EXPECT_TRUE(first == expected[0]);
  pictures[0].held->Release();
  EXPECT_EQ(pictures[0].held->Held(), nullptr);
}

// The decoder state must not survive a lost connection. If it did, the replayed leading P picture
// would be decoded against the pictures of the first connection, giving seven in all instead of 3
// + 3 = 6.
TEST_F(Client, ReconnectWaitsForAKeyPictureAgain) {
  auto coded = recorder_sim::EncodeH264(352, 240, 3);
  recorder_sim::Options options;
  options.pictures[0] = H264Script(coded, true);
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  ASSERT_NO_FATAL_FAILURE(StartSlot(0, site, 0));
  ASSERT_TRUE(WaitCount("general", QST_PICTURE, 3));
  sim->DropConnections(Port::kLive);
  // Each connection replays the script, leading P picture first: three
  // more pictures, never four.
  ASSERT_TRUE(WaitCount("general", QST_CONNECTED, 2));
  ASSERT_TRUE(WaitCount("general", QST_PICTURE, 6));
  // The wait above ends as soon as the sixth picture is there; the extra time lets an unwanted
  // seventh show itself.
  dvr::PumpFor(200);
  EXPECT_EQ(CallLog::Get().Count("general", QST_PICTURE), 6);
}

TEST_F(Client, WrongPasswordAndRefusedPort) {
  ASSERT_TRUE(StartSim());
  int site = AddSim("dvr", "admin", "wrong");
  ASSERT_NO_FATAL_FAILURE(StartSlot(0, site, 0));
  ASSERT_TRUE(WaitCount("general", QST_LOGIN_REFUSED));
  EXPECT_EQ(client.GetUserAuthority(site, 0), -1);

  // A port nobody listens on: 999 through each kind's callback.
  int closed = client.AddSiteInfo("nobody", "127.0.0.1", "admin", "admin", 0, 1, 1, 1, 1);
  ASSERT_NO_FATAL_FAILURE(StartSlot(1, closed, 0));
  // A start returns 1 even though nobody listens: it reports that the attempt began, and the
  // failure comes later through the callback.
  ASSERT_EQ(client.StartSearch(closed, nullptr, nullptr), 1);
  ASSERT_EQ(client.StartBackup(closed, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("general", QST_CONNECT_FAILED));
  ASSERT_TRUE(WaitCount("search", QST_CONNECT_FAILED));
  ASSERT_TRUE(WaitCount("backup", QST_CONNECT_FAILED));
  // A failed search may be started again.
  ASSERT_EQ(client.StartSearch(closed, nullptr, nullptr), 1);
  // The count runs on from the first failure, so 2 means that the second start made an attempt of
  // its own.
  ASSERT_TRUE(WaitCount("search", QST_CONNECT_FAILED, 2));
}

TEST_F(Client, ToolsAnswersAndPtzBytes) {
  ASSERT_TRUE(StartSim());
  int site = AddSim();
  ASSERT_NO_FATAL_FAILURE(StartSlot(2, site, 5));
  ASSERT_TRUE(WaitCount("tools", QST_CONNECTED));
  // Requests go out once the session's receiver runs, just after the connect.
  ASSERT_TRUE(WaitPumping([&] { return client.RequestImageInfo(2, nullptr) == 1; }));
  ASSERT_TRUE(WaitPumping([&] { return CallLog::Get().Count("tools", QST_TOOLS_COLOUR) >= 1; }));
  auto answer = CallLog::Get().Only("tools", QST_TOOLS_COLOUR)[0];
  EXPECT_EQ(answer.channel, 2);  // fanned out to the slot showing camera 5
  EXPECT_EQ(answer.camera, 5);
  ASSERT_EQ(client.RequestRelayInfo(2, -1, 0), 1);
  ASSERT_EQ(client.RequestDVRTime(site), 1);
  ASSERT_EQ(client.RequestAudioOutInfo(site, 0, 0), 1);
  ASSERT_EQ(client.RequestChangeSoundOutput(site, 3, 0), 1);
  ASSERT_TRUE(WaitCount("tools", QST_TOOLS_RELAY));
  ASSERT_TRUE(WaitCount("tools", QST_TOOLS_CLOCK));
  ASSERT_TRUE(WaitCount("tools", QST_TOOLS_AUDIO_OUT));
  ASSERT_TRUE(WaitCount("tools", QST_TOOLS_SOUND_OUT));
  auto clock = CallLog::Get().Only("tools", QST_TOOLS_CLOCK)[0];
  // Guards the read below. The answer is six ints held as bytes, the year first, and is copied out
  // because a byte buffer promises no int alignment.
  ASSERT_EQ(clock.data.size(), 6 * sizeof(int));
  int year;
  std::memcpy(&year, clock.data.data(), sizeof year);
  EXPECT_EQ(year, 2024);

  ASSERT_EQ(client.RequestPtzCommand(2, 1, 0, 0), 1);
  recorder_sim::Received ptz;
  ASSERT_TRUE(sim->WaitForMessage(Port::kTools, "PT", 5s, &ptz));
  ASSERT_GE(ptz.header.size(), 6u);
  EXPECT_EQ(std::string(ptz.header.begin(), ptz.header.begin() + 6), "06UU01");  // camera 5 is "06"

  client.StopChannel(2, 1);
  // Both sessions of the site report their end, once each, before StopChannel returns.
  EXPECT_EQ(CallLog::Get().Count("tools", QST_CLOSED), 1);
  EXPECT_EQ(CallLog::Get().Count("general", QST_CLOSED), 1);
}

TEST_F(Client, SetupFetchSendBackAndLoginCheck) {
  recorder_sim::Options options;
  options.setup.settings = std::vector<BYTE>(5000, 's');
  // A zero byte early in the data: code that treated the settings as a string would stop after 17
  // of the 5000 bytes.
  options.setup.settings[17] = 0;
  options.setup.users = {'u', 's', 'e', 'r', 's'};
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  // Not logged in yet: StartSetup runs the setup-login check.
  ASSERT_EQ(client.StartSetup(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("setup", QST_SETUP_LOGIN_OK));
  ASSERT_EQ(client.GetUserAuthority(site, 0), 1);
  // The first call only checked the login. With the rights now known, the same call opens the
  // setup session itself.
  ASSERT_EQ(client.StartSetup(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("setup", QST_CONNECTED));
  std::string settings = dvr::SystemRoot().string() + "/settings.bin";
  ASSERT_EQ(client.RequestSetupData(site, 0, "C:\\settings.bin"), 1);
  // The file written by this request is read again by the request of kind 2 below, so the answer
  // must be complete before going on.
  ASSERT_TRUE(WaitCount("setup", QST_SETUP_SETTINGS));
  ASSERT_EQ(client.RequestSetupData(site, 1, "C:\\users.bin"), 1);
  ASSERT_TRUE(WaitCount("setup", QST_SETUP_USERS16));
  // Sent back byte for byte.
  ASSERT_EQ(client.RequestSetupData(site, 2, "C:\\settings.bin"), 1);
  recorder_sim::Received back;
  ASSERT_TRUE(sim->WaitForMessage(Port::kSetup, "AA", 5s, &back));
  std::vector<BYTE> sent = back.header;
  sent.insert(sent.end(), back.body.begin(), back.body.end());
  // Makes sure that stepping back 5000 bytes stays inside the message. Header and body are joined
  // first, so the check does not depend on where the simulator splits them.
  ASSERT_GE(sent.size(), 4u + 5000u);
  EXPECT_EQ(std::vector<BYTE>(sent.end() - 5000, sent.end()), options.setup.settings);
  EXPECT_EQ(client.RequestSetupData(site, 0, nullptr), 0);
}

TEST_F(Client, SearchTablesAndGates) {
  recorder_sim::Options options;
  options.option_flag = true;
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  EXPECT_EQ(client.RequestTimeTable(site, 2024, 5, 17), 0);  // no session yet
  ASSERT_EQ(client.StartSearch(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("search", QST_CONNECTED));
  ASSERT_TRUE(WaitCount("search", QST_LOGIN_ACCEPTED));
  ASSERT_EQ(client.RequestDateTable(site, 2024, 5), 1);
  ASSERT_TRUE(WaitCount("search", QST_DAY_TABLE));
  ASSERT_EQ(client.RequestTimeTable(site, 2024, 5, 17), 1);
  ASSERT_TRUE(WaitCount("search", QST_HOUR_TABLE));
  ASSERT_EQ(client.RequestMinuteTable(site, 2024, 5, 17, 10, 0), 1);
  ASSERT_TRUE(WaitCount("search", QST_MINUTE_TABLE));
  EXPECT_EQ(CallLog::Get().Only("search", QST_DAY_TABLE)[0].data.size(), 31u);
  client.StopSearch(site);
  // The stop takes effect at once: the request that worked a moment ago is refused as it was
  // before the session began.
  EXPECT_EQ(client.RequestTimeTable(site, 2024, 5, 17), 0);
}

TEST_F(Client, SearchWithoutRightGives113) {
  recorder_sim::Options options;
  options.option_flag = true;
  options.accounts[0].rights = "1011111";  // no right 1
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  ASSERT_EQ(client.StartSearch(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("search", QST_LOGIN_ACCEPTED));
  // The login is accepted without the right; it is the request that is refused. The callback is
  // made during the call, as the count is checked with no pumping.
  EXPECT_EQ(client.RequestTimeTable(site, 2024, 5, 17), 0);
  EXPECT_EQ(CallLog::Get().Count("search", QST_NO_RIGHT), 1);
}

// The registration port is 4000 for every site: the simulator's ports are
// laid out so that its registration server gets it.
TEST_F(Client, RegistrationServerLookupAndReport) {
  recorder_sim::Options options;
  // The registration port lies five above the base, so a base of 3995 puts it at 4000.
  options.port_base = 4000 - 5;
  if (!StartSim(options)) GTEST_SKIP() << "ports 3995-4000 are taken";
  quorvel::RegisterRecord record{};
  // The record was zeroed above, so the bytes after the three letters of the name stay zero.
  std::memcpy(record.data(), "dvr", 3);
  sim->SetRegisteredAddress(record, "127.0.0.1");
  int site = client.AddSiteInfo("dvr", "127.0.0.1", "admin", "admin", 2, sim->port(Port::kLive),
                                sim->port(Port::kTools), sim->port(Port::kSound), sim->port(Port::kSetup));
  int unknown = client.AddSiteInfo("unknown", "127.0.0.1", "admin", "admin", 2, 1, 1, 1, 1);
  ASSERT_EQ(client.SetChannelInfo(0, site, 0), 1);
  ASSERT_EQ(client.SetChannelInfo(1, site, 1), 1);
  ASSERT_EQ(client.SetChannelInfo(2, unknown, 0), 1);
  ASSERT_EQ(client.StartChannel(0, nullptr, nullptr, 1), 1);
  // Checked without a wait: the lookup runs inside StartChannel, before it returns.
  EXPECT_EQ(CallLog::Get().Count("general", QST_ADDRESS_FOUND), 1);
  ASSERT_TRUE(WaitCount("general", QST_LOGIN_ACCEPTED));
  // Closes the site, so the start of slot 1 has to ask for the address again instead of joining an
  // open connection.
  client.StopChannel(0, 1);
  ASSERT_EQ(client.StartChannel(1, nullptr, nullptr, 1), 1);  // within 60 s: from the cache
  EXPECT_GE(CallLog::Get().Count("general", QST_ADDRESS_FOUND), 2);
  // Two starts found the address but only one connection was made, which shows that the second
  // came from the cache. This must be checked before the unknown site is looked up, as that site
  // has no cached address.
  EXPECT_EQ(sim->Accepted(Port::kRegister), 1);
  EXPECT_EQ(client.StartChannel(2, nullptr, nullptr, 1), 0);
  EXPECT_EQ(CallLog::Get().Count("general", QST_ADDRESS_FAILED), 1);

  // The report: sent at once, then no more with interval 0.
  ASSERT_EQ(client.SetRegisterServer("127.0.0.1", "viewer", 0), 1);
  ASSERT_TRUE(WaitCount("general", QST_REPORT_SENT));
  ASSERT_TRUE(sim->WaitForMessage(Port::kRegister, "RB", 5s));
  // Leaves time for a repeated report, which interval 0 must not produce.
  dvr::PumpFor(200);
  EXPECT_EQ(CallLog::Get().Count("general", QST_REPORT_SENT), 1);
  // The report belongs to no site, hence -1.
  EXPECT_EQ(CallLog::Get().Only("general", QST_REPORT_SENT)[0].site, -1);
  EXPECT_EQ(client.SetRegisterServer(nullptr, "viewer", 0), 0);
}

// Shuts down while a long picture script, a failing connection and a search are under way, so that
// threads and queued messages are likely to be pending.
TEST_F(Client, ShutdownStopsEveryThreadAndCallback) {
  auto coded = recorder_sim::EncodeH264(352, 240, 30);
  recorder_sim::Options options;
  options.pictures[0] = H264Script(coded, false);
  ASSERT_TRUE(StartSim(options));
  int site = AddSim();
  int closed = client.AddSiteInfo("nobody", "127.0.0.1", "admin", "admin", 0, 1, 1, 1, 1);
  ASSERT_NO_FATAL_FAILURE(StartSlot(0, site, 0));
  ASSERT_NO_FATAL_FAILURE(StartSlot(1, closed, 0));
  ASSERT_EQ(client.StartSearch(site, nullptr, nullptr), 1);
  ASSERT_TRUE(WaitCount("general", QST_PICTURE, 3));
  client.Uninitialize();
  // Set only after Uninitialize has returned, since callbacks made during the shutdown itself are
  // allowed.
  CallLog::Get().Forbid(true);
  dvr::PumpFor(300);
  EXPECT_FALSE(CallLog::Get().Violated());
  EXPECT_EQ(client.GetChannelState(0), -1);
  // The log outlives this test, so the ban must be lifted for the tests that follow.
  CallLog::Get().Forbid(false);
}

// Read from the file the test runs against.
TEST(ZOziRORLibrary, ExportsOnlyZOziROR) {
  // Lists the dynamic symbols that the library defines, with C++ names made readable so that they
  // can be searched as text.
  std::string command = std::string("nm -DC --defined-only ") + QUORVEL_LIBRARY_FILE;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[1024];
  int exported = 0;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    // Symbols in the zeroed data section and _edata, the linker's mark for the end of initialized
    // data, are not part of the interface.
    if (text.find(" B ") != std::string::npos || text.find(" D _edata") != std::string::npos) continue;
    EXPECT_NE(text.find("ZOziROR"), std::string::npos) << text;  // members, vtable, typeinfo
    // Needs a check of its own, because "ZOziRORWnd" contains "ZOziROR" and so passes the line
    // above.
    EXPECT_EQ(text.find("ZOziRORWnd"), std::string::npos) << text;
    ++exported;
  }
  // popen succeeds even when the command it runs fails; the exit status is what shows that nm read
  // the library.
  EXPECT_EQ(pclose(pipe), 0);
  // With no output the loop would check nothing and pass, so a minimum count is required.
  EXPECT_GT(exported, 80);  // every member
}
