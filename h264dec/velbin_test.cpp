#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "h264dec/convert.h"
#include "h264dec/include/Velbin.h"
#include "outside/odrinel/odrinel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VELBIN_TESTDATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Offsets of the Annex B start codes (00 00 01, or 00 00 00 01) and the
// type of the NAL unit after each.
struct Nal {
  size_t start;
  int type;
};
std::vector<Nal> FindNals(const Bytes& s) {
  std::vector<Nal> nals;
  for (size_t i = 0; i + 3 < s.size(); ++i) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      const size_t start = (i > 0 && s[i - 1] == 0) ? i - 1 : i;
      nals.push_back({start, s[i + 3] & 0x1F});
      i += 2;
    }
  }
  return nals;
}

// The fixtures put an access unit delimiter (type 9) before every frame.
std::vector<Bytes> SplitFrames(const Bytes& stream) {
  std::vector<size_t> cuts;
  for (const Nal& n : FindNals(stream))
    if (n.type == 9) cuts.push_back(n.start);
  cuts.push_back(stream.size());
  std::vector<Bytes> frames;
  for (size_t i = 0; i + 1 < cuts.size(); ++i)
    frames.emplace_back(stream.begin() + cuts[i], stream.begin() + cuts[i + 1]);
  return frames;
}

struct Stream {
  const char* file;
  int width, height;
};
const Stream kCif{"cif_352x240.h264", 352, 240};
const Stream kD1{"d1_704x480.h264", 704, 480};
const Stream kOdd{"odd_360x200.h264", 360, 200};
const Stream kTiny{"tiny_16x16.h264", 16, 16};

std::vector<Bytes> Frames(const Stream& s) {
  std::vector<Bytes> frames = SplitFrames(ReadFixture(s.file));
  EXPECT_GE(frames.size(), 2u) << s.file;
  return frames;
}

// A second decoder of the same stream shows what planes CVelbin converted.
class PlaneSource {
 public:
  PlaneSource() {
    EXPECT_EQ(OdrinelPrepare(), ODRINEL_OK);
    EXPECT_EQ(OdrinelOpen(&handle_), ODRINEL_OK);
  }
  ~PlaneSource() {
    OdrinelClose(handle_);
    OdrinelFinish();
  }
  // Decodes one frame and applies `use` to its planes.
  template <class Use>
  void Decode(const Bytes& frame, Use use) {
    int consumed = 0;
    ASSERT_EQ(OdrinelDecode(handle_, frame.data(), static_cast<int>(frame.size()), &consumed), 0);
    const ODRINEL_PICTURE* p = nullptr;
    ASSERT_EQ(OdrinelGetPicture(handle_, &p), 0);
    ASSERT_NE(p, nullptr);
    use(velbin::Planes{p->y, p->u, p->v, p->yStride, p->uStride, p->vStride, p->width, p->height});
    OdrinelReleasePicture(handle_, p);
  }

 private:
  ODRINEL_HANDLE handle_ = nullptr;
};

struct Channel {
  CVelbin velbin;
  explicit Channel(int width, int height, int channel = 3) {
    tag_Tovr_INITIALIZE_PARAM init{channel, width, height};
    EXPECT_EQ(velbin.Initialize(&init), 1);
  }
};

_tag_Tovr_DECOMPRESS_PARAM Request(const Bytes& frame, int kind, std::uint8_t* rgb,
                                   std::uint8_t* second) {
  _tag_Tovr_DECOMPRESS_PARAM p{};
  p.pRGBBuffer = rgb;
  p.pSecondBuffer = second;
  p.nOutWidth = p.nOutHeight = p.nOutPictureValue = -1;
  p.nOutputKind = kind;
  p.nInputLength = static_cast<int>(frame.size());
  p.pInputData = frame.data();
  return p;
}

