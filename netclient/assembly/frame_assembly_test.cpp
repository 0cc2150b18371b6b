// Frame assembly over loopback: a live or search session against the
// recorder simulator, with real decoders behind the bank.
#include "netclient/assembly/frame_assembly.h"

#include <gtest/gtest.h>

#include <cstring>

#include "netclient/bank/overlay_record.h"
#include "netclient/include/quorvel_callbacks.h"
#include "netclient/protocol/byte_order.h"
#include "netclient/session/live_session.h"
#include "netclient/testing/jpeg_playback.h"
#include "netclient/testing/recording_host.h"
#include "tools/recorder-sim/media_encode.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace quorvel {
namespace {

using recorder_sim::Port;
using testing::Call;
using testing::RecordingHost;

// The tests send unit 0 as the 'I' frame and later units as 'P' frames, so the file has to begin
// with a key frame.
std::vector<std::vector<BYTE>> CifUnits() {
  return recorder_sim::SplitAccessUnits(
      recorder_sim::ReadWholeFile(std::string(QUORVEL_H264_TESTDATA) + "/cif_352x240.h264"));
}

// The stamped time is a fixed one: the picture test below expects it back as 20240517123456. A
// camera must fit in a byte and a side in 16 bits.
PictureHeader Header(BYTE codec, BYTE kind, int width, int height, int camera = 0) {
  PictureHeader h;
  recorder_sim::StampScriptTime(h);
  h.camera = static_cast<BYTE>(camera);
  h.codec = codec;
  h.frame_kind = kind;
  h.picture_flag = 1;
  h.width = static_cast<std::uint16_t>(width);
  h.height = static_cast<std::uint16_t>(height);
  return h;
}

// A simulator, a session of `kind` logged in to it, and frame assembly.
struct Rig {
  // A search session reports its login through the search callback, other kinds through the
  // general one. Waiting for it here lets a test send frames straight away.
  explicit Rig(int kind, recorder_sim::Options options = {}) : sim(std::move(options)) {
    EXPECT_TRUE(sim.Start());
    if (kind == kSessionSearch)
      session = std::make_unique<CSearchSession>(nullptr, &host, &assembly, 0);
    else
      session = std::make_unique<CLiveSession>(nullptr, &host, &assembly, kind, 0);
    session->Open("127.0.0.1", sim.port(Port::kLive), FALSE);
    EXPECT_TRUE(host.WaitForCount(kind == kSessionSearch ? Call::kSearch : Call::kGeneral, QST_LOGIN_ACCEPTED, 1));
  }
  ~Rig() { session->Stop(); }

  // Sends a frame, then a marker picture, and waits until the marker came:
  // everything before it has been handled.
  void SendAndSettle(const std::vector<BYTE>& frame) {
    // Counts the failed decodes of camera 31, which is kept for the marker; a test using that
    // camera for its own frames would upset the count.
    auto markers = [](const std::vector<Call>& calls) {
      std::size_t n = 0;
      for (const Call& c : calls) n += c.code == QST_DECODE_FAILED && c.camera == 31;
      return n;
    };
    // Counted before sending, so that markers left by earlier calls in the same test do not
    // satisfy the wait.
    std::size_t before = markers(host.Calls());
    if (!frame.empty()) sim.SendRaw(Port::kLive, frame);
    sim.SendRaw(Port::kLive, recorder_sim::AssemblyFrame("IR", Header('D', 'I', 352, 240, 31), {1, 2, 3}));
    EXPECT_TRUE(host.WaitFor([&](const std::vector<Call>& calls) { return markers(calls) > before; }));
  }

  // Declaration order matters: assembly takes the addresses of bank and host, and the session
  // those of host and assembly. Members are destroyed in reverse, so the session goes first.
  RecordingHost host;
  CDecoderBank bank;
  CFrameAssembly assembly{&bank, &host, &host};
  recorder_sim::RecorderSim sim;
  std::unique_ptr<CLiveSession> session;
};

TEST(FrameAssemblyLive, PicturesStartAtTheFirstKeyFrame) {
  Rig rig(kSessionLive);
  auto units = CifUnits();
  const std::pair<BYTE, int> stream[] = {{'P', 1}, {'P', 2}, {'I', 0}, {'P', 1}};
  for (auto [kind, unit] : stream)
    rig.sim.SendRaw(Port::kLive, recorder_sim::AssemblyFrame("IR", Header(10, kind, 352, 240), units[static_cast<std::size_t>(unit)]));
  ASSERT_TRUE(rig.host.WaitForCount(Call::kGeneral, QST_PICTURE, 2));
  // The wait above returns at the second picture and would miss a third. Pushing a marker through
  // makes the exact count that follows prove that no extra picture came.
  rig.SendAndSettle({});
  auto pictures = RecordingHost::Only(rig.host.Calls(), Call::kGeneral, QST_PICTURE);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].value2, 1);  // the key frame
  EXPECT_EQ(pictures[1].value2, 0);
  for (const Call& c : pictures) {
    EXPECT_EQ(c.channel, -1);
    EXPECT_EQ(c.camera, 0);
    EXPECT_EQ(c.width, 352);
    EXPECT_EQ(c.height, 240);
    EXPECT_EQ(c.data.size(), 352u * 240 * 3);
    EXPECT_EQ(std::string(c.data2.begin(), c.data2.end()), "20240517123456");
    EXPECT_EQ(c.value1, 10);
  }
}

