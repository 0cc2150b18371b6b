// The program's options, parsed as the program parses them and served by
// a simulator over real loopback sockets: the bytes each option makes the
// simulator send.
#include "tools/recorder-sim/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "netclient/notify/notify_records.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/status_reply.h"
#include "netclient/protocol/text_picture_header.h"
#include "tools/recorder-sim/loopback_address.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/test_client.h"

namespace recorder_sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Puts a program name in front, because parsing skips the first argument. The parser writes its
// message through the pointer without a null check, so a caller who does not want the text gets a
// throwaway string.
ParseResult Parse(std::vector<const char*> args, CommandLine* line, std::string* error = nullptr) {
  std::string ignored;
  args.insert(args.begin(), "recorder-sim");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), line, error ? error : &ignored);
}

// Logs in with the default account and reads one reply more than the list already holds. Read
// takes the total wanted, not the number to add, and the login reply stays in the list as the
// first entry.
bool LogIn(Client& c, std::vector<Reply>* replies) {
  if (Login(c, "admin", "admin", quorvel::kDefaultSecurity) <= 0) return false;
  c.Read(replies->size() + 1, replies);
  return !replies->empty() && replies->back().index == quorvel::kReplyFA;
}

// Bit n of the mask asks for camera n, so 0b1010 means cameras 1 and 3.
int SendIrRequest(Client& c, DWORD mask) {
  quorvel::IrRequest r;
  r.request_id = 7;
  r.camera_mask = mask;
  auto body = quorvel::BuildIrRequestBody(r);
  return quorvel::SendRequest(&c, quorvel::kRequestIR, {{body.data(), static_cast<int>(body.size())}});
}

TEST(RecorderSimCommandLine, ValuesAndTheirLimits) {
  struct Case {
    std::vector<const char*> args;
    ParseResult result;
  };
  const Case cases[] = {
      {{"--help"}, ParseResult::kHelp},
      {{"--live-cameras", "4", "--live-loop", "--live-fps", "10"}, ParseResult::kRun},
      {{"--live-cameras", "17", "--live-loop"}, ParseResult::kError},  // more than the 16 reported
      {{"--live-cameras", "17", "--cameras", "32", "--live-h264", "64x48"}, ParseResult::kRun},
      {{"--live-cameras", "2"}, ParseResult::kError},  // nothing would send the streams
      {{"--live-cameras", "0", "--live-loop"}, ParseResult::kError},
      {{"--live-loop", "--cameras", "0"}, ParseResult::kError},
      {{"--board-type", "15"}, ParseResult::kRun},
      {{"--board-type", "16"}, ParseResult::kError},
      {{"--events", "0"}, ParseResult::kError},
      {{"--notify-port", "65536"}, ParseResult::kError},
      {{"--notify-port"}, ParseResult::kError},
      {{"--sound-tone", "--live-loop"}, ParseResult::kRun},
      {{"--live-h264", "65x48"}, ParseResult::kError},
      {{"--live-answer", "--live-cameras", "2"}, ParseResult::kRun},
      {{"--live-answer"}, ParseResult::kError},  // no camera to answer for
      {{"--live-answer", "--live-cameras", "2", "--live-loop"}, ParseResult::kError},
      {{"--live-answer", "--live-cameras", "2", "--live-h264", "64x48"}, ParseResult::kError},  // no live size
      {{"--live-answer", "--live-cameras", "2", "--live-jpeg"}, ParseResult::kRun},
      {{"--live-jpeg", "--live-cameras", "2", "--live-loop"}, ParseResult::kError},
      {{"--bogus", "1"}, ParseResult::kError},
  };
  for (const Case& c : cases) {
    // A new line for every case, since parsing adds to what is already there and flags from one
    // case would carry over to the next.
    CommandLine line;
    EXPECT_EQ(Parse(c.args, &line), c.result) << c.args.front() << " " << c.args.size();
  }
  CommandLine line;
  ASSERT_EQ(Parse({"--live-cameras", "4", "--live-loop", "--live-fps", "10", "--events", "3", "--notify-port", "4005",
                   "--sound-tone", "--board-type", "7", "--titles", "Gate;North||Yard", "--user", "op"},
                  &line),
            ParseResult::kRun);
  EXPECT_EQ(line.live_cameras, 4);
  EXPECT_TRUE(line.live_loop);
  // The streams are sent by the loop here; only --live-h264 turns push on.
  EXPECT_FALSE(line.push);
  EXPECT_EQ(line.stream.fps, 10);
  EXPECT_EQ(line.options.unasked.event_interval_ms, 3000);
  EXPECT_EQ(line.options.unasked.notify_port, 4005);
  EXPECT_TRUE(line.options.unasked.sound_tone);
  EXPECT_EQ(line.options.board_type, 7);
  // The doubled bar leaves an empty title in the middle, so "Yard" belongs to camera 2, and the
  // semicolon stays inside its title.
  EXPECT_EQ(line.options.titles, (std::vector<std::string>{"Gate;North", "", "Yard"}));
  ASSERT_EQ(line.options.accounts.size(), 1u);
  // Only the user was given, so the password is still the default one.
  EXPECT_EQ(line.options.accounts[0].user, "op");
  EXPECT_EQ(line.options.accounts[0].password, "admin");

  // The usage text names every option.
  char text[8192] = {};
  // The stream may write one byte less than the zeroed array holds, which leaves a terminator for
  // the search below. The text is in the array for certain only after fclose has flushed it.
  std::FILE* f = fmemopen(text, sizeof text - 1, "w");
  PrintUsage(f);
  std::fclose(f);
  for (const char* option : {"--user", "--password", "--security", "--cameras", "--version", "--split", "--port-base",
                             "--board-type", "--titles", "--live-h264", "--live-cameras", "--live-loop",
                             "--live-answer", "--live-jpeg", "--live-frames", "--live-fps", "--live-gop", "--events", "--notify-port", "--sound-tone",
                             "--help"})
    EXPECT_NE(std::string(text).find(option), std::string::npos) << option;
}

