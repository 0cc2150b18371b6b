#include "netclient/bank/decoder_bank.h"

#include <gtest/gtest.h>

#include <cstring>

#include "netclient/bank/overlay_record.h"
#include "outside/yarvik/av_video.h"
#include "platform/testing/guard_page.h"
#include "tools/recorder-sim/media_encode.h"

namespace quorvel {
namespace {

std::vector<std::vector<BYTE>> H264Units(const char* name) {
  return recorder_sim::SplitAccessUnits(recorder_sim::ReadWholeFile(std::string(QUORVEL_H264_TESTDATA) + "/" + name));
}

// Each stream decoded alone: what the bank must hand out for it.
std::vector<std::vector<BYTE>> ReferencePictures(const std::vector<std::vector<BYTE>>& units) {
  avvideo::Decoder d;
  EXPECT_TRUE(d.Open(avvideo::Codec::kH264, 0, 0));
  std::vector<std::vector<BYTE>> pictures;
  for (const auto& u : units) {
    int w = 0, h = 0;
    if (!d.Decode(u.data(), static_cast<int>(u.size()), &w, &h)) continue;
    std::vector<BYTE> bgr(static_cast<std::size_t>(w) * h * 3);
    EXPECT_TRUE(d.WriteBgr(bgr.data(), bgr.size()));
    pictures.push_back(std::move(bgr));
  }
  return pictures;
}

BankFrame Frame(int site, int channel, int codec, int width, int height, const std::vector<BYTE>& data,
                std::vector<BYTE>* out, bool key = true) {
  BankFrame f;
  f.site = site;
  f.channel = channel;
  f.codec = codec;
  f.width = width;
  f.height = height;
  f.key = key;
  f.data = data.data();
  f.length = static_cast<int>(data.size());
  f.growable = out;
  return f;
}

// Counts which decoder, and which Yarvik pool, each open reached.
class CountingFactory : public VideoDecoderFactory {
 public:
  std::unique_ptr<VideoDecoder> Make(DecoderKind kind, int pool) override {
    made.emplace_back(kind, pool);
    return StandardDecoders().Make(kind, pool);
  }
  std::vector<std::pair<DecoderKind, int>> made;
};

TEST(DecoderBank, YarvikPoolFollowsPictureSize) {
  EXPECT_EQ(CDecoderBank::YarvikPool(352, 240), 0);
  EXPECT_EQ(CDecoderBank::YarvikPool(704, 240), 1);
  EXPECT_EQ(CDecoderBank::YarvikPool(704, 480), 2);
  EXPECT_EQ(CDecoderBank::YarvikPool(720, 576), 2);

  CountingFactory factory;
  CDecoderBank bank(&factory);
  auto cif = H264Units("cif_352x240.h264");
  auto d1 = H264Units("d1_704x480.h264");
  std::vector<BYTE> out;
  BankPicture p;
  ASSERT_TRUE(bank.Decode(Frame(0, 3, 10, 352, 240, cif[0], &out), &p));
  EXPECT_EQ(p.width, 352);
  ASSERT_TRUE(bank.Decode(Frame(0, 3, 10, 352, 240, cif[1], &out, false), &p));
  // A change to 704 x 480 on the same channel opens a second decoder (pool C).
  ASSERT_TRUE(bank.Decode(Frame(0, 3, 10, 704, 480, d1[0], &out), &p));
  EXPECT_EQ(p.width, 704);
  EXPECT_EQ(p.height, 480);
  EXPECT_EQ(p.length, 704u * 480 * 3);
  ASSERT_EQ(factory.made.size(), 2u);
  EXPECT_EQ(factory.made[0], std::make_pair(DecoderKind::kYarvik, 0));
  EXPECT_EQ(factory.made[1], std::make_pair(DecoderKind::kYarvik, 2));
  // Back to the first size: pool A's decoder is still open, nothing new.
  ASSERT_TRUE(bank.Decode(Frame(0, 3, 10, 352, 240, cif[0], &out), &p));
  ASSERT_TRUE(bank.Decode(Frame(0, 3, 10, 704, 240, d1[0], &out), &p));
  ASSERT_EQ(factory.made.size(), 3u);
  EXPECT_EQ(factory.made[2], std::make_pair(DecoderKind::kYarvik, 1));
}

TEST(DecoderBank, SameCameraOfTwoSitesDecodesApart) {
  CDecoderBank bank;
  auto a = H264Units("cif_352x240.h264");
  auto b = H264Units("odd_360x200.h264");
  auto want_a = ReferencePictures(a);
  auto want_b = ReferencePictures(b);
  ASSERT_EQ(want_a.size(), a.size());
  ASSERT_EQ(want_b.size(), b.size());
  std::vector<BYTE> out;
  BankPicture p;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    ASSERT_TRUE(bank.Decode(Frame(0, 0, 10, 352, 240, a[i], &out, i == 0), &p)) << i;
    EXPECT_EQ(std::vector<BYTE>(p.data, p.data + p.length), want_a[i]) << "site 0, frame " << i;
    ASSERT_TRUE(bank.Decode(Frame(1, 0, 10, 352, 240, b[i], &out, i == 0), &p)) << i;
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(std::vector<BYTE>(p.data, p.data + p.length), want_b[i]) << "site 1, frame " << i;
  }
}

TEST(DecoderBank, RefusesWhatItCannotDecode) {
  CDecoderBank bank;
  auto cif = H264Units("cif_352x240.h264");
  std::vector<BYTE> out(1000);
  BankPicture p;
  struct Case {
    const char* what;
    int codec, channel, width, height;
    bool key;
  } cases[] = {
      {"no format", -1, 0, 352, 240, true},
      {"format 7 (no decoder)", 7, 0, 352, 240, true},
      {"channel 128", 10, 128, 352, 240, true},
      {"no size", 10, 0, 0, 0, true},
      {"non-key frame before the decoder opened", 10, 1, 352, 240, false},
      {"proprietary V format", 3, 0, 352, 240, true},
      {"proprietary L format", 8, 0, 352, 240, true},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(bank.Decode(Frame(0, c.channel, c.codec, c.width, c.height, cif[0], &out, c.key), &p)) << c.what;
  }
}

TEST(DecoderBank, PictureLargerThanItsBufferGrowsOrFails) {
  CDecoderBank bank;
  auto d1 = H264Units("d1_704x480.h264");
  // The header claims 352 x 240; the stream is 704 x 480.
  std::vector<BYTE> fixed(352 * 240 * 4, 0xEE);
  BankFrame f = Frame(0, 0, 10, 352, 240, d1[0], nullptr);
  f.output = fixed.data();
  f.capacity = fixed.size();
  BankPicture p;
  EXPECT_FALSE(bank.Decode(f, &p));  // never written past the buffer

  std::vector<BYTE> growable(352 * 240 * 4);
  for (int codec : {10, 11}) {
    bool got = false;
    for (std::size_t i = 0; i < d1.size() && !got; ++i)  // CVelbin learns the size from the first frame
      got = bank.Decode(Frame(0, 1, codec, 352, 240, d1[i], &growable, i == 0), &p);
    ASSERT_TRUE(got) << codec;
    EXPECT_EQ(p.width, 704) << codec;
    EXPECT_EQ(p.height, 480) << codec;
    EXPECT_GE(growable.size(), p.length);
  }
}

TEST(DecoderBank, Mpeg4AndJpegDecodeToBottomUpBgr) {
  CDecoderBank bank;
  std::vector<BYTE> out;
  BankPicture p;
  auto mpeg4 = recorder_sim::EncodeMpeg4(320, 240, 3);
  ASSERT_EQ(mpeg4.size(), 3u);
  for (int codec : {5, 6}) {
    for (std::size_t i = 0; i < mpeg4.size(); ++i) {
      ASSERT_TRUE(bank.Decode(Frame(codec, 2, codec, 320, 240, mpeg4[i], &out, i == 0), &p)) << codec;
      EXPECT_EQ(p.width, 320);
      EXPECT_EQ(p.height, 240);  // positive: bottom-up, whatever the code
    }
  }
  // JPEG: bottom-up means the picture's first row is the buffer's last.
  auto jpeg = recorder_sim::EncodeJpeg(64, 48, 0, 100);
  ASSERT_TRUE(bank.Decode(Frame(0, 4, 9, 64, 48, jpeg, &out), &p));
  EXPECT_EQ(p.width, 64);
  EXPECT_EQ(p.height, 48);
  std::vector<BYTE> yuv = recorder_sim::PatternYuv(64, 48, 0);
  const BYTE* top_left = p.data + static_cast<std::size_t>(47) * 64 * 3;  // B G R of pixel (0, 0)
  EXPECT_NEAR(top_left[2], yuv[0], 10);      // R was Y
  EXPECT_NEAR(top_left[0], yuv[0] / 2, 10);  // B was Y / 2
  const BYTE* bottom_left = p.data;
  EXPECT_NEAR(bottom_left[2], yuv[47 * 64], 10);
  std::vector<BYTE> corrupt(jpeg.begin(), jpeg.begin() + 20);
  EXPECT_FALSE(bank.Decode(Frame(0, 4, 9, 64, 48, corrupt, &out), &p));
}

TEST(DecoderBank, OverlayIsPaintedOnceIntoThePicture) {
  auto jpeg = recorder_sim::EncodeJpeg(160, 120, 0);
  std::vector<BYTE> plain, painted;
  BankPicture p;
  CDecoderBank bank;
  ASSERT_TRUE(bank.Decode(Frame(0, 0, 9, 160, 120, jpeg, &plain), &p));
  plain.resize(p.length);

  OverlayRecord r;
  r.on = 1;
  r.colour = 0x0000FF;  // red
  r.x = 4;
  r.y = 4;
  r.font_height = 20;
  BYTE record[kOverlayRecordLength];
  WriteOverlayRecord(r, record);
  BankFrame f = Frame(0, 0, 9, 160, 120, jpeg, &painted);
  f.overlay = true;
  f.overlay_record = record;
  f.overlay_text = "CAM 1";
  ASSERT_TRUE(bank.Decode(f, &p));
  painted.resize(p.length);
  ASSERT_NE(painted, plain);
  // Only the text's corner changed: the bottom half of the picture (the
  // buffer's first rows) is as decoded.
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 160 * 3 * 60, painted.begin()));

  // A font height beyond any picture, as a damaged record may carry, paints
  // as a font of the picture's height would.
  std::vector<BYTE> tallest, huge;
  for (auto [height, out] : {std::pair{120, &tallest}, std::pair{16777226, &huge}}) {
    r.font_height = height;
    WriteOverlayRecord(r, record);
    f.growable = out;
    ASSERT_TRUE(bank.Decode(f, &p));
    out->resize(p.length);
  }
  EXPECT_NE(tallest, plain);
  EXPECT_EQ(huge, tallest);
  r.font_height = 20;

  // A style value of 2000 or more paints nothing.
  r.style = 2000;
  WriteOverlayRecord(r, record);
  std::vector<BYTE> unpainted;
  f.growable = &unpainted;
  ASSERT_TRUE(bank.Decode(f, &p));
  unpainted.resize(p.length);
  EXPECT_EQ(unpainted, plain);
}