TEST(FrameAssemblyLive, UndecodableAndOversizeFrames) {
  Rig rig(kSessionLive);
  // Format 7 ("D") has no decoder: 98 for the camera, no picture.
  rig.SendAndSettle(recorder_sim::AssemblyFrame("IR", Header('D', 'I', 352, 240, 2), {1, 2, 3, 4}));
  auto failures = RecordingHost::Only(rig.host.Calls(), Call::kGeneral, QST_DECODE_FAILED);
  ASSERT_GE(failures.size(), 2u);
  EXPECT_EQ(failures[0].camera, 2);
  EXPECT_EQ(failures[0].channel, -1);
  // A 6000 x 6000 header is dropped without a callback.
  std::size_t calls = rig.host.Calls().size();
  // The body is a valid 64 x 48 JPEG, so it is the header's size that gets the frame dropped.
  rig.SendAndSettle(recorder_sim::AssemblyFrame("IR", Header(9, 'I', 6000, 6000, 3), recorder_sim::EncodeJpeg(64, 48, 0)));
  for (std::size_t i = calls; i < rig.host.Calls().size(); ++i) EXPECT_NE(rig.host.Calls()[i].camera, 3);
  // A frame shorter than its image length is reported.
  auto frame = recorder_sim::AssemblyFrame("IR", Header(9, 'I', 64, 48, 4), std::vector<BYTE>(100, 1));
  // The 2 steps over the message tag and the 20 reaches the field inside the header. The body
  // holds 100 bytes while 5,000 are claimed.
  PutU32(frame.data() + 2 + 20, 5000);  // image length beyond the body
  rig.SendAndSettle(frame);
  auto calls4 = rig.host.Calls();
  EXPECT_TRUE(std::any_of(calls4.begin(), calls4.end(), [](const Call& c) { return c.camera == 4 && c.code == QST_DECODE_FAILED; }));
  EXPECT_EQ(RecordingHost::Count(calls4, Call::kGeneral, QST_PICTURE), 0u);
}

TEST(FrameAssemblyLive, OverlayTextIsCopiedTerminated) {
  Rig rig(kSessionLive);
  rig.host.overlay_on = true;
  auto jpeg = recorder_sim::EncodeJpeg(160, 120, 0);
  OverlayRecord r;
  r.on = 1;
  r.colour = 0xFFFFFF;
  r.font_height = 14;
  std::string text = "GATE 7";  // sent without a terminator
  r.text_length = static_cast<std::uint32_t>(text.size());
  std::vector<BYTE> extra(kOverlayRecordLength);
  WriteOverlayRecord(r, extra.data());
  extra.insert(extra.end(), text.begin(), text.end());
  rig.sim.SendRaw(Port::kLive, recorder_sim::AssemblyFrame("DR", Header(9, 'I', 160, 120), jpeg, extra));
  // The same picture without overlay, for comparison.
  rig.sim.SendRaw(Port::kLive, recorder_sim::AssemblyFrame("DR", Header(9, 'I', 160, 120, 1), jpeg));
  ASSERT_TRUE(rig.host.WaitForCount(Call::kGeneral, QST_PICTURE, 2));
  auto pictures = RecordingHost::Only(rig.host.Calls(), Call::kGeneral, QST_PICTURE);
  EXPECT_TRUE(pictures[0].has_overlay);
  EXPECT_EQ(pictures[0].text, text);
  EXPECT_EQ(pictures[0].data3.size(), jpeg.size());  // the image length, not the record
  EXPECT_FALSE(pictures[1].has_overlay);
  // Both pictures come from the same JPEG, so a difference in pixels has to come from the overlay.
  EXPECT_NE(pictures[0].data, pictures[1].data);  // painted once, by the bank
}

TEST(FrameAssemblyPlayback, SearchRequestBytes) {
  SearchRequest r;
  r.start = {2024, 5, 5, 17, 12, 34, 56, 789};
  r.mask1 = 0x00000005;
  r.mask2 = 0x80000000;
  r.count = 1200;
  r.skip = 3;
  r.mode = kPlaybackStored;
  r.speed = 1;
  r.option = 9;
  auto m = BuildSearchRequest(r);
  // Numbers go out low byte first: 2024 is 0x07E8, sent as E8 07, and 900 is 0x0384, sent as 84
  // 03. The last four listed bytes are skip, mode, speed and option. The list covers 38 bytes; the
  // other 12 are zero and compared too.
  const BYTE want[50] = {'S', 'R', 0, 0, 0, 0,                          // zero int
                         0xE8, 7, 5, 0, 0, 0, 17, 0, 12, 0, 34, 0, 56, 0, 0, 0,  // date, day of week and ms 0
                         5, 0, 0, 0, 0, 0, 0, 0x80,                     // masks
                         0x84, 3, 0, 0,                                 // 1,200 sent as 900
                         3, 2, 1, 9};
  EXPECT_EQ(0, std::memcmp(m.data(), want, sizeof want));
  // The cap of 900 belongs to stored playback; a timed request carries its count as given. Offset
  // 30 is the tag (2), the zero int (4), the date (16) and the masks (8).
  r.mode = kPlaybackTimed;
  EXPECT_EQ(GetU32(BuildSearchRequest(r).data() + 30), 1200u);
}