// Each camera's pictures carry a hue of their own and its number + 1 in
// six binary blocks at the top left.
TEST(RecorderSimCommandLine, CameraMarksTellTheCamerasApart) {
  constexpr int kW = 96, kH = 64;
  std::set<std::pair<BYTE, BYTE>> hues;
  for (int camera = 0; camera < 32; ++camera) {
    std::vector<BYTE> yuv = PatternYuv(kW, kH, 3, camera);
    // The picture is a full luma plane of 96 * 64 = 6144 bytes followed by two chroma planes of 48
    // * 32 = 1536 bytes each.
    const std::size_t luma = kW * kH, chroma = (kW / 2) * (kH / 2);
    // Takes one sample from the middle row of each chroma plane, away from the marks in the top
    // rows. The pair stands for the camera's hue, and the set drops a pair that comes twice.
    hues.insert({yuv[luma + chroma / 2], yuv[luma + chroma + chroma / 2]});
    // The smaller of 96 / 12 = 8 and 64 / 4 = 16, so the blocks are 8 pixels square here. This
    // must follow the same rule as the pattern generator, or the samples below miss the blocks.
    const int block = std::min(kW / 12, kH / 4);
    int number = 0;
    for (int b = 0; b < 6; ++b) {
      // The middle of block b: row 4, and columns 4, 12, 20 and so on.
      BYTE centre = yuv[static_cast<std::size_t>(block / 2) * kW + b * block + block / 2];
      ASSERT_TRUE(centre == 235 || centre == 16) << camera << " " << b;
      // Builds the number from the highest bit down, 235 as a one and 16 as a zero. Camera 4 shows
      // 000101, which is 5; camera 31 shows 100000, the only one to need the sixth block.
      number = number * 2 + (centre == 235);
    }
    EXPECT_EQ(number, camera + 1);
  }
  // All 32 pairs have to be different, otherwise two cameras would share a hue.
  EXPECT_EQ(hues.size(), 32u);
  // Unmarked, the pattern is what it always was.
  EXPECT_EQ(PatternYuv(kW, kH, 3), PatternYuv(kW, kH, 3, -1));
  EXPECT_NE(PatternYuv(kW, kH, 3, 0), PatternYuv(kW, kH, 3, 1));
}