// Asked for planes, the H.264 decoder gives its picture unconverted: the
// planes the 24-bit form stands for (the sixteen-bit formula, bottom-up,
// byte for byte), readable until the next frame; a hold keeps one picture
// as it was through every later frame, and after the bank is gone. A
// decoder without planes (JPEG), and a picture the overlay is painted
// into, come as 24-bit BGR all the same.
TEST(DecoderBank, PlanesAreTheDecodedPictureAndAHoldOutlivesTheDecoder) {
  const auto units = H264Units("cif_352x240.h264");
  const auto reference = ReferencePictures(units);
  ASSERT_GE(reference.size(), 3u);
  auto asBgr = [](const picture::Yuv420& planes) {
    const std::size_t row = static_cast<std::size_t>(planes.width) * 3;
    std::vector<BYTE> bgr(row * static_cast<std::size_t>(planes.height));
    picture::ToBgr24(planes, picture::RgbFormula::kSixteenBitFraction, bgr.data() + bgr.size() - row,
                     -static_cast<std::ptrdiff_t>(row));
    return bgr;
  };
  avvideo::PlaneHold first;
  {
    CDecoderBank bank;
    std::vector<BYTE> out;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      BankFrame f = Frame(0, 1, 10, 352, 240, units[i], &out, i == 0);
      f.planes = true;
      BankPicture p;
      ASSERT_TRUE(bank.Decode(f, &p)) << i;
      ASSERT_EQ(p.data, nullptr);
      ASSERT_NE(p.planes.frame, nullptr);
      EXPECT_EQ(p.width, 352);
      EXPECT_EQ(p.height, 240);
      ASSERT_TRUE(asBgr(p.planes.picture) == reference[i]) << "picture " << i;
      if (i == 0) {
        ASSERT_TRUE(first.Take(p.planes));
      }
    }
    EXPECT_TRUE(out.empty());  // no 24-bit form was written

    auto jpeg = recorder_sim::EncodeJpeg(160, 120, 0);
    BankFrame j = Frame(0, 2, 9, 160, 120, jpeg, &out);
    j.planes = true;
    BankPicture p;
    ASSERT_TRUE(bank.Decode(j, &p));
    EXPECT_NE(p.data, nullptr);
    EXPECT_EQ(p.planes.frame, nullptr);

    OverlayRecord r;
    r.on = 1;
    r.font_height = 20;
    BYTE record[kOverlayRecordLength];
    WriteOverlayRecord(r, record);
    BankFrame o = Frame(0, 3, 10, 352, 240, units[0], &out);
    o.planes = true;
    o.overlay = true;
    o.overlay_record = record;
    o.overlay_text = "CAM 2";
    ASSERT_TRUE(bank.Decode(o, &p));
    EXPECT_NE(p.data, nullptr);
    EXPECT_EQ(p.planes.frame, nullptr);
    EXPECT_EQ(p.length, 352u * 240 * 3);
  }
  ASSERT_NE(first.Held().frame, nullptr);
  EXPECT_TRUE(asBgr(first.Held().picture) == reference[0]);
  first.Release();
  EXPECT_EQ(first.Held().frame, nullptr);
}