// Each frame yields its own picture in the same call, and kinds 0, 1 and 2
// are exactly the reference conversions of the decoded planes.
TEST(Velbin, DecodesEachFrameIntoTheReferenceConversions) {
  for (const Stream& s : {kCif, kD1, kOdd}) {
    Channel channel(s.width, s.height);
    PlaneSource source;
    const size_t pixels = static_cast<size_t>(s.width) * s.height;
    Bytes bgr(pixels * 3), uyvy(pixels * 2), want;
    int index = 0;
    for (const Bytes& frame : Frames(s)) {
      const int kind = index++ % 3;  // 0, 1, 2 in turn
      auto request = Request(frame, kind, bgr.data(), uyvy.data());
      ASSERT_EQ(channel.velbin.Decompress(&request), 1) << s.file << " frame " << index;
      EXPECT_EQ(request.nOutWidth, s.width);
      EXPECT_EQ(request.nOutHeight, s.height);
      EXPECT_EQ(request.nOutPictureValue, index == 1 ? ODRINEL_PICTURE_I : ODRINEL_PICTURE_P);
      source.Decode(frame, [&](const velbin::Planes& planes) {
        if (kind != 1) {
          want.assign(bgr.size(), 0);
          velbin::ToBgrReference(planes, want.data());
          EXPECT_EQ(bgr, want) << s.file << " frame " << index;
        }
        if (kind != 0) {
          want.assign(uyvy.size(), 0);
          velbin::ToUyvyReference(planes, want.data());
          EXPECT_EQ(uyvy, want) << s.file << " frame " << index;
        }
      });
    }
  }
}

TEST(Velbin, BgrRowZeroIsTheBuffersLastRow) {
  Channel channel(352, 240);
  Bytes bgr(352 * 240 * 3, 0);
  const Bytes frame = Frames(kCif)[0];
  auto request = Request(frame, 0, bgr.data(), nullptr);
  ASSERT_EQ(channel.velbin.Decompress(&request), 1);
  PlaneSource().Decode(frame, [&](const velbin::Planes& p) {
    Bytes row0(352 * 3);
    velbin::ToBgrReference(velbin::Planes{p.y, p.u, p.v, p.yStride, p.uStride, p.vStride, 352, 1}, row0.data());
    EXPECT_TRUE(std::equal(row0.begin(), row0.end(), bgr.end() - 352 * 3));
  });
}

// Kind 4 is Y, V, U and kind 5 Y, U, V, each plane packed at the size
// given to Initialize; nothing past the 384 bytes of a 16 x 16 picture.
TEST(Velbin, PlanarKindsOfSixteenBySixteen) {
  const Bytes frame = Frames(kTiny)[0];
  for (int kind : {4, 5}) {
    Channel channel(16, 16);
    Bytes second(384 + 32, 0xA5);
    auto request = Request(frame, kind, nullptr, second.data());
    ASSERT_EQ(channel.velbin.Decompress(&request), 1);
    PlaneSource().Decode(frame, [&](const velbin::Planes& p) {
      const std::uint8_t* first = kind == 4 ? p.v : p.u;
      const std::uint8_t* last = kind == 4 ? p.u : p.v;
      for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(second[r * 16 + x], p.y[r * p.yStride + x]);
      for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) {
          ASSERT_EQ(second[256 + r * 8 + x], first[r * p.uStride + x]) << kind;
          ASSERT_EQ(second[320 + r * 8 + x], last[r * p.vStride + x]) << kind;
        }
    });
    EXPECT_EQ(Bytes(second.begin() + 384, second.end()), Bytes(32, 0xA5));
  }
}

// Kind 3 is no output kind: 0, but the decoder ran and its picture went
// back (Odrinel refuses to decode while a picture is still held).
TEST(Velbin, KindThreeReturnsZeroAndReleasesThePicture) {
  const std::vector<Bytes> frames = Frames(kCif);
  Channel channel(352, 240);
  Bytes bgr(352 * 240 * 3);
  auto request = Request(frames[0], 3, bgr.data(), bgr.data());
  EXPECT_EQ(channel.velbin.Decompress(&request), 0);
  EXPECT_EQ(request.nOutWidth, 352);
  EXPECT_EQ(request.nOutHeight, 240);
  request = Request(frames[1], 0, bgr.data(), nullptr);
  EXPECT_EQ(channel.velbin.Decompress(&request), 1);
}

// Data that never completes a picture ends the call with 0; the channel
// still decodes the next real frame.
TEST(Velbin, InputWithoutPictureReturnsZero) {
  const std::vector<Bytes> frames = Frames(kCif);
  const Bytes& idr = frames[0];
  const std::vector<Nal> nals = FindNals(idr);
  size_t sliceStart = 0;
  for (const Nal& n : nals)
    if (n.type == 5) sliceStart = n.start;
  ASSERT_GT(sliceStart, 0u);
  std::mt19937 rng(5);
  Bytes garbage(4000);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());
  const Bytes inputs[] = {
      Bytes{},                                        // nothing at all
      Bytes(idr.begin(), idr.begin() + sliceStart),   // parameter sets, no slice
      garbage,
      Bytes(3000, 0),
  };
  for (const Bytes& input : inputs) {
    Channel channel(352, 240);
    Bytes bgr(352 * 240 * 3);
    auto request = Request(input, 0, bgr.data(), nullptr);
    EXPECT_EQ(channel.velbin.Decompress(&request), 0) << input.size();
    EXPECT_EQ(request.nOutWidth, -1);
    request = Request(idr, 0, bgr.data(), nullptr);
    EXPECT_EQ(channel.velbin.Decompress(&request), 1) << input.size();
  }
}