// --live-cameras 4 --live-loop --live-fps 10: a client asking for cameras
// 1 and 3 gets only theirs, about 10 a second each, the right camera in
// each header, and keeps getting them past the end of the encoded loop; a
// client that did not log in gets nothing, one that names no camera gets
// all four.
TEST(RecorderSimCommandLine, LiveLoopStreamsTheCamerasAskedFor) {
  CommandLine line;
  ASSERT_EQ(Parse({"--live-cameras", "4", "--live-loop", "--live-fps", "10", "--live-h264", "64x48", "--live-frames",
                   "4", "--live-gop", "2"},
                  &line),
            ParseResult::kRun);
  // Encoded here from the parsed stream settings so that the test can compare the received bytes
  // with these very frames. An empty result means the machine has no encoder, and the test is
  // skipped rather than failed.
  auto frames = LiveCameraFrames(line.stream, line.live_cameras);
  if (frames.empty()) GTEST_SKIP() << "no H.264 encoder";
  ASSERT_EQ(frames.size(), 4u);
  RecorderSim sim(line.options);
  ASSERT_TRUE(sim.Start());
  sim.SetLiveLoop({frames, line.stream.fps});

  // Three connections with different rights to the loop: one never logs in, one logs in and names
  // no camera, one asks for two cameras.
  Client stranger(sim.port(Port::kLive));
  Client all(sim.port(Port::kLive));
  Client some(sim.port(Port::kLive));
  ASSERT_GT(SendIrRequest(some, 0b1010), 0);  // before the login: no frame of another camera slips in
  std::vector<Reply> replies, everything;
  ASSERT_TRUE(LogIn(some, &replies));
  ASSERT_TRUE(LogIn(all, &everything));
  // Drops the login reply, so that the loop over the replies below meets pictures only.
  replies.clear();

  const auto start = Clock::now();
  // At 10 frames a second the 4 encoded frames last 0.4 s, so 1.5 s covers the loop more than
  // three times.
  while (Clock::now() - start < 1500ms) {
    std::size_t before = replies.size();
    some.Read(before + 1, &replies);
    ASSERT_GT(replies.size(), before) << "the loop stopped";
  }
  // Measured again because the last read can end after the 1.5 s, and the rate has to be taken
  // over the real time.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::map<int, std::size_t> seen;
  std::map<int, std::int64_t> lastStamp;
  for (const Reply& r : replies) {
    ASSERT_EQ(r.index, quorvel::kReplyIR);
    quorvel::PictureHeader h = quorvel::ReadPictureHeader(r.header.data());
    ASSERT_TRUE(h.camera == 1 || h.camera == 3) << int(h.camera);
    EXPECT_EQ(h.codec, 10);
    EXPECT_EQ(h.width, 64);
    // The camera's frames in order, from its first, looping; each stamped
    // when sent, to the millisecond, later than the one before.
    std::size_t k = seen[h.camera]++;
    // The count of earlier pictures of this camera picks the frame: the fifth picture has k = 4
    // and must be frame 0 again.
    std::vector<BYTE> expected = frames[h.camera][k % 4];
    // An encoded frame has two bytes in front of its picture header, which is why the header is
    // read from offset 2 and the body starts after the header behind them.
    quorvel::PictureHeader unstamped = quorvel::ReadPictureHeader(expected.data() + 2);
    EXPECT_EQ(r.body, std::vector<BYTE>(expected.begin() + 2 + quorvel::kPictureHeaderShort, expected.end()))
        << int(h.camera) << " " << k;
    EXPECT_EQ(h.frame_kind, unstamped.frame_kind);
    EXPECT_EQ(h.image_length, unstamped.image_length);
    EXPECT_GE(h.year, 2024);
    const auto day = std::chrono::sys_days{std::chrono::year{h.year} / h.month / h.day};
    // Milliseconds since 1970, made from the date and the time of day: 01:02:03.004 adds 3,723,004
    // to the day's start. The 60LL keeps the calculation in 64 bits.
    const std::int64_t stamp = std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count() +
                               ((h.hour * 60LL + h.minute) * 60 + h.second) * 1000 + h.millisecond;
    // A camera's first picture has none before it to compare with. The stamps are kept per camera
    // because two cameras may be sent in the same millisecond.
    if (lastStamp.count(h.camera)) EXPECT_GT(stamp, lastStamp[h.camera]) << k;
    lastStamp[h.camera] = stamp;
  }
  for (int camera : {1, 3}) {
    SCOPED_TRACE(camera);
    EXPECT_GT(seen[camera], 4u);  // past the end of the loop
    const double rate = static_cast<double>(seen[camera]) / seconds;
    // The limits are half and twice the 10 frames asked for, wide enough for a busy machine yet
    // narrow enough to notice a loop that ignores --live-fps.
    EXPECT_GT(rate, 5.0);
    EXPECT_LT(rate, 20.0);
  }

  // Eight more pictures are two rounds of the four cameras, so each of them should appear even if
  // the reading begins in the middle of a round.
  all.Read(everything.size() + 8, &everything);
  std::set<int> cameras;
  // Entry 0 is the login reply, which has no picture header.
  for (std::size_t i = 1; i < everything.size(); ++i)
    cameras.insert(quorvel::ReadPictureHeader(everything[i].header.data()).camera);
  EXPECT_EQ(cameras, (std::set<int>{0, 1, 2, 3}));

  BYTE byte;
  // Without waiting, an open connection with nothing to read gives -1. A connection that had been
  // closed would give 0 and fail the test as well.
  EXPECT_LT(::recv(stranger.fd(), &byte, 1, MSG_DONTWAIT), 0);
}

