// One libavcodec video decoder that hands its pictures out as 24-bit BGR,
// rows bottom-up. Shared by the Yarvik (H.264) and Quillet (MPEG-4)
// stand-ins; FFmpeg stays private to this file's source.
//
// Decode takes one whole coded frame and keeps the picture it yields;
// WriteBgr converts the kept picture into the caller's buffer, so the caller
// can size (or grow) its buffer between the two calls. A caller that
// converts for itself reads the kept picture's planes instead (GetPlanes),
// and a PlaneHold keeps them past the next frame without copying them.
//
// Threads: one object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "picture/convert.h"

struct AVFrame;

namespace avvideo {

enum class Codec { kH264, kMpeg4 };

// A decoded picture's 8-bit 4:2:0 planes, top row first, and the decoder's
// frame they belong to (what a PlaneHold takes a reference to).
struct Planes {
  picture::Yuv420 picture;
  const void* frame = nullptr;
};

// Keeps a decoded picture's planes readable after its decoder has moved on
// to the next frame, or closed: a reference to libavcodec's buffers, not a
// copy of them. The hold's own record is made once and reused by every
// Take. The decoder's buffers are reference counted by libavutil, so a
// hold may be released on another thread than the decoder's.
class PlaneHold {
 public:
  PlaneHold();
  ~PlaneHold();
  PlaneHold(const PlaneHold&) = delete;
  PlaneHold& operator=(const PlaneHold&) = delete;

  // Holds `planes` (from Decoder::GetPlanes, during its decoder's call)
  // instead of what was held; false, and nothing held, when it cannot.
  bool Take(const Planes& planes);
  void Release();
  // What is held; frame null when nothing is.
  const Planes& Held() const { return m_held; }

 private:
  AVFrame* m_frame = nullptr;
  Planes m_held;
};

class Decoder {
 public:
  Decoder();
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Opens the decoder; false when libavcodec lacks it or cannot open it.
  // `width`/`height` are hints for streams without in-band sizes (0: none).
  bool Open(Codec codec, int width, int height);
  void Close();
  bool IsOpen() const;

  // Decodes one frame. True when a picture came out; its size is written.
  bool Decode(const std::uint8_t* data, int length, int* width, int* height);
  // Writes the last picture as width x height x 3 bytes of BGR, bottom-up.
  // False (nothing written) without a picture or when capacity is short.
  bool WriteBgr(std::uint8_t* out, std::size_t capacity);
  // The last picture's planes when it is 8-bit 4:2:0 (what cameras send),
  // readable until the next Decode or Close; false for any other format.
  bool GetPlanes(Planes* planes) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace avvideo
