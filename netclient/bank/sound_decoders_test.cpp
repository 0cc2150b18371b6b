/*
 * Checks the sound decoders through their public calls: output sizing and refusal, the choice of
 * family, and an IMA ADPCM round trip of a sine wave. The inputs are made in the tests, so no
 * recorded sound is needed.
 */
#include "netclient/bank/sound_decoders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "outside/audio/audio_dll.h"

namespace quorvel {
namespace {

TEST(SoundDecoders, OutputIsSizedFromThePayload) {
  CSoundDecoders sound;
  // A G.721 block far larger than any fixed sound buffer: 4 bytes a byte.
  std::vector<BYTE> g721(6000, 0x5A);
  std::vector<BYTE> out;
  // 6,000 input bytes at 4 output bytes each give 24,000, and the empty vector must grow to
  // exactly that.
  EXPECT_EQ(sound.Decode(SoundFamily::kTarrowin, 'L', g721.data(), static_cast<int>(g721.size()), &out), 24000);
  EXPECT_EQ(out.size(), 24000u);
  // A fixed buffer that is too small is refused, not overrun.
  std::vector<BYTE> small(16000);
  EXPECT_EQ(sound.Decode(SoundFamily::kTarrowin, 'L', g721.data(), 6000, small.data(), small.size()), 0);
  // The ACM codec cannot be identified: nothing decoded.
  EXPECT_EQ(sound.Decode(SoundFamily::kBrandik, 'E', g721.data(), 508, &out), 0);
}

TEST(SoundDecoders, FamiliesByCodecByteAndKind) {
  EXPECT_EQ(SoundFamilyOfCodecByte(69), SoundFamily::kBrandik);
  EXPECT_EQ(SoundFamilyOfCodecByte(5), SoundFamily::kBrandik);
  for (int c : {76, 8, 10}) EXPECT_EQ(SoundFamilyOfCodecByte(c), SoundFamily::kTarrowin) << c;
  // 17 is in neither list, so it shows the fallback to the audio library.
  EXPECT_EQ(SoundFamilyOfCodecByte(17), SoundFamily::kImaAdpcm);
  EXPECT_EQ(SoundFamilyOfKind(5), SoundFamily::kBrandik);
  for (int k : {8, 10, 13}) EXPECT_EQ(SoundFamilyOfKind(k), SoundFamily::kTarrowin) << k;
  EXPECT_EQ(SoundFamilyOfKind(17), SoundFamily::kImaAdpcm);
}

TEST(SoundDecoders, ImaAdpcmRoundTripFollowsTheSignal) {
  // An odd count fills the block exactly: the 4-byte header carries the first sample and 400 bytes
  // carry the other 800, two to a byte.
  constexpr int kSamples = 801;
  std::vector<BYTE> pcm(kSamples * 2);
  for (int i = 0; i < kSamples; ++i) {
    auto v = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 8000));
    // Samples are stored low byte first, as 16-bit PCM expects, whatever the byte order of the
    // machine.
    pcm[2 * i] = static_cast<BYTE>(v & 0xFF);
    pcm[2 * i + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
  }
  CAudioDll dll;
  std::vector<BYTE> block(CAudioDll::EncodedBytes(pcm.size()));
  ASSERT_EQ(dll.ACMAudio_encode(0, 17, pcm.data(), block.data(), static_cast<int>(pcm.size()), 8000, 16, block.size()),
            static_cast<int>(block.size()));
  EXPECT_EQ(block.size(), 4u + 400);
  CSoundDecoders sound;
  std::vector<BYTE> out;
  // All 801 samples must come back, which is 1,602 bytes; the vector itself may be larger.
  ASSERT_EQ(sound.Decode(SoundFamily::kImaAdpcm, 0, block.data(), static_cast<int>(block.size()), &out),
            static_cast<int>(pcm.size()));
  double error = 0;
  for (int i = 0; i < kSamples; ++i) {
    // The cast to 16 bits restores the sign, and subtracting as int keeps the difference from
    // overflowing.
    int a = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    int b = static_cast<std::int16_t>(out[2 * i] | (out[2 * i + 1] << 8));
    error += std::abs(a - b);
  }
  EXPECT_LT(error / kSamples, 400);  // about 5 % of the amplitude
  // Other formats are refused.
  EXPECT_EQ(dll.ACMAudio_decode(0, 1, block.data(), out.data(), static_cast<int>(block.size()), 8000, 16, out.size()), 0);
}

}  // namespace
}  // namespace quorvel