// Cut and damaged streams give 0 or a picture of the stream's size, never a
// crash or a write past the buffer (the sanitizer build checks the rest).
TEST(Velbin, TruncatedOrCorruptStreamsAreSurvived) {
  const std::vector<Bytes> frames = Frames(kCif);
  const size_t size = 352 * 240 * 3;
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    Channel channel(352, 240);
    Bytes bgr(size + 16, 0xA5);
    for (size_t i = 0; i < frames.size(); ++i) {
      Bytes frame = frames[i];
      if (round % 2 == 0) {
        frame.resize(rng() % frame.size());  // cut short
      } else {
        for (int flips = 0; flips < 20; ++flips) frame[rng() % frame.size()] ^= 1 << (rng() % 8);
      }
      auto request = Request(frame, 2, bgr.data(), bgr.data());
      const int result = channel.velbin.Decompress(&request);
      ASSERT_TRUE(result == 0 || result == 1);
      if (result == 1) {
        EXPECT_EQ(request.nOutWidth, 352);
        EXPECT_EQ(request.nOutHeight, 240);
      }
    }
    EXPECT_EQ(Bytes(bgr.begin() + size, bgr.end()), Bytes(16, 0xA5));
    // Resetting gets the channel back onto the stream.
    EXPECT_EQ(channel.velbin.DecoderReset(), 1);
    auto request = Request(frames[0], 0, bgr.data(), nullptr);
    EXPECT_EQ(channel.velbin.Decompress(&request), 1);
  }
}

// A parameter-set-only frame cut before its slice returns 0 outright.
TEST(Velbin, StreamCutBeforeTheFirstSliceReturnsZero) {
  const Bytes idr = Frames(kCif)[0];
  for (size_t cut : {size_t{0}, size_t{5}, size_t{20}, size_t{40}}) {
    Channel channel(352, 240);
    Bytes bgr(352 * 240 * 3);
    Bytes frame(idr.begin(), idr.begin() + cut);
    auto request = Request(frame, 0, bgr.data(), nullptr);
    EXPECT_EQ(channel.velbin.Decompress(&request), 0) << cut;
  }
}

// DecoderReset forgets the stream: a P-frame alone no longer decodes, the
// IDR frame does.
TEST(Velbin, DecoderResetReopens) {
  CVelbin unopened;
  EXPECT_EQ(unopened.DecoderReset(), 0);

  const std::vector<Bytes> frames = Frames(kCif);
  Channel channel(352, 240);
  Bytes bgr(352 * 240 * 3);
  for (int i : {0, 1}) {
    auto request = Request(frames[i], 0, bgr.data(), nullptr);
    ASSERT_EQ(channel.velbin.Decompress(&request), 1);
  }
  EXPECT_EQ(channel.velbin.DecoderReset(), 1);
  auto request = Request(frames[2], 0, bgr.data(), nullptr);
  EXPECT_EQ(channel.velbin.Decompress(&request), 0);
  request = Request(frames[0], 0, bgr.data(), nullptr);
  EXPECT_EQ(channel.velbin.Decompress(&request), 1);
  EXPECT_EQ(channel.velbin.GetWidth(), 352);
  EXPECT_EQ(channel.velbin.GetHeight(), 240);
}

