/*
 * Sorts sound blocks into decoder families, works out how much PCM a block may give, and decodes
 * it. The vector overload sizes its buffer and hands over to the pointer overload, which does the
 * decoding. The Tarrowin state lives as long as the object, the ACM decoder is made at the first
 * Brandik block, and the audio library object is made anew for each block.
 */
#include "netclient/bank/sound_decoders.h"

#include <algorithm>

#include "outside/audio/audio_dll.h"
#include "outside/brandik/brandik.h"
#include "outside/tarrowin/tarrowin.h"

namespace quorvel {

SoundFamily SoundFamilyOfCodecByte(int codec) {
  if (codec == 69 || codec == 5) return SoundFamily::kBrandik;
  if (codec == 76 || codec == 8 || codec == 10) return SoundFamily::kTarrowin;
  return SoundFamily::kImaAdpcm;
}

SoundFamily SoundFamilyOfKind(int kind) {
  if (kind == 5) return SoundFamily::kBrandik;
  // Kind 13 is Tarrowin only here; as a codec byte it goes to IMA ADPCM.
  if (kind == 8 || kind == 10 || kind == 13) return SoundFamily::kTarrowin;
  return SoundFamily::kImaAdpcm;
}

std::size_t SoundOutputBytes(SoundFamily family, std::size_t length) {
  switch (family) {
    case SoundFamily::kBrandik: return CSoundDecoders::kBrandikOutput;
    case SoundFamily::kTarrowin: return TarrowinOutputBytes(length);
    case SoundFamily::kImaAdpcm: return CAudioDll::DecodedBytes(length);
  }
  return 0;
}

CSoundDecoders::CSoundDecoders() : m_g721(TarrowinCreate()) {}

CSoundDecoders::~CSoundDecoders() {
  delete m_acm;
  TarrowinDestroy(m_g721);
}

int CSoundDecoders::Decode(SoundFamily family, int codec, const BYTE* data, int length, BYTE* output,
                           std::size_t capacity) {
  if (!data || !output || length <= 0) return 0;
  switch (family) {
    case SoundFamily::kBrandik: {
      if (!m_acm) {
        m_acm = new CDecodeAcm;
        // The outcome is remembered, so after a failed Initialize later Brandik blocks give 0
        // without another try.
        m_acmReady = m_acm->Initialize() != 0;
      }
      if (!m_acmReady || m_acm->GetBufferSize(508) <= 0) return 0;
      return m_acm->Decompress(data, length, output, std::min(capacity, kBrandikOutput));
    }
    case SoundFamily::kTarrowin: return TarrowinDecode(m_g721, data, length, output, capacity);
    case SoundFamily::kImaAdpcm: {
      CAudioDll dll;
      return dll.ACMAudio_decode(codec, CAudioDll::kFormatImaAdpcm, data, output, length, 8000, 16, capacity);
    }
  }
  return 0;
}

int CSoundDecoders::Decode(SoundFamily family, int codec, const BYTE* data, int length, std::vector<BYTE>* output) {
  // Checked before the cast, which would turn a negative length into a huge size.
  if (length <= 0) return 0;
  std::size_t need = SoundOutputBytes(family, static_cast<std::size_t>(length));
  // The buffer never shrinks, so the valid bytes are given by the return value, not by the
  // vector's size.
  if (output->size() < need) output->resize(need);
  return Decode(family, codec, data, length, output->data(), output->size());
}

}  // namespace quorvel