// --live-answer: every next-picture request gets one picture of the camera
// it names, in the camera's order and past the end of its stream, in the
// form asked for; nothing comes unasked.
TEST(RecorderSimCommandLine, LiveAnswerSendsOnePicturePerRequest) {
  CommandLine line;
  // A stream of 3 frames with a key frame every 3 has one key frame and two that depend on it, so
  // the order of the answers matters and frame_kind can show it.
  ASSERT_EQ(Parse({"--live-answer", "--live-cameras", "2", "--live-h264", "352x240", "--live-frames", "3",
                   "--live-gop", "3"},
                  &line),
            ParseResult::kRun);
  // Fills options.pictures, from which the simulator answers, so it has to run before the
  // simulator is made from these options.
  if (!EncodeAnswers(&line)) GTEST_SKIP() << "no H.264 encoder";
  const auto scripts = line.options.pictures;
  ASSERT_EQ(scripts.size(), 2u);
  RecorderSim sim(line.options);
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kLive));
  std::vector<Reply> replies;
  ASSERT_TRUE(LogIn(c, &replies));
  // Seven requests take the two cameras in turn. Camera 0 is asked at k = 0, 2, 4 and 6 and must
  // send frames 0, 1, 2 and 0, so the last request is the one that passes the end of a stream.
  for (int k = 0; k < 7; ++k) {
    const int camera = k % 2;
    // Request 3 alone uses the short form. Camera 1 still moves on from frame 0 to 1 and then to
    // 2, so both forms share one position per camera.
    const bool longForm = k != 3;
    // Two digits and the terminator, of which only the digits are sent.
    char number[3];
    std::snprintf(number, sizeof number, "%02d", camera);
    ASSERT_GT(quorvel::SendRequest(&c, longForm ? quorvel::kRequestDG : quorvel::kRequestDB,
                                   {{number, 2}, {"11", 2}}),
              0);
    ASSERT_EQ(c.Read(replies.size() + 1, &replies), quorvel::SplitResult::kContinue);
    // The login reply and k + 1 answers. One more would mean that a request was answered twice.
    ASSERT_EQ(replies.size(), static_cast<std::size_t>(k + 2)) << "no answer to request " << k;
    const Reply& r = replies.back();
    EXPECT_EQ(r.index, longForm ? quorvel::kReplyDG : quorvel::kReplyDB);
    const quorvel::TextPictureHeader h = quorvel::ReadTextPictureHeader(r.header.data());
    EXPECT_EQ(h.camera, camera);
    EXPECT_EQ(h.codec, 10);
    EXPECT_EQ(h.resolution, '7');  // 352 x 240
    // Each camera is asked every second time, so k / 2 counts its own requests: k = 5 is the third
    // one of camera 1 and gives frame 2.
    const ScriptFrame& expected = scripts.at(camera)[static_cast<std::size_t>(k / 2 % 3)];
    EXPECT_EQ(h.frame_kind, expected.kind) << k;
    EXPECT_EQ(r.body, expected.body) << k;
  }
  BYTE byte;
  EXPECT_LT(::recv(c.fd(), &byte, 1, MSG_DONTWAIT), 0) << "a picture came unasked";
}

// --board-type and --titles reach the status and title answers.
TEST(RecorderSimCommandLine, BoardTypeAndTitlesAreAnswered) {
  CommandLine line;
  // Two titles for three cameras, so that the third shows the default caption.
  ASSERT_EQ(Parse({"--board-type", "11", "--cameras", "3", "--titles", "Gate;North|Yard"}, &line), ParseResult::kRun);
  RecorderSim sim(line.options);
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kLive));
  std::vector<Reply> replies;
  ASSERT_TRUE(LogIn(c, &replies));
  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDA, {}), 0);
  ASSERT_GT(quorvel::SendRequest(&c, quorvel::kRequestDE, {{"99", 2}}), 0);
  // Three replies in the order of the requests: login, status and titles. The indexes below rely
  // on that order.
  c.Read(3, &replies);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(quorvel::ReadStatusHeader(replies[1].header.data()).board_type, 11);
  std::vector<std::string> titles;
  quorvel::SplitFields(replies[2].body.data(), replies[2].body_length, '|', &titles);
  // Each field begins with the camera's two-digit number counted from 0, while the default caption
  // counts from 1: camera 02 is "Camera 3".
  EXPECT_EQ(titles, (std::vector<std::string>{"00Gate;North", "01Yard", "02Camera 3"}));
}

