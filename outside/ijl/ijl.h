// The JPEG library the decoder bank calls (shaped after the Intel JPEG
// Library's calls), over libjpeg-turbo.
//
// Per frame: ijlInit, ijlRead with IJL_JBUFF_READPARAMS (the picture's size
// into JPGWidth/JPGHeight), ijlRead with IJL_JBUFF_READWHOLEIMAGE into the
// caller's 3-channel BGR buffer, ijlFree. A positive DIBHeight asks for rows
// bottom-up, a negative one for rows top-down. Corrupt data is an error
// result, never an exit or a crash.
//
// Threads: one properties record is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int {
  IJL_OK = 0,
  IJL_INVALID_ARGUMENT = -1,
  IJL_BAD_DATA = -2,       // not a JPEG, or corrupt
  IJL_BUFFER_TOO_SMALL = -3,
  IJL_SIZE_MISMATCH = -4,  // the JPEG's size is not the DIB's
};

enum IJLIOTYPE : int { IJL_JBUFF_READPARAMS = 1, IJL_JBUFF_READWHOLEIMAGE = 2 };

struct JPEG_CORE_PROPERTIES {
  const std::uint8_t* JPGBytes;  // in: the JPEG data
  int JPGSizeBytes;
  int JPGWidth;                  // out: size read by READPARAMS or READWHOLEIMAGE
  int JPGHeight;
  std::uint8_t* DIBBytes;        // in: destination, 3 bytes a pixel, rows packed
  std::size_t DIBCapacity;       // in: bytes at DIBBytes
  int DIBWidth;                  // in: the JPEG's width
  int DIBHeight;                 // in: the JPEG's height; negative for top-down rows
  int DIBChannels;               // in: must be 3
};

int ijlInit(JPEG_CORE_PROPERTIES* props);
int ijlRead(JPEG_CORE_PROPERTIES* props, IJLIOTYPE mode);
int ijlFree(JPEG_CORE_PROPERTIES* props);
