// Feeds arbitrary bytes to the sound packet reader, cut into reads at
// places the input chooses, and decodes every packet into a buffer of
// exactly the capacity the reader's sizing rule gives (PCM copied, the
// other kinds through the IMA ADPCM decoder). Nothing may read or write
// outside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "netclient/sound/sound_packet.h"
#include "outside/audio/audio_dll.h"

namespace {

void Decode(const quorvel::SoundPacket& p) {
  if (p.length >= quorvel::kLargestPayload) __builtin_trap();
  std::size_t capacity = quorvel::SoundOutputCapacity(p.kind, p.length);
  std::vector<std::uint8_t> out(capacity);
  if (p.kind == quorvel::kSoundPcm) {
    std::memcpy(out.data(), p.payload, p.length);
  } else if (p.kind != quorvel::kSoundAcm && p.kind != quorvel::kSoundG721 && p.kind != quorvel::kSoundG721b) {
    CAudioDll dll;
    int n = dll.ACMAudio_decode(p.kind, CAudioDll::kFormatImaAdpcm, p.payload, out.data(),
                                static_cast<int>(p.length), 8000, 16, out.size());
    if (n < 0 || static_cast<std::size_t>(n) > capacity) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::size_t step = data[0] % 64 + 1;
  quorvel::SoundPacketReader reader({nullptr, Decode, nullptr});
  for (std::size_t at = 1; at < size; at += step) {
    std::size_t n = size - at < step ? size - at : step;
    auto* piece = new std::uint8_t[n];
    std::memcpy(piece, data + at, n);
    reader.Feed(piece, n);
    delete[] piece;
  }
  return 0;
}
