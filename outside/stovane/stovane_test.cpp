// The recorder file system stand-in: real H.264 and MPEG-4 frames from the
// simulator's encoders written to .mp4 and read back through libavformat.
#include "outside/stovane/stovane.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/stovane/read_back_test_support.h"
#include "platform/base/clock.h"
#include "platform/files/host_path.h"
#include "platform/testing/child_process.h"
#include "tools/recorder-sim/media_encode.h"

namespace {

namespace fs = std::filesystem;
using stovane::testing::Read;
using stovane::testing::ReadBack;

constexpr int kWidth = 176, kHeight = 144;

fs::path Host(const char* windowsPath) {
  fs::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host));
  return host;
}

tagSAVEPARAM Param(int codec, const std::vector<BYTE>& frame, bool key, int index) {
  tagSAVEPARAM p{};
  p.wKind = kSaveParamKind;
  p.byCodec = static_cast<BYTE>(codec);
  p.time = SYSTEMTIME{2024, 1, 2, 2, 3, 4, 5, 0};
  p.time.wMilliseconds = static_cast<WORD>(index * 40 % 1000);
  p.time.wSecond = static_cast<WORD>(5 + index * 40 / 1000);
  p.byResolution = 19;
  p.byKeyFrame = key ? 1 : 0;
  p.dwFrameLength = static_cast<DWORD>(frame.size());
  return p;
}

// Frames 0, gop, 2 gop ... are key frames.
int Record(CAVISaveDB& db, int codec, const std::vector<std::vector<BYTE>>& frames, int gop, int from = 0) {
  int ok = 0;
  for (int i = from; i < static_cast<int>(frames.size()); ++i) {
    const tagSAVEPARAM p = Param(codec, frames[i], i % gop == 0, i);
    ok += db.SaveImage(&p, nullptr, frames[i].data(), nullptr, nullptr) ? 1 : 0;
  }
  return ok;
}

class StovaneTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Host("C:\\rec")); }
};

std::vector<std::vector<BYTE>> JpegPictures(int count) {
  std::vector<std::vector<BYTE>> pictures;
  for (int i = 0; i < count; ++i) pictures.push_back(recorder_sim::EncodeJpeg(kWidth, kHeight, i));
  return pictures;
}

// Frames marked key every tenth; JPEG pictures are each a key frame
// whatever their mark says, and none is left out.
TEST_F(StovaneTest, H264Mpeg4AndJpegFramesAreStreamCopiedIntoOneTrack) {
  struct Case {
    const char* name;
    int codec;
    AVCodecID expected;
    std::vector<std::vector<BYTE>> frames;
    int keys;
  } cases[] = {{"C:\\rec\\h264.mp4", 10, AV_CODEC_ID_H264, recorder_sim::EncodeH264(kWidth, kHeight, 30, 10), 3},
               {"C:\\rec\\mpeg4.mp4", 5, AV_CODEC_ID_MPEG4, recorder_sim::EncodeMpeg4(kWidth, kHeight, 30, 10), 3},
               {"C:\\rec\\jpeg.mp4", 9, AV_CODEC_ID_MJPEG, JpegPictures(30), 30}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.frames.size(), 30u);
    CAVISaveDB db;
    ASSERT_TRUE(db.OpenAVIFile(c.name));
    EXPECT_EQ(Record(db, c.codec, c.frames, 10), 30);
    EXPECT_EQ(db.FramesWritten(), 30);
    db.CloseAVIFile();
    const ReadBack r = Read(Host(c.name));
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.streams, 1);
    EXPECT_EQ(r.codec, c.expected);
    EXPECT_EQ(r.width, kWidth);
    EXPECT_EQ(r.height, kHeight);
    EXPECT_EQ(r.packets, 30);
    EXPECT_EQ(r.keyPackets, c.keys);
    ASSERT_EQ(r.pts.size(), 30u);
    EXPECT_EQ(r.pts[0], 0);
    EXPECT_EQ(r.pts[29], 29 * 40);  // the frames' own times
  }
}

