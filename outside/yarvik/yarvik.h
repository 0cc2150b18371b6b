// Yarvik: the outside H.264 decoder class CAPIDecoderClass, over libavcodec.
//
// A decoder is initialised once with a channel and the picture size it will
// see, then decompresses whole frames into 24-bit BGR pictures, rows
// bottom-up. A frame whose picture does not fit the caller's buffer is kept:
// Decompress reports its size with YARVIK_NEED_SPACE and WritePicture hands
// it over once the caller has room.
//
// Threads: one object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "outside/yarvik/av_video.h"

// Initialize's record: channel, size, then the output format and options
// (the client passes 3, 1, 1, 73 and 0; this stand-in keeps but ignores them:
// its output is always 24-bit BGR).
struct YARVIK_OPEN_PARAM {
  std::int32_t nChannel;
  std::int32_t nWidth;
  std::int32_t nHeight;
  std::int32_t nOutputFormat;
  std::int32_t nOption1;
  std::int32_t nOption2;
  std::int32_t nOption3;
  std::int32_t nOption4;
};

enum : int {
  YARVIK_FAILED = 0,
  YARVIK_OK = 1,
  YARVIK_NEED_SPACE = -1,  // a picture is kept; its size is in width/height
};

class CAPIDecoderClass {
 public:
  CAPIDecoderClass() = default;
  virtual ~CAPIDecoderClass() = default;

  // 1 ready, 0 the decoder could not be opened.
  int Initialize(const YARVIK_OPEN_PARAM* param);
  // Decodes one frame (keyFrame is advisory). YARVIK_OK: the picture is in
  // `output`; YARVIK_NEED_SPACE: it needs width x height x 3 bytes;
  // YARVIK_FAILED: nothing came out.
  int Decompress(const std::uint8_t* data, int length, std::uint8_t* output, std::size_t capacity, int keyFrame,
                 int* width, int* height);
  // Writes the kept picture; 1 done, 0 none kept or still too little room.
  int WritePicture(std::uint8_t* output, std::size_t capacity);
  // Decodes one frame and keeps its picture without writing it: YARVIK_OK
  // when a picture came out (its size written), else YARVIK_FAILED. For a
  // caller that converts the planes itself (GetPlanes) or writes the
  // picture after all (WritePicture).
  int DecompressOnly(const std::uint8_t* data, int length, int keyFrame, int* width, int* height);
  // The kept picture's planes (4:2:0 only), valid until the next frame;
  // 1 given, 0 not.
  int GetPlanes(avvideo::Planes* planes) const;
  void Close();

 private:
  avvideo::Decoder m_decoder;
};
