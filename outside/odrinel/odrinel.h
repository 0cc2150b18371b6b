// Odrinel: the H.264 decoder that Velbin decodes through.
//
// A decoder takes whole H.264 access units in Annex B form (start codes) and
// hands back each decoded picture as three 8-bit 4:2:0 planes. It is tuned
// for live video: a complete frame yields its picture in the same decode
// call, so a viewer never runs a frame behind (recorders send no B-frames).
//
// Calls in the order a user makes them:
//   OdrinelPrepare, OdrinelOpen, { OdrinelDecode, OdrinelGetPicture,
//   OdrinelReleasePicture }..., OdrinelClose, OdrinelFinish.
//
// Results: ODRINEL_OK (0) on success, a negative ODRINEL_ERR_* otherwise.
// Threads: a handle is used by one thread at a time; different handles are
// independent. Ownership: the decoder owns its pictures; a picture stays
// valid until it is released or the decoder is closed.
#pragma once

#include <cstdint>

using ODRINEL_HANDLE = struct OdrinelDecoder*;

enum : int {
  ODRINEL_OK = 0,
  ODRINEL_ERR_ARGUMENT = -1,      // null handle or pointer, negative length
  ODRINEL_ERR_NO_DECODER = -2,    // libavcodec has no H.264 decoder
  ODRINEL_ERR_NO_MEMORY = -3,
  ODRINEL_ERR_STREAM = -4,        // the decoder refused the data
  ODRINEL_ERR_FORMAT = -5,        // a picture that is not 8-bit 4:2:0
  ODRINEL_ERR_PICTURE_HELD = -6,  // decode called before the last picture was released
};

// Kinds of coded picture, the picture's "further value".
enum : std::int32_t {
  ODRINEL_PICTURE_UNKNOWN = 0,
  ODRINEL_PICTURE_I = 1,
  ODRINEL_PICTURE_P = 2,
  ODRINEL_PICTURE_B = 3,
};

// A decoded picture. Chroma planes are (width + 1) / 2 by (height + 1) / 2.
// Strides are in bytes and at least the plane's width.
struct ODRINEL_PICTURE {
  const std::uint8_t* y;
  const std::uint8_t* u;
  const std::uint8_t* v;
  int yStride;
  int uStride;
  int vStride;
  int width;
  int height;
  std::int32_t pictureType;  // ODRINEL_PICTURE_*
};

// Readies the library before a decoder is opened. Decoders keep no shared
// state, so this only checks that an H.264 decoder is present.
int OdrinelPrepare();

// Opens a decoder and writes its handle; *handle is null on failure.
int OdrinelOpen(ODRINEL_HANDLE* handle);

// Decodes from `data`: each call is taken to end on a frame boundary, so the
// frame it completes is decoded at once. Writes how many bytes were used
// into *consumed (all of them unless an error is returned). A call with no
// bytes is accepted and does nothing. A picture still held from the last
// call must be released first (ODRINEL_ERR_PICTURE_HELD).
int OdrinelDecode(ODRINEL_HANDLE handle, const std::uint8_t* data, int length, int* consumed);

// Writes the ready picture, or null when none is ready.
int OdrinelGetPicture(ODRINEL_HANDLE handle, const ODRINEL_PICTURE** picture);

// Gives a picture back to the decoder; the pointer is invalid afterwards.
int OdrinelReleasePicture(ODRINEL_HANDLE handle, const ODRINEL_PICTURE* picture);

// Closes a decoder and frees everything it holds, pictures included.
int OdrinelClose(ODRINEL_HANDLE handle);

// Counterpart of OdrinelPrepare, called after every close.
int OdrinelFinish();