// The frame clock. Time records with milliseconds that move on time the
// frames; records of whole seconds (a live picture's time text), or records
// standing still, leave it to the arrival clock, so the file still plays at
// the camera's rate however far into its second the recording began. A kept
// key frame that opens the file stands for the recording's start.
TEST_F(StovaneTest, FramesAreTimedByTheirRecordsOrElseByTheirArrival) {
  constexpr int kFrames = 70;
  const auto frames = recorder_sim::EncodeH264(kWidth, kHeight, kFrames, 10);
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
  struct Case {
    const char* name;
    int arrivalStep;                 // milliseconds between frames handed over
    int (*stamp)(int i);             // the frame's time record, ms after 00:00:05
    bool keptHead;                   // frame 0 is a kept key frame 900 ms older
    std::int64_t (*expected)(int i);
  } cases[] = {
      {"C:\\rec\\stamped.mp4", 10, [](int i) { return i * 40; }, false, [](int i) { return std::int64_t{i} * 40; }},
      {"C:\\rec\\still.mp4", 33, [](int) { return 0; }, false, [](int i) { return std::int64_t{i} * 33; }},
      {"C:\\rec\\seconds.mp4", 33, [](int i) { return i * 33 / 1000 * 1000; }, false,
       [](int i) { return std::int64_t{i} * 33; }},
      {"C:\\rec\\mid-second.mp4", 33, [](int i) { return (600 + i * 33) / 1000 * 1000; }, false,
       [](int i) { return std::int64_t{i} * 33; }},
      {"C:\\rec\\kept.mp4", 33, [](int i) { return i == 0 ? 0 : 900 + (i - 1) * 33; }, true,
       [](int i) { return i == 0 ? std::int64_t{0} : 1 + std::int64_t{i - 1} * 33; }},
  };
  dvr::clock::UseVirtualTime(1'700'000'000'000'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAVISaveDB db;
    ASSERT_TRUE(db.OpenAVIFile(c.name));
    for (int i = 0; i < kFrames; ++i) {
      tagSAVEPARAM p = Param(10, frames[i], i % 10 == 0, 0);
      const int ms = 5000 + c.stamp(i);
      p.time.wSecond = static_cast<WORD>(ms / 1000);
      p.time.wMilliseconds = static_cast<WORD>(ms % 1000);
      if (i == 0 && c.keptHead) p.byKeyFrame = 2;
      EXPECT_TRUE(db.SaveImage(&p, nullptr, frames[i].data(), nullptr, nullptr)) << i;
      dvr::clock::Advance(static_cast<std::uint64_t>(c.arrivalStep));
    }
    db.CloseAVIFile();
    const ReadBack r = Read(Host(c.name));
    ASSERT_EQ(r.pts.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(r.pts[i], c.expected(i)) << i;
  }
  dvr::clock::UseRealTime();
}

TEST_F(StovaneTest, RefusalsLeaveNoHalfWrittenFile) {
  const auto frames = recorder_sim::EncodeH264(kWidth, kHeight, 10, 10);
  // An existing file is never opened, let alone truncated.
  std::ofstream(Host("C:\\rec\\old.mp4")) << "kept";
  CAVISaveDB db;
  EXPECT_FALSE(db.OpenAVIFile("C:\\rec\\old.mp4"));
  EXPECT_EQ(fs::file_size(Host("C:\\rec\\old.mp4")), 4u);

  // Frames before the first key frame are left out; a file that got none is removed.
  ASSERT_TRUE(db.OpenAVIFile("C:\\rec\\empty.mp4"));
  EXPECT_FALSE(db.OpenAVIFile("C:\\rec\\second.mp4"));  // one file at a time
  EXPECT_EQ(Record(db, 10, frames, 10, 1), 9);          // frames 1..9 taken, none written
  EXPECT_EQ(db.FramesWritten(), 0);
  db.CloseAVIFile();
  EXPECT_FALSE(fs::exists(Host("C:\\rec\\empty.mp4")));

  // Codec kinds the file cannot hold, bad records, no data.
  ASSERT_TRUE(db.OpenAVIFile("C:\\rec\\codec.mp4"));
  tagSAVEPARAM p = Param(10, frames[0], true, 0);
  ASSERT_TRUE(db.SaveImage(&p, nullptr, frames[0].data(), nullptr, nullptr));
  for (int kind : {0, 7, 8, 9, 5}) {  // 5 is MPEG-4: unlike the file's H.264
    p.byCodec = static_cast<BYTE>(kind);
    EXPECT_FALSE(db.SaveImage(&p, nullptr, frames[1].data(), nullptr, nullptr)) << kind;
  }
  p.byCodec = 10;
  EXPECT_FALSE(db.SaveImage(&p, nullptr, nullptr, nullptr, nullptr));
  p.wKind = 0;
  EXPECT_FALSE(db.SaveImage(&p, nullptr, frames[1].data(), nullptr, nullptr));
  db.CloseAVIFile();
  const ReadBack r = Read(Host("C:\\rec\\codec.mp4"));
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.packets, 1);
}

TEST_F(StovaneTest, KeyFrameWithoutParameterSetsFailsTheFile) {
  CAVISaveDB db;
  ASSERT_TRUE(db.OpenAVIFile("C:\\rec\\junk.mp4"));
  std::vector<BYTE> junk(100, 0x55);
  tagSAVEPARAM p = Param(10, junk, true, 0);
  EXPECT_FALSE(db.SaveImage(&p, nullptr, junk.data(), nullptr, nullptr));
  db.CloseAVIFile();
  EXPECT_FALSE(fs::exists(Host("C:\\rec\\junk.mp4")));
}

}  // namespace

// Records 25 frames (key frames at 0, 10, 20) and dies without closing.
DVR_TEST_CHILD(RecordAndDie) {
  const auto frames = recorder_sim::EncodeH264(kWidth, kHeight, 25, 10);
  CAVISaveDB db;
  if (!db.OpenAVIFile(args.at(0).c_str())) return 1;
  if (Record(db, 10, frames, 10) != 25) return 2;
  std::raise(SIGKILL);
  return 3;
}

namespace {

TEST_F(StovaneTest, RecordingCutOffByAKilledProcessStaysPlayable) {
  const pid_t child = dvr::testing::SpawnChild("RecordAndDie", {"C:\\rec\\cut.mp4"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChildFor(child, 60), 128 + SIGKILL);
  const ReadBack r = Read(Host("C:\\rec\\cut.mp4"));
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(r.codec, AV_CODEC_ID_H264);
  EXPECT_EQ(r.packets, 20);  // the two whole fragments before the last key frame
}

}  // namespace
