// The decode loop of one Decompress call, apart from the decoder it drives
// so that a decoder which stalls can be shown to end it.
#pragma once

#include <cstdint>

namespace velbin {

// Calls after which no picture came and nothing was left to decode (or the
// call used no bytes) before the loop gives up.
constexpr int kDecodeAttempts = 3;

// Feeds `length` bytes to the decoder until it has a picture. The decoder
// has int Decode(const uint8_t*, int, int* consumed) and
// int GetPicture(const Picture**), both 0 on success. A decode call that
// makes no progress counts as a failed attempt even while data remains, so
// the loop ends whatever the decoder does. Returns the picture, or null
// after an error or kDecodeAttempts failed attempts.
template <class Decoder, class Picture>
const Picture* DecodeUntilPicture(Decoder& decoder, const std::uint8_t* data, int length) {
  int remaining = length > 0 ? length : 0;
  int failed = 0;
  while (failed < kDecodeAttempts) {
    int consumed = 0;
    if (decoder.Decode(data, remaining, &consumed) != 0) return nullptr;
    if (consumed < 0 || consumed > remaining) return nullptr;  // a decoder we cannot trust
    data += consumed;
    remaining -= consumed;
    const Picture* picture = nullptr;
    if (decoder.GetPicture(&picture) != 0) return nullptr;
    if (picture) return picture;
    if (remaining == 0 || consumed == 0) ++failed;
  }
  return nullptr;
}

}  // namespace velbin
