/*
 * Drives the simulated recorder over its real sockets and checks what a client sees. Each test
 * starts its own RecorderSim, connects one or more Clients to a port and sends requests built by
 * the quorvel protocol code. Replies come back through Client::Read, which collects them in a
 * vector, except in the registration test, which receives raw bytes. The simulator also records
 * the messages it gets; tests wait on that record where the next step depends on the simulator
 * having handled a message, since sending alone does not prove it.
 */
#include "tools/recorder-sim/recorder_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/reply_splitter.h"
#include "netclient/protocol/requests.h"
#include "netclient/protocol/status_reply.h"
#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/test_client.h"

namespace recorder_sim {
namespace {

using namespace std::chrono_literals;

Options TwoAccounts() {
  Options o;
  // The first password has 20 characters on purpose: the login cases need one longer than the 18
  // that are compared. The last field is the verdict the simulator answers with when the login
  // matches.
  o.accounts = {Account{"admin", "twenty-chars-passwd!", "1101001", 4711, "OK"},
                Account{"guest", "guest", "0000000", quorvel::kDefaultSecurity, "OO"}};
  o.cameras = 4;
  // Bit 2 stands for the third camera, so the status body for these four cameras reads "1101".
  o.unavailable = 0x4;
  o.network_version = 1005;
  o.board_type = 3;
  // Fewer titles than cameras, so that the third and fourth show the default "Camera 3" and
  // "Camera 4".
  o.titles = {"Gate", "Yard"};
  return o;
}

TEST(RecorderSim, AnswersAScriptedLoginStatusAndTitlesExchange) {
  RecorderSim sim(TwoAccounts());
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kLive));
  ASSERT_TRUE(c.IsValid());
  std::vector<Reply> replies;

  ASSERT_GT(Login(c, "admin", "twenty-chars-passwd!", 4711), 0);
  // The count given to Read is the total the vector should hold, not the number of further
  // replies, so it rises from 1 to 3 as this connection is reused.
  ASSERT_EQ(c.Read(1, &replies), quorvel::SplitResult::kContinue);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].index, quorvel::kReplyFA);
  auto login = quorvel::ReadLoginAnswer(replies[0].header.data());
  EXPECT_EQ(login.verdict, quorvel::LoginVerdict::kAccepted);
  EXPECT_FALSE(login.second_login);
  // Rights follow the digits of the account's "1101001" by position: 0, 1 and 6 are set and 4 is
  // clear.
  EXPECT_TRUE(login.rights[0] && login.rights[1] && !login.rights[4] && login.rights[6]);

  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDA, {}), 0);
  ASSERT_EQ(c.Read(2, &replies), quorvel::SplitResult::kContinue);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[1].index, quorvel::kReplyDA);
  auto status = quorvel::ReadStatusHeader(replies[1].header.data());
  EXPECT_EQ(status.network_version, 1005);
  EXPECT_EQ(status.board_type, 3);
  // Starts with every bit set, so the result shows that bits are cleared both for the unavailable
  // camera and beyond the fourth: 0xB is binary 1011, cameras 1, 2 and 4.
  DWORD available = 0xFFFFFFFF;
  quorvel::ApplyCameraStates(replies[1].body.data(), replies[1].body_length, &available);
  EXPECT_EQ(available, 0xBu);

  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDE, {{"99", 2}}), 0);
  ASSERT_EQ(c.Read(3, &replies), quorvel::SplitResult::kContinue);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[2].index, quorvel::kReplyDE);
  std::vector<std::string> titles;
  quorvel::SplitFields(replies[2].body.data(), replies[2].body_length, '|', &titles);
  EXPECT_EQ(titles, (std::vector<std::string>{"00Gate", "01Yard", "02Camera 3", "03Camera 4"}));

  // Every message was recorded with its port, code, header and body.
  Received de;
  ASSERT_TRUE(sim.WaitForMessage(Port::kLive, "DE", 2s, &de));
  EXPECT_EQ(std::string(de.header.begin(), de.header.end()), "99");
  auto all = sim.Messages();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].code, "FA");
  EXPECT_EQ(all[0].header.size(), 40u);
  // The security number sits in the last two of the 40 header bytes, low byte first: 4711 is
  // 0x1267, so byte 38 is 0x67 and byte 39 is 0x12.
  EXPECT_EQ(all[0].header[38] | (all[0].header[39] << 8), 4711);
  EXPECT_EQ(all[1].code, "DA");
}

