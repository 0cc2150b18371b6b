// The decoders behind the decoder bank, one adapter per outside decoder,
// all delivering 24-bit BGR pictures with rows bottom-up.
//
// The bank makes its decoders through a factory, so a test can count which
// decoder (and which Yarvik size pool) a frame reached.
//
// Threads: a decoder is used under its bank channel's lock, one thread at a
// time.
#pragma once

#include <cstddef>
#include <memory>

#include "outside/yarvik/av_video.h"
#include "platform/base/wintypes.h"

namespace quorvel {

enum class DecoderKind { kUmbrek, kQuillet, kKesselin, kJpeg, kYarvik, kVelbin };

struct DecoderOpen {
  int channel = 0;
  int format = 0;  // the frame's format code
  int width = 0, height = 0;
};

enum class DecodeResult {
  kDone,       // the picture is in the output
  kFailed,     // nothing came out
  kNeedSpace,  // the picture is kept: WritePending once the output is large enough
  kTooSmall,   // nothing was consumed: call Decode again with a larger output
};

struct DecodeOutput {
  BYTE* data = nullptr;
  std::size_t capacity = 0;
  int width = 0, height = 0;  // out: size of the picture (also for kNeedSpace, kTooSmall)
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // true when the decoder is ready for frames.
  virtual bool Open(const DecoderOpen& open) = 0;
  virtual DecodeResult Decode(const BYTE* data, int length, bool key, DecodeOutput* out) = 0;
  virtual bool WritePending(BYTE* output, std::size_t capacity) = 0;

  // Whether DecodePlanes can give pictures as their 4:2:0 planes.
  virtual bool GivesPlanes() const { return false; }
  // Decodes one frame and gives its picture's planes instead of writing it
  // (readable until the next frame): kDone with `planes` set; kNeedSpace
  // when the picture came in another format: its size is in `out`, and
  // WritePending writes it; kFailed when nothing came out.
  virtual DecodeResult DecodePlanes(const BYTE*, int, bool, avvideo::Planes*, DecodeOutput*) {
    return DecodeResult::kFailed;
  }
};

class VideoDecoderFactory {
 public:
  virtual ~VideoDecoderFactory() = default;
  // `pool` is the Yarvik size pool (0 A, 1 B, 2 C); -1 for the others.
  virtual std::unique_ptr<VideoDecoder> Make(DecoderKind kind, int pool) = 0;
};

// The outside decoders themselves. Safe to share between banks.
VideoDecoderFactory& StandardDecoders();

}  // namespace quorvel
