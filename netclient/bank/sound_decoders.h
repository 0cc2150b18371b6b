// The sound decoders of one receiver: Brandik (ACM), Tarrowin (G.721) and
// the audio library's IMA ADPCM, each giving 16-bit PCM at 8,000 Hz.
//
// Output sizes follow the block and its codec's expansion (OutputBytes):
// G.721 gives 4 bytes per input byte, IMA ADPCM about 4, Brandik at most
// 4,096 bytes a block. Decode never writes past the capacity it is given:
// a block whose output would not fit is not decoded (0).
//
// Threads: one object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/wintypes.h"

class CDecodeAcm;
struct TarrowinState;

namespace quorvel {

enum class SoundFamily { kBrandik, kTarrowin, kImaAdpcm };

// Audio frames of frame assembly, by their codec byte: 69 or 5 Brandik;
// 76, 8 or 10 Tarrowin; any other the audio library.
SoundFamily SoundFamilyOfCodecByte(int codec);
// Sound blocks of "EH" pictures, by their sound codec kind: 5 Brandik;
// 8, 10 or 13 Tarrowin; any other the audio library.
SoundFamily SoundFamilyOfKind(int kind);
// Bytes of PCM a block of `length` bytes may decode to.
std::size_t SoundOutputBytes(SoundFamily family, std::size_t length);

class CSoundDecoders {
 public:
  static constexpr std::size_t kBrandikOutput = 4096;

  CSoundDecoders();
  ~CSoundDecoders();
  CSoundDecoders(const CSoundDecoders&) = delete;
  CSoundDecoders& operator=(const CSoundDecoders&) = delete;

  // PCM bytes written (0: nothing decoded). `codec` is the frame's codec
  // byte, passed to the audio library.
  int Decode(SoundFamily family, int codec, const BYTE* data, int length, BYTE* output, std::size_t capacity);
  // As above into a buffer that grows to OutputBytes first.
  int Decode(SoundFamily family, int codec, const BYTE* data, int length, std::vector<BYTE>* output);

 private:
  CDecodeAcm* m_acm = nullptr;  // made on first use
  bool m_acmReady = false;
  TarrowinState* m_g721 = nullptr;
};

}  // namespace quorvel
