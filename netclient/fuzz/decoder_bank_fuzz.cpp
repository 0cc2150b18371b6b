// Feeds arbitrary payloads to the decoder bank, one codec per input, and
// arbitrary blocks to the sound decoders. Input: byte 0 chooses the codec,
// bytes 1-4 the header's width and height; the rest is cut into frames at
// places the input chooses (byte 5), each handed over in a copy of exactly
// its size. Pictures go into buffers of exactly the size the frame's header
// announces, ending against an inaccessible page so that an overrun faults
// even inside FFmpeg or libjpeg-turbo (the bank must refuse or grow, never
// overrun); sound into a buffer of exactly SoundOutputBytes, which the
// decoders must not pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "netclient/bank/decoder_bank.h"
#include "netclient/bank/sound_decoders.h"
#include "netclient/fuzz/fuzz_seeds.h"
#include "platform/testing/guard_page.h"
#include "tools/recorder-sim/media_encode.h"

namespace {

using quorvel::BankFrame;
using quorvel::BankPicture;
using quorvel::CDecoderBank;
using quorvel::CSoundDecoders;
using quorvel::SoundFamily;

// Picture format codes: H.264 (Yarvik, CVelbin), MPEG-4 (Quillet), JPEG.
constexpr int kPictureCodecs[] = {10, 11, 13, 14, 5, 6, 9};
// Sound codec bytes: G.721 (Tarrowin), IMA ADPCM (the audio library).
constexpr int kSoundCodecs[] = {76, 0};

void DecodePictures(int codec, int width, int height, const std::vector<std::vector<std::uint8_t>>& frames) {
  CDecoderBank bank;
  std::vector<BYTE> growable;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::vector<std::uint8_t>& f = frames[i];
    BankFrame frame;
    frame.codec = codec;
    frame.width = width;
    frame.height = height;
    frame.key = i == 0 || (!f.empty() && (f[0] & 1));
    frame.data = f.data();
    frame.length = static_cast<int>(f.size());
    // Odd frames into a buffer that may grow, even ones into a fixed one
    // of the header's size.
    dvr::testing::GuardedBuffer fixed(static_cast<std::size_t>(width) * height * 3);
    if (i % 2) {
      frame.growable = &growable;
    } else {
      frame.output = fixed.data();
      frame.capacity = fixed.size();
    }
    BankPicture picture;
    if (!bank.Decode(frame, &picture)) continue;
    const std::size_t room = frame.growable ? growable.size() : fixed.size();
    if (picture.width <= 0 || picture.height <= 0 ||
        static_cast<std::size_t>(picture.width) * picture.height * 3 != picture.length || picture.length > room)
      __builtin_trap();
  }
}

void DecodeSound(int codec, const std::vector<std::vector<std::uint8_t>>& blocks) {
  CSoundDecoders decoders;
  const SoundFamily family = quorvel::SoundFamilyOfCodecByte(codec);
  for (const auto& block : blocks) {
    if (block.empty()) continue;
    const std::size_t capacity = quorvel::SoundOutputBytes(family, block.size());
    std::vector<BYTE> out(capacity);
    int n = decoders.Decode(family, codec, block.data(), static_cast<int>(block.size()), out.data(), out.size());
    if (n < 0 || static_cast<std::size_t>(n) > capacity) __builtin_trap();
  }
}

}  // namespace

// One seed per codec: a few real frames of a small odd size behind the
// choice and size bytes, cut where the frames end.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!quorvel::fuzz::WantSeeds()) return 0;
  auto seed = [](std::size_t choice, int w, int h, const std::vector<std::vector<BYTE>>& frames) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(choice), static_cast<std::uint8_t>(w & 0xFF),
                                    static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(h & 0xFF),
                                    static_cast<std::uint8_t>(h >> 8), 0};
    std::size_t longest = 0;
    for (const auto& f : frames) longest = std::max(longest, f.size());
    bytes[5] = static_cast<std::uint8_t>(std::min<std::size_t>((longest + 15) / 16, 255));
    for (const auto& f : frames) {
      bytes.insert(bytes.end(), f.begin(), f.end());
      bytes.resize(bytes.size() + (bytes[5] * 16u - f.size() % (bytes[5] * 16u)) % (bytes[5] * 16u));
    }
    quorvel::fuzz::WriteSeed("codec" + std::to_string(choice), bytes);
  };
  const auto h264 = recorder_sim::EncodeH264(34, 18, 2);
  const auto mpeg4 = recorder_sim::EncodeMpeg4(35, 17, 2);
  for (std::size_t c = 0; c < std::size(kPictureCodecs); ++c) {
    const int codec = kPictureCodecs[c];
    if (codec == 9) seed(c, 35, 17, {recorder_sim::EncodeJpeg(35, 17, 0)});
    else if (codec == 5 || codec == 6) seed(c, 35, 17, mpeg4);
    else seed(c, 34, 18, h264);
  }
  std::vector<BYTE> sound(96);
  for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<BYTE>(i * 37);
  for (std::size_t c = 0; c < std::size(kSoundCodecs); ++c) seed(std::size(kPictureCodecs) + c, 0, 0, {sound});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  constexpr std::size_t kChoices = std::size(kPictureCodecs) + std::size(kSoundCodecs);
  const std::size_t choice = data[0] % kChoices;
  // Sizes up to 511 x 511 keep each run quick; zero sizes are kept: the
  // bank must refuse them.
  const int width = data[1] | (data[2] & 1) << 8;
  const int height = data[3] | (data[4] & 1) << 8;
  const std::size_t cut = data[5] ? data[5] * 16u : size;
  std::vector<std::vector<std::uint8_t>> pieces;
  for (std::size_t at = 6; at < size && pieces.size() < 8; at += cut)
    pieces.emplace_back(data + at, data + (size - at < cut ? size : at + cut));
  if (choice < std::size(kPictureCodecs))
    DecodePictures(kPictureCodecs[choice], width, height, pieces);
  else
    DecodeSound(kSoundCodecs[choice - std::size(kPictureCodecs)], pieces);
  return 0;
}
