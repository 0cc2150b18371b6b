// The outside "audio" library (class CAudioDll): IMA ADPCM (format tag 17)
// at 8,000 Hz, 16-bit mono, our own codec.
//
// A block is a 4-byte head (first sample as a 16-bit little-endian value,
// the step index 0 to 88, a zero byte) and then two samples a byte, low
// nibble first. A block of n bytes decodes to 1 + 2 (n - 4) samples
// (DecodedBytes); a block of 1 + 2k samples encodes to 4 + k bytes
// (EncodedBytes). Every block stands alone.
//
// Results: bytes written; 0 for a format other than tag 17 at 8,000 Hz and
// 16 bits, a short block, or an output buffer below the size the block
// needs (nothing is then written).
// Threads: the class holds no state; any thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>

class CAudioDll {
 public:
  static constexpr int kFormatImaAdpcm = 17;
  static constexpr int kHeadBytes = 4;

  static std::size_t DecodedBytes(std::size_t blockLength) {
    return blockLength < kHeadBytes ? 0 : (1 + 2 * (blockLength - kHeadBytes)) * 2;
  }
  static std::size_t EncodedBytes(std::size_t pcmBytes) {
    std::size_t samples = pcmBytes / 2;
    return samples == 0 ? 0 : kHeadBytes + (samples - 1) / 2;
  }

  // `codec` is the frame's codec byte, passed along and not used.
  int ACMAudio_decode(int codec, int formatTag, const std::uint8_t* input, std::uint8_t* output, int length,
                      int sampleRate, int bits, std::size_t capacity);
  // Encodes an odd number of samples exactly; an even count drops the last.
  int ACMAudio_encode(int codec, int formatTag, const std::uint8_t* pcm, std::uint8_t* output, int pcmBytes,
                      int sampleRate, int bits, std::size_t capacity);
};