TEST(RecorderSim, LoginVerdicts) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    int security;
    const char* verdict;
  };
  // The compared part of the password is "twenty-chars-passw". Replacing the final "d!" by "XX"
  // therefore still logs in, while "twenty-chars-pass" is one character short of it and fails.
  const Case cases[] = {
      {"right password and number", "admin", "twenty-chars-passwd!", 4711, "OK"},
      {"only the first 18 characters count", "admin", "twenty-chars-passwXX", 4711, "OK"},
      {"wrong security number", "admin", "twenty-chars-passwd!", quorvel::kDefaultSecurity, "NO"},
      {"wrong password", "admin", "twenty-chars-pass", 4711, "NO"},
      {"unknown user", "nobody", "guest", quorvel::kDefaultSecurity, "NO"},
      {"second account", "guest", "guest", quorvel::kDefaultSecurity, "OO"},
  };
  Options o = TwoAccounts();
  // Makes the login reply arrive as FZ instead of the FA seen in the exchange above; the verdict
  // is still its first two header bytes.
  o.z_answers = true;
  RecorderSim sim(o);
  ASSERT_TRUE(sim.Start());
  for (const Case& k : cases) {
    // A new connection per case keeps one login's outcome from affecting the next.
    Client c(sim.port(Port::kLive));
    std::vector<Reply> replies;
    ASSERT_GT(Login(c, k.user, k.password, k.security), 0) << k.name;
    c.Read(1, &replies);
    ASSERT_EQ(replies.size(), 1u) << k.name;
    EXPECT_EQ(replies[0].index, quorvel::kReplyFZ) << k.name;
    EXPECT_EQ(std::string(replies[0].header.begin(), replies[0].header.begin() + 2), k.verdict) << k.name;
  }
}

// The pushed stream reaches every live connection whole and in order, with
// a key frame every gop frames, and a send time per frame.
TEST(RecorderSim, PushedLiveStreamReachesEveryLiveConnection) {
  LiveStream stream;
  stream.width = 64;
  stream.height = 48;
  stream.frames = 5;
  // One frame per millisecond keeps the five-frame push short.
  stream.fps = 1000;
  stream.gop = 2;
  std::vector<std::vector<BYTE>> pictures = LiveStreamPictures(stream);
  if (pictures.empty()) GTEST_SKIP() << "no H.264 encoder";
  ASSERT_EQ(pictures.size(), 5u);
  RecorderSim sim;
  ASSERT_TRUE(sim.Start());
  Client a(sim.port(Port::kLive)), b(sim.port(Port::kLive));
  // A client's connect can succeed before the simulator has accepted it, and a push started then
  // could miss that connection. Neither client logs in: the push does not require it.
  ASSERT_TRUE(sim.WaitForAccepted(Port::kLive, 2, 5s));
  std::vector<std::int64_t> sent = PushLiveStream(sim, LiveStreamFrames(stream, pictures), stream.fps);
  ASSERT_EQ(sent.size(), 5u);
  // Equal neighbouring times pass too; the check is that time does not run backwards.
  EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
  for (Client* c : {&a, &b}) {
    std::vector<Reply> replies;
    ASSERT_EQ(c->Read(5, &replies), quorvel::SplitResult::kContinue);
    ASSERT_EQ(replies.size(), 5u);
    for (std::size_t i = 0; i < replies.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(replies[i].index, quorvel::kReplyIR);
      quorvel::PictureHeader h = quorvel::ReadPictureHeader(replies[i].header.data());
      EXPECT_EQ(h.camera, 0);
      EXPECT_EQ(h.codec, 10);
      // With a gop of 2, frames 0, 2 and 4 are key frames and 1 and 3 are not.
      EXPECT_EQ(h.frame_kind, i % 2 == 0 ? 'I' : 'P');
      EXPECT_EQ(h.width, 64);
      EXPECT_EQ(h.height, 48);
      EXPECT_EQ(replies[i].body, pictures[i]);
    }
  }
}

TEST(RecorderSim, RepliesWrittenOneByteAtATimeAreStillSplitWhole) {
  Options o = TwoAccounts();
  o.faults.chunk = 1;
  o.faults.delay_ms = 1;
  RecorderSim sim(o);
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kLive));
  std::vector<Reply> replies;
  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDA, {}), 0);
  ASSERT_EQ(c.Read(1, &replies), quorvel::SplitResult::kContinue);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(std::string(replies[0].body.begin(), replies[0].body.end()), "1101");
  // More than one read proves that the reply really arrived in pieces; without this check the test
  // could pass with the chunk option having no effect.
  EXPECT_GT(c.reads(), 1);
}

