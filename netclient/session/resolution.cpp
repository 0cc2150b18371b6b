/*
 * Looks up the pixel size for a one-byte resolution code and works out the buffer size of a
 * picture. Both lookups ask the shared table first and then their own codes, so a code added to
 * CommonSize hides a case of the same code further down. A code found in neither gives 0 x 0,
 * which FrameBufferBytes answers with 0.
 */
#include "netclient/session/resolution.h"

#include <cstdlib>

namespace quorvel {
namespace {

// Codes both tables share.
bool CommonSize(BYTE code, PictureSize* s) {
  switch (code) {
    case '0': *s = {320, 240}; return true;
    case '1': *s = {352, 288}; return true;
    case '2': case '6': *s = {640, 240}; return true;
    case '3': case 'i': *s = {704, 288}; return true;
    case '4': *s = {640, 480}; return true;
    case '5': *s = {704, 576}; return true;
    case '7': *s = {352, 240}; return true;
    case '8': *s = {720, 480}; return true;
    case '9': *s = {720, 240}; return true;
    case 'b': *s = {720, 240}; return true;
    case 'c': *s = {720, 576}; return true;
    case 'd': case 'e': *s = {720, 288}; return true;
    case 'f': *s = {704, 480}; return true;
    case 'g': *s = {704, 240}; return true;
    case 'h': *s = {160, 120}; return true;
    case 'k': *s = {176, 112}; return true;
    case 'l': *s = {180, 144}; return true;
    case 'm': *s = {180, 112}; return true;
    case 'n': *s = {368, 240}; return true;
    case 'o': *s = {368, 288}; return true;
    case 'p': *s = {160, 112}; return true;
    default: return false;
  }
}

}  // namespace

PictureSize LiveResolution(BYTE code) {
  PictureSize s;
  if (CommonSize(code, &s)) return s;
  switch (code) {
    case 'q': return {720, 288};
    case 'r': return {720, 480};
    case 's': return {720, 576};
    default: return {};
  }
}

PictureSize PlaybackResolution(BYTE code) {
  PictureSize s;
  if (CommonSize(code, &s)) return s;
  switch (code) {
    case 'j': return {176, 144};
    // 'q' and 'r' stay out of the shared table because live pictures read them as 720 x 288 and
    // 720 x 480.
    case 'q': return {720, 480};
    case 'r': return {720, 576};
    case 129: return {1280, 720};
    case 130: return {1920, 1072};
    case 131: return {1920, 1080};
    default: return {};
  }
}

PictureSize AdjustForCodec(PictureSize size, BYTE codec_letter) {
  if (codec_letter == 'E' && size.width >= 701) size.width = 720;
  // With 'L', 720 becomes 704, 500 becomes 352 and 640 stays. An unknown size of 0 x 0 turns into
  // 352 x 0, which FrameBufferBytes still refuses for its height.
  if (codec_letter == 'L' && (size.width < 600 || size.width > 700)) size.width = size.width < 701 ? 352 : 704;
  return size;
}

std::uint64_t FrameBufferBytes(int width, int height) {
  // llabs works on a 64-bit value, so even the lowest int has a positive counterpart, and a
  // negative side counts by its size.
  std::uint64_t w = static_cast<std::uint64_t>(std::llabs(width));
  std::uint64_t h = static_cast<std::uint64_t>(std::llabs(height));
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) return 0;
  return w * h * 4;
}

}  // namespace quorvel