TEST(Velbin, NullParameterWritesTheDebugText) {
  setenv("DVR_DEBUG", "1", 1);
  CVelbin velbin;
  testing::internal::CaptureStderr();
  EXPECT_EQ(velbin.Decompress(nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "VbnDecompressEx => lpData is NULL!! \n");
}

// Planes given: the caller's packed planes at the Initialize size, no
// decoding, output fields untouched.
TEST(Velbin, ConvertsGivenPlanes) {
  const int w = 37, h = 5, cw = 19, ch = 3;
  std::mt19937 rng(3);
  Bytes y(w * h), u(cw * ch), v(cw * ch);
  for (Bytes* b : {&y, &u, &v})
    for (auto& x : *b) x = static_cast<std::uint8_t>(rng());
  const velbin::Planes planes{y.data(), u.data(), v.data(), w, cw, cw, w, h};
  Bytes wantBgr(w * h * 3), wantUyvy(w * h * 2), wantYvu(w * h + 2 * cw * ch), wantYuv(wantYvu.size());
  velbin::ToBgrReference(planes, wantBgr.data());
  velbin::ToUyvyReference(planes, wantUyvy.data());
  velbin::CopyPlanes(planes, true, wantYvu.data());
  velbin::CopyPlanes(planes, false, wantYuv.data());

  Channel channel(w, h);
  for (int kind : {0, 1, 2, 3, 4, 5}) {
    Bytes rgb(wantBgr.size()), second(wantBgr.size());
    auto request = Request({}, kind, rgb.data(), second.data());
    request.bPlanesGiven = 1;
    request.pY = y.data();
    request.pU = u.data();
    request.pV = v.data();
    EXPECT_EQ(channel.velbin.Decompress(&request), kind == 3 ? 0 : 1) << kind;
    EXPECT_EQ(request.nOutWidth, -1);
    auto head = [&](size_t n) { return Bytes(second.begin(), second.begin() + n); };
    if (kind == 0 || kind == 2) {
      EXPECT_EQ(rgb, wantBgr) << kind;
    }
    if (kind == 1 || kind == 2) {
      EXPECT_EQ(head(wantUyvy.size()), wantUyvy) << kind;
    }
    if (kind == 4) {
      EXPECT_EQ(head(wantYvu.size()), wantYvu);
    }
    if (kind == 5) {
      EXPECT_EQ(head(wantYuv.size()), wantYuv);
    }
  }
}

// Buffers are sized by the Initialize size; a larger picture is reported,
// not written.
TEST(Velbin, PictureLargerThanInitializeSizeIsNotWritten) {
  const Bytes frame = Frames(kCif)[0];
  Channel channel(176, 120);
  Bytes bgr(176 * 120 * 3, 0xA5);
  auto request = Request(frame, 0, bgr.data(), nullptr);
  EXPECT_EQ(channel.velbin.Decompress(&request), 0);
  EXPECT_EQ(request.nOutWidth, 352);
  EXPECT_EQ(request.nOutHeight, 240);
  EXPECT_EQ(bgr, Bytes(bgr.size(), 0xA5));
}

TEST(Velbin, WithoutDecoderNothingIsDecoded) {
  const Bytes frame = Frames(kCif)[0];
  Bytes bgr(352 * 240 * 3);
  CVelbin velbin;
  auto request = Request(frame, 0, bgr.data(), nullptr);
  EXPECT_EQ(velbin.Decompress(&request), 0);
  Channel released(352, 240);
  released.velbin.Release();
  EXPECT_EQ(released.velbin.GetWidth(), 0);
  EXPECT_EQ(released.velbin.Decompress(&request), 0);
  tag_Tovr_INITIALIZE_PARAM init{1, 352, 240};
  EXPECT_EQ(released.velbin.Initialize(&init), 1);  // may be initialised again
  EXPECT_EQ(released.velbin.Decompress(&request), 1);
}

// A decoder has one owner: copying is refused, moving hands it over.
TEST(Velbin, MovesButNeverCopiesTheDecoder) {
  static_assert(!std::is_copy_constructible_v<CVelbin>);
  static_assert(!std::is_copy_assignable_v<CVelbin>);
  const std::vector<Bytes> frames = Frames(kCif);
  Bytes bgr(352 * 240 * 3);
  Channel channel(352, 240);
  auto request = Request(frames[0], 0, bgr.data(), nullptr);
  ASSERT_EQ(channel.velbin.Decompress(&request), 1);
  CVelbin moved(std::move(channel.velbin));
  EXPECT_EQ(moved.GetWidth(), 352);
  EXPECT_EQ(channel.velbin.GetWidth(), 0);
  request = Request(frames[1], 0, bgr.data(), nullptr);
  EXPECT_EQ(channel.velbin.Decompress(&request), 0);
  EXPECT_EQ(moved.Decompress(&request), 1);  // the stream goes on in the new owner
  CVelbin assigned;
  assigned = std::move(moved);
  request = Request(frames[2], 0, bgr.data(), nullptr);
  EXPECT_EQ(assigned.Decompress(&request), 1);
}

// The library exports CVelbin and nothing else (no FFmpeg or Odrinel names).
TEST(Velbin, ExportsOnlyCVelbin) {
  const std::string command = std::string("nm -D -C --defined-only ") + VELBIN_LIBRARY_FILE;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[1024];
  int exported = 0;
  while (fgets(line, sizeof line, pipe)) {
    const std::string text(line);
    EXPECT_NE(text.find("CVelbin"), std::string::npos) << text;
    ++exported;
  }
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_GT(exported, 5);
}

}  // namespace
