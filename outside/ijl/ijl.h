// The JPEG library the decoder bank calls (shaped after the Intel JPEG
// Library's calls), over libjpeg-turbo.
//
// Reading, per frame: ijlInit, ijlRead with IJL_JBUFF_READPARAMS (the picture's size
// into JPGWidth/JPGHeight), ijlRead with IJL_JBUFF_READWHOLEIMAGE into the
// caller's 3-channel BGR buffer, ijlFree. A positive DIBHeight asks for rows
// bottom-up, a negative one for rows top-down. Corrupt data is an error
// result, never an exit or a crash.
//
// Writing (the viewer's snapshots): ijlInit, the DIB fields (bytes, width,
// signed height, pad bytes at the end of each row, 3 channels, colour,
// subsampling) and the JPEG fields (file, width, height, 3 channels, colour
// IJL_YCBCR, subsampling, quality), then ijlWrite with
// IJL_JFILE_WRITEWHOLEIMAGE and ijlFree. The file is a Windows path; it is
// replaced. A DIB of colour IJL_BGR holds B, G, R bytes, one of colour
// IJL_YCBCR holds Y, Cb, Cr bytes, three to a pixel either way (its
// subsampling is recorded, not applied). DIBCapacity, when not 0, must
// cover the rows.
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
  IJL_FILE_ERROR = -5,     // the JPEG file could not be written
  IJL_UNSUPPORTED = -6,    // a colour, subsampling or channel count not offered
};

enum IJL_COLOR : int { IJL_BGR = 2, IJL_YCBCR = 3 };
enum IJL_SUBSAMPLING : int { IJL_NONE = 0, IJL_411 = 1, IJL_422 = 2 };

enum IJLIOTYPE : int { IJL_JBUFF_READPARAMS = 1, IJL_JBUFF_READWHOLEIMAGE = 2, IJL_JFILE_WRITEWHOLEIMAGE = 8 };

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
  // Writing only.
  int DIBPadBytes;               // bytes after each row's pixels
  int DIBColor;                  // IJL_BGR or IJL_YCBCR
  int DIBSubSampling;
  const char* JPGFile;           // Windows path of the file to write
  int JPGChannels;               // must be 3
  int JPGColor;                  // must be IJL_YCBCR
  int JPGSubSampling;            // IJL_NONE, IJL_411 (2x2) or IJL_422 (2x1)
  int jquality;                  // 1 to 100
};

int ijlInit(JPEG_CORE_PROPERTIES* props);
int ijlRead(JPEG_CORE_PROPERTIES* props, IJLIOTYPE mode);
int ijlWrite(JPEG_CORE_PROPERTIES* props, IJLIOTYPE mode);
int ijlFree(JPEG_CORE_PROPERTIES* props);
// The text of a result code (never null).
const char* ijlErrorStr(int code);