TEST(RecorderSim, InjectedFaultsReachTheClientSplitter) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    quorvel::SplitResult result;
    int body_length;  // of the one reply handed out, when the result is continue
  };
  const Case cases[] = {
      {"unknown code", UnknownCodeFrame(), quorvel::SplitResult::kStop, 0},
      {"oversize length", OversizeLengthFrame(), quorvel::SplitResult::kStop, 0},
      {"non-digit length", NonDigitLengthFrame(), quorvel::SplitResult::kContinue, -1},
  };
  RecorderSim sim(TwoAccounts());
  ASSERT_TRUE(sim.Start());
  // The simulator outlives the cases and keeps their messages, so each wait must ask for one more
  // DE than the last. A fixed count of 1 would be met at once by the first case's request.
  int connected = 0;
  for (const Case& k : cases) {
    Client c(sim.port(Port::kLive));
    // Once its request is recorded, the sim serves this connection.
    ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDE, {{"01", 2}}), 0);
    ASSERT_TRUE(sim.WaitForMessages(Port::kLive, "DE", ++connected, 2s)) << k.name;
    sim.SendRaw(Port::kLive, k.bytes);
    std::vector<Reply> replies;
    EXPECT_EQ(c.Read(1, &replies), k.result) << k.name;
    // When the splitter stops, no reply is expected. A non-digit length does not stop it: one
    // reply is handed out, with -1 as its body length.
    if (k.result == quorvel::SplitResult::kContinue) {
      ASSERT_EQ(replies.size(), 1u) << k.name;
      EXPECT_EQ(replies[0].body_length, k.body_length) << k.name;
    }
  }
}

TEST(RecorderSim, ClosesAfterTheChosenNumberOfMessages) {
  Options o = TwoAccounts();
  o.faults.close_after = 2;
  RecorderSim sim(o);
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kTools));
  // Two requests the tools port does not answer ("DF" relay set, "BT" shutdown).
  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDF, {{"0101", 4}}), 0);
  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestBT, {{"03", 2}}), 0);
  std::vector<Reply> replies;
  // No reply is due, so this read ends when the simulator closes the connection after the second
  // message.
  c.Read(1, &replies);
  EXPECT_TRUE(c.closed());
  EXPECT_TRUE(replies.empty());
  ASSERT_TRUE(sim.WaitForMessage(Port::kTools, "BT", 2s));
  // The failing side of the wait: a code that was not sent must time out. The limit is short
  // because it is waited out in full.
  EXPECT_FALSE(sim.WaitForMessage(Port::kTools, "XX", 10ms));
}

TEST(RecorderSim, RegistrationServerAnswersQueriesAfterAReport) {
  RecorderSim sim;
  ASSERT_TRUE(sim.Start());
  const quorvel::RegisterRecord record = {'f', 'r', 'o', 'n', 't', 0, 0, 0, 0, 0};
  // Sends one query on a connection of its own and returns the result code with the address text.
  auto ask = [&] {
    Client c(sim.port(Port::kRegister));
    auto q = quorvel::BuildRegisterQuery(record, 0);
    quorvel::SendRaw(&c, q.data(), static_cast<int>(q.size()));
    std::vector<BYTE> answer;
    BYTE buffer[256];
    // TCP may deliver the answer in several parts, so the loop goes on until the protocol code
    // finds it complete, or until the connection closes or fails.
    while (quorvel::RegisterAnswerIncomplete(answer.data(), static_cast<int>(answer.size()))) {
      ssize_t n = ::recv(c.fd(), buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.insert(answer.end(), buffer, buffer + n);
    }
    char address[quorvel::kRegisterAddressSize];
    int r = quorvel::ReadRegisterAnswer(answer.data(), static_cast<int>(answer.size()), address);
    return std::make_pair(r, std::string(address));
  };
  EXPECT_EQ(ask().first, quorvel::kRegisterNotRegistered);

  {
    Client reporter(sim.port(Port::kRegister));
    // The third field is the day of the week, so this is 6 May 2024, 07:08:09.
    SYSTEMTIME t = {2024, 5, 0, 6, 7, 8, 9, 0};
    const quorvel::Ipv4Address addresses[] = {{10, 1, 2, 3}, {192, 168, 0, 9}};
    auto report = quorvel::BuildRegisterReport(record, 1, t, addresses, "front");
    quorvel::SendRaw(&reporter, report.data(), static_cast<int>(report.size()));
    // The report must be recorded before the next query, which travels on another connection and
    // could otherwise overtake it.
    ASSERT_TRUE(sim.WaitForMessage(Port::kRegister, "RB", 2s));
  }
  auto [count, address] = ask();
  EXPECT_EQ(count, 8);
  EXPECT_EQ(address, "10.1.2.3");
}

}  // namespace
}  // namespace recorder_sim