// Odd picture sizes into buffers of exactly width x height x 3 bytes whose
// end (then start) touches an inaccessible page: a decoder or converter
// that writes past its picture, inside FFmpeg or libjpeg-turbo where the
// sanitizers see nothing, faults here. Both placements give the same bytes.
TEST(DecoderBank, OddSizesFillExactlyTheirBuffer) {
  struct Size {
    int width, height;
  };
  // H.264 pictures are 4:2:0 of even sides; widths off every multiple of 16
  // and 32, down to two rows.
  const Size even[] = {{18, 2}, {50, 2}, {2, 2}, {102, 30}, {170, 98}, {360, 200}};
  // MPEG-4 and JPEG take any size: odd widths, one row, one column.
  const Size any[] = {{35, 17}, {33, 1}, {1, 1}, {17, 2}, {101, 31}, {1, 40}, {361, 201}};
  struct Case {
    int codec;
    Size size;
  };
  std::vector<Case> cases;
  for (Size s : even)
    for (int codec : {10, 11}) cases.push_back({codec, s});
  for (Size s : any)
    for (int codec : {5, 9}) cases.push_back({codec, s});

  OverlayRecord r;
  r.on = 1;
  r.colour = 0x00FF00;
  r.font_height = 12;
  BYTE record[kOverlayRecordLength];
  WriteOverlayRecord(r, record);
  for (const Case& c : cases) {
    const int w = c.size.width, h = c.size.height;
    std::vector<std::vector<BYTE>> frames;
    if (c.codec == 9) frames.push_back(recorder_sim::EncodeJpeg(w, h, 0));
    else if (c.codec == 5) frames = recorder_sim::EncodeMpeg4(w, h, 2);
    else frames = recorder_sim::EncodeH264(w, h, 2);
    ASSERT_FALSE(frames.empty()) << c.codec << " " << w << "x" << h;
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 3;
    std::vector<std::vector<BYTE>> written;
    for (bool front : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "codec " << c.codec << " " << w << "x" << h << (front ? " front" : " end"));
      CDecoderBank bank;
      dvr::testing::GuardedBuffer out = front ? dvr::testing::GuardedBuffer::Front(bytes) : dvr::testing::GuardedBuffer(bytes);
      for (std::size_t i = 0; i < frames.size(); ++i) {
        BankFrame f = Frame(0, 0, c.codec, w, h, frames[i], nullptr, i == 0);
        f.output = out.data();
        f.capacity = out.size();
        f.overlay = i + 1 == frames.size();
        f.overlay_record = record;
        f.overlay_text = "CAM 1";
        BankPicture p;
        ASSERT_TRUE(bank.Decode(f, &p)) << "frame " << i;
        EXPECT_EQ(p.width, w);
        EXPECT_EQ(p.height, h);
        EXPECT_EQ(p.length, bytes);
        EXPECT_EQ(p.data, out.data());
      }
      written.emplace_back(out.data(), out.data() + bytes);
    }
    EXPECT_EQ(written[0], written[1]) << "codec " << c.codec << " " << w << "x" << h;
  }
}

}  // namespace
}  // namespace quorvel
