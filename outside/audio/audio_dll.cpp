/*
 * Converts blocks between 16-bit samples and 4-bit codes. Both directions run the same Coder
 * state, a predicted sample and an index into the step table: Encode picks a code and then feeds
 * it to Decode, so both sides derive the next prediction from the same numbers. The entry points
 * check format and capacity before they write, then carry the first sample in the block head
 * unchanged.
 */
#include "outside/audio/audio_dll.h"

#include <algorithm>

namespace {

constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the code without its sign bit: small differences shrink the step slowly, large ones
// raise it fast.
constexpr int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct Coder {
  int predictor = 0;
  int index = 0;

  // Rebuilds the difference from fractions of the step, then adapts the index. From a fresh state
  // the step is 7, so code 7 gives 0 + 1 + 3 + 7 = 11 and moves the index to 8.
  int Decode(int nibble) {
    int step = kSteps[index];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
    index = std::clamp(index + kIndexShift[nibble & 7], 0, 88);
    return predictor;
  }

  int Encode(int sample) {
    int step = kSteps[index];
    int delta = sample - predictor;
    int nibble = 0;
    if (delta < 0) {
      nibble = 8;
      delta = -delta;
    }
    // Tries the step, its half and its quarter in turn. From a fresh state, sample 10 takes 7,
    // then 3, leaving 0: code 6, which Decode turns back into 10.
    for (int bit = 4; bit > 0; bit >>= 1) {
      if (delta >= step) {
        nibble |= bit;
        delta -= step;
      }
      step >>= 1;
    }
    Decode(nibble);  // keep the encoder's state equal to the decoder's
    return nibble;
  }
};

bool FormatOk(int tag, int rate, int bits) { return tag == CAudioDll::kFormatImaAdpcm && rate == 8000 && bits == 16; }

void PutSample(std::uint8_t* p, int v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
// The cast restores the sign: bytes FF FF give 65535, then -1.
int GetSample(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

int CAudioDll::ACMAudio_decode(int, int tag, const std::uint8_t* in, std::uint8_t* out, int length, int rate,
                               int bits, std::size_t capacity) {
  if (!in || !out || length < kHeadBytes || !FormatOk(tag, rate, bits)) return 0;
  std::size_t need = DecodedBytes(static_cast<std::size_t>(length));
  // The index comes from the input and selects a kSteps entry, so a value above 88 would read past
  // the table.
  if (need > capacity || in[2] > 88) return 0;
  Coder c;
  c.predictor = GetSample(in);
  c.index = in[2];
  PutSample(out, c.predictor);
  std::uint8_t* o = out + 2;
  for (int i = kHeadBytes; i < length; ++i) {
    PutSample(o, c.Decode(in[i] & 0x0F));
    PutSample(o + 2, c.Decode(in[i] >> 4));
    o += 4;
  }
  return static_cast<int>(need);
}

int CAudioDll::ACMAudio_encode(int, int tag, const std::uint8_t* pcm, std::uint8_t* out, int pcmBytes, int rate,
                               int bits, std::size_t capacity) {
  if (!pcm || !out || pcmBytes < 2 || !FormatOk(tag, rate, bits)) return 0;
  std::size_t need = EncodedBytes(static_cast<std::size_t>(pcmBytes));
  if (need > capacity) return 0;
  int samples = pcmBytes / 2;
  Coder c;
  c.predictor = GetSample(pcm);
  PutSample(out, c.predictor);
  out[2] = 0;
  out[3] = 0;
  std::uint8_t* o = out + kHeadBytes;
  // Codes go out in pairs. Five samples make 4 + 2 bytes; with four, the last has no partner and
  // is left out.
  for (int s = 1; s + 1 < samples; s += 2) {
    int low = c.Encode(GetSample(pcm + 2 * s));
    int high = c.Encode(GetSample(pcm + 2 * (s + 1)));
    *o++ = static_cast<std::uint8_t>(low | (high << 4));
  }
  return static_cast<int>(need);
}
