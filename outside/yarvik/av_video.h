// One libavcodec video decoder that hands its pictures out as 24-bit BGR,
// rows bottom-up. Shared by the Yarvik (H.264) and Quillet (MPEG-4)
// stand-ins; FFmpeg stays private to this file's source.
//
// Decode takes one whole coded frame and keeps the picture it yields;
// WriteBgr converts the kept picture into the caller's buffer, so the caller
// can size (or grow) its buffer between the two calls.
//
// Threads: one object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace avvideo {

enum class Codec { kH264, kMpeg4 };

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

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace avvideo