TEST(FrameAssemblyPlayback, StoredPlaybackStoresThenReplays) {
  Rig rig(kSessionSearch, testing::JpegPlayback(1, 5));
  SearchRequest r;
  r.start = {2024, 5, 0, 17, 1, 0, 0, 0};
  r.mask1 = 1u << 5;
  r.count = 1200;
  r.mode = kPlaybackStored;
  r.speed = 1;
  ASSERT_EQ(rig.assembly.RequestSearch(rig.session.get(), rig.session->Receiver()->NetworkVersion(), r), 1);
  recorder_sim::Received sent;
  ASSERT_TRUE(rig.sim.WaitForMessage(Port::kLive, "SR", std::chrono::seconds(10), &sent));
  EXPECT_EQ(ReadSearchRequest(sent.header.data()).count, 900);

  // The count text runs from 001 to 899 and the last frame carries 000 in place of 900, so 000
  // marks the end.
  auto ended = [](const std::vector<Call>& calls) {
    for (const Call& c : calls)
      if (c.code == QST_STORED_FRAME && std::string(c.data2.begin(), c.data2.end()) == "000") return true;
    return false;
  };
  ASSERT_TRUE(rig.host.WaitFor(ended));
  auto calls = rig.host.Calls();
  std::vector<std::string> counts;
  std::size_t pictures = 0;
  for (const Call& c : calls) {
    if (c.kind != Call::kSearch) continue;
    if (c.code == QST_STORED_FRAME) counts.emplace_back(c.data2.begin(), c.data2.end());
    if (c.code == QST_PICTURE) {
      ++pictures;
      EXPECT_EQ(c.channel, 5);
      EXPECT_EQ(c.width, 64);
      // A search picture has its pixels in data2, where the live test above finds the date string;
      // 64 x 48 x 3 is 9,216 bytes.
      EXPECT_EQ(c.data2.size(), 64u * 48 * 3);
    }
  }
  ASSERT_EQ(counts.size(), 900u);
  EXPECT_EQ(counts.front(), "001");
  EXPECT_EQ(counts[898], "899");
  EXPECT_EQ(counts.back(), "000");
  // The calls may be copied the moment 000 is seen, so this also requires the last picture to be
  // reported before that end mark.
  EXPECT_EQ(pictures, 900u);
}

TEST(FrameAssemblyPlayback, StopEndsTheReplayAtOnce) {
  recorder_sim::Options o = testing::JpegPlayback(2);
  o.playback.interval_ms = 900;  // the replay waits between frames
  Rig rig(kSessionSearch, o);
  SearchRequest r;
  r.start = {2024, 5, 0, 17, 1, 0, 0, 0};
  r.count = 20;
  r.mode = kPlaybackStored;
  r.speed = 1;
  ASSERT_EQ(rig.assembly.RequestSearch(rig.session.get(), rig.session->Receiver()->NetworkVersion(), r), 1);
  ASSERT_TRUE(rig.host.WaitForCount(Call::kSearch, QST_PICTURE, 1));
  EXPECT_TRUE(rig.assembly.DecodeThreadRunning());
  // StopPlayback has to return only once the decode thread has ended, as the next line checks
  // without waiting. A replay cut short must still report the 000 end mark, with no callback after
  // it.
  rig.assembly.StopPlayback();
  EXPECT_FALSE(rig.assembly.DecodeThreadRunning());
  auto calls = rig.host.Calls();
  EXPECT_LT(RecordingHost::Count(calls, Call::kSearch, QST_PICTURE), 20u);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().code, QST_STORED_FRAME);
  EXPECT_EQ(std::string(calls.back().data2.begin(), calls.back().data2.end()), "000");
}

TEST(FrameAssemblyPlayback, OlderRecordersGetNoRequest) {
  RecordingHost host;
  CDecoderBank bank;
  CFrameAssembly assembly(&bank, &host);
  struct Sink : ByteSink {
    bool IsValid() const override { return true; }
    // The comma expression adds to the total and then returns the full length, so the caller sees
    // a complete send.
    int SendAll(const BYTE*, int length) override { return sent += length, length; }
    int sent = 0;
  } sink;
  SearchRequest r;
  r.speed = 1;
  // Version 1005 gets a request and 1004 does not: there the result is 0 and not a byte reaches
  // the sink.
  EXPECT_EQ(assembly.RequestSearch(&sink, 1004, r), 0);
  EXPECT_EQ(sink.sent, 0);
  EXPECT_EQ(assembly.RequestSearch(&sink, 1005, r), 1);
  EXPECT_EQ(sink.sent, kSearchRequestLength);
}

}  // namespace
}  // namespace quorvel