// --events: datagrams with event codes 50, 51, 52 in turn, cameras in
// turn, each camera's bit as its mask, dated now.
TEST(RecorderSimCommandLine, EventsReachTheNotifyPort) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  // Port 0 lets the system choose a free port, and getsockname tells which one it was. The socket
  // is bound before the simulator starts, because a datagram sent to an unbound port is lost.
  sockaddr_in a = LoopbackAddress(0);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  // With this limit a simulator that sends nothing makes recv fail after 5 seconds instead of
  // blocking the test for good.
  timeval five{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &five, sizeof five);
  // Kept in a variable of its own because the argument list holds only a pointer to its characters
  // until Parse returns.
  const std::string port = std::to_string(ntohs(a.sin_port));

  CommandLine line;
  ASSERT_EQ(Parse({"--events", "1", "--notify-port", port.c_str(), "--cameras", "2"}, &line), ParseResult::kRun);
  line.options.unasked.event_interval_ms = 50;  // the option counts whole seconds; the test need not wait them
  RecorderSim sim(line.options);
  ASSERT_TRUE(sim.Start());
  std::vector<quorvel::NotifyRecord> records;
  while (records.size() < 4) {
    std::uint8_t datagram[512];
    ssize_t n = ::recv(fd, datagram, sizeof datagram, 0);
    ASSERT_GT(n, 0) << "no datagram";
    // The parser calls back for each record and returns their number; every datagram must carry
    // exactly one.
    EXPECT_EQ(quorvel::ParseNotifyDatagram(datagram, static_cast<std::size_t>(n),
                                           [&](const quorvel::NotifyRecord& r) { records.push_back(r); }),
              1);
  }
  ::close(fd);
  // Codes repeat after three and cameras after two, so the fourth datagram has code 50 again but
  // camera 1. This shows that the two run independently.
  const int codes[] = {50, 51, 52, 50};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].kind, 11);
    EXPECT_EQ(records[i].event_type, codes[i]);
    EXPECT_EQ(records[i].camera, i % 2);
    // The mask has the camera's own bit: 1 for camera 0 and 2 for camera 1.
    EXPECT_EQ(records[i].value1, 1 << (i % 2));
    EXPECT_EQ(records[i].value2, 1);
    EXPECT_TRUE(records[i].has_time);
    EXPECT_GE(records[i].year, 2024);
    EXPECT_TRUE(records[i].name.empty());
  }
}

// --sound-tone: after the confirmation, packets of 100 ms of 16-bit PCM.
TEST(RecorderSimCommandLine, SoundToneFollowsTheConfirmation) {
  CommandLine line;
  ASSERT_EQ(Parse({"--sound-tone"}, &line), ParseResult::kRun);
  RecorderSim sim(line.options);
  ASSERT_TRUE(sim.Start());
  Client c(sim.port(Port::kSound));
  std::vector<BYTE> bytes;
  // 800 samples at 8,000 Hz are 100 ms. The test expects this same packet three times over, so the
  // tone has to be at the same point of its wave every 800 samples.
  const std::vector<BYTE> packet = PcmSoundPacket(0, TonePcm(800));
  const std::size_t want = SoundConfirmation().size() + 3 * packet.size();
  while (bytes.size() < want) {
    BYTE buffer[4096];
    // TCP may deliver the bytes in pieces of any size, so they are collected. The tone does not
    // end, so each read is limited to what is still wanted and the result has exactly the length
    // compared below.
    ssize_t n = ::recv(c.fd(), buffer, std::min(sizeof buffer, want - bytes.size()), 0);
    ASSERT_GT(n, 0) << "the tone stopped";
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  std::vector<BYTE> expected = SoundConfirmation();
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), packet.begin(), packet.end());
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(packet[1], 0);                       // kind 0: PCM
  // The length field has its low byte first: 1600 is 0x0640, stored as 40 06.
  EXPECT_EQ(packet[8] | (packet[9] << 8), 1600);  // 800 samples of 16 bits
}

}  // namespace
}  // namespace recorder_sim
