// Lending the caller's buffer to a work surface, with hand-made surfaces:
// which surfaces are lent, that the surface always gets its own planes
// back, and that a surface the runtime keeps gets its picture with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mediacodec/output_loan.h"

namespace tamrix {
namespace {

// An NV12 surface over planes of its own, laid out at `pitch` with
// `rows` luma rows before the chroma plane.
struct OwnSurface {
  OwnSurface(mfxU16 width, mfxU16 height, mfxU16 pitch, mfxU16 rows)
      : memory(size_t{pitch} * rows * 3 / 2 + 64, 0x11) {
    s.Info.FourCC = MFX_FOURCC_NV12;
    s.Info.Width = width, s.Info.Height = height;
    mfxU8* aligned = memory.data() + (64 - reinterpret_cast<uintptr_t>(memory.data()) % 64) % 64;
    s.Data.Y = aligned;
    s.Data.UV = aligned + size_t{pitch} * rows;
    s.Data.PitchLow = pitch;
  }
  std::vector<mfxU8> memory;
  mfxFrameSurface1 s{};
};

// A caller's buffer whose picture begins `offset` bytes past a 64-byte
// boundary.
struct CallerBuffer {
  CallerBuffer(size_t size, size_t offset) : memory(size + 128, 0x22) {
    picture = memory.data() + (64 - reinterpret_cast<uintptr_t>(memory.data()) % 64) % 64 + offset;
  }
  std::vector<mfxU8> memory;
  mfxU8* picture;
};

TEST(OutputLoan, OnlyASurfaceLaidOutAsTheCallersPackedBufferIsLent) {
  const struct {
    const char* what;
    mfxU16 width, height, pitch, rows;
    size_t offset;
    mfxU16 locked;
    bool lent;
  } cases[] = {
      {"1920 x 1088 at its width", 1920, 1088, 1920, 1088, 0, 0, true},
      {"aligned to 16", 704, 480, 704, 480, 16, 0, true},
      {"a pitch past the width", 720, 480, 736, 480, 0, 0, false},
      {"rows below the frame", 160, 112, 160, 128, 0, 0, false},
      {"off the alignment", 704, 480, 704, 480, 8, 0, false},
      {"held by the runtime", 704, 480, 704, 480, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OwnSurface surface(c.width, c.height, c.pitch, c.rows);
    surface.s.Data.Locked = c.locked;
    const mfxFrameData own = surface.s.Data;
    CallerBuffer caller(size_t{c.width} * c.height * 3 / 2, c.offset);
    {
      const OutputLoan loan(&surface.s, caller.picture);
      EXPECT_EQ(loan.Lent(), c.lent);
      EXPECT_EQ(surface.s.Data.Y, c.lent ? caller.picture : own.Y);
      EXPECT_EQ(surface.s.Data.UV, c.lent ? caller.picture + size_t{c.width} * c.height : own.UV);
      EXPECT_EQ(surface.s.Data.PitchLow, own.PitchLow);
    }
    EXPECT_EQ(surface.s.Data.Y, own.Y);
    EXPECT_EQ(surface.s.Data.UV, own.UV);
  }
  OwnSurface surface(96, 64, 96, 64);
  EXPECT_FALSE(OutputLoan(&surface.s, nullptr).Lent());
  EXPECT_FALSE(OutputLoan(nullptr, surface.memory.data()).Lent());
}

// The runtime writes a picture into the lent planes; handed back, the
// surface holds nothing new, kept as a reference it holds the picture in
// its own planes, whatever the caller then does with its buffer.
TEST(OutputLoan, ASurfaceTheRuntimeKeepsTakesThePictureIntoItsOwnPlanes) {
  constexpr mfxU16 kWidth = 64, kHeight = 32;
  constexpr size_t kLuma = size_t{kWidth} * kHeight;
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "handed back");
    OwnSurface surface(kWidth, kHeight, kWidth, kHeight);
    CallerBuffer caller(kLuma * 3 / 2, 0);
    OutputLoan loan(&surface.s, caller.picture);
    ASSERT_TRUE(loan.Lent());
    for (size_t i = 0; i < kLuma; ++i) surface.s.Data.Y[i] = static_cast<mfxU8>(i * 7);
    for (size_t i = 0; i < kLuma / 2; ++i) surface.s.Data.UV[i] = static_cast<mfxU8>(i * 3 + 1);
    surface.s.Data.Locked = keep ? 1 : 0;
    const std::vector<mfxU8> written(caller.picture, caller.picture + kLuma * 3 / 2);
    EXPECT_EQ(loan.End(), keep);
    EXPECT_FALSE(loan.End()) << "ended once";
    std::fill(caller.picture, caller.picture + kLuma * 3 / 2, mfxU8{0x33});
    const std::vector<mfxU8> y(surface.s.Data.Y, surface.s.Data.Y + kLuma);
    const std::vector<mfxU8> uv(surface.s.Data.UV, surface.s.Data.UV + kLuma / 2);
    if (keep) {
      EXPECT_EQ(y, std::vector<mfxU8>(written.begin(), written.begin() + kLuma));
      EXPECT_EQ(uv, std::vector<mfxU8>(written.begin() + kLuma, written.end()));
    } else {
      EXPECT_EQ(y, std::vector<mfxU8>(kLuma, 0x11));
    }
  }
}

}  // namespace
}  // namespace tamrix
