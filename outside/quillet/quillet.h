// Quillet: the outside MPEG-4 (part 2) decoder, over libavcodec.
//
// Opened with (width, height, the code-5 flag, 0, 0) and used with
// (data, output, width, height, length, 0, the code-5 flag) as the decoder
// bank calls it. Output is 24-bit BGR, rows bottom-up, whatever the flag;
// the height written back is positive. The code-5 flag widens a request
// above 640 pixels to 720 when opening (the bank reports such pictures as
// 704 wide).
//
// Results: Open gives a handle or null; Decode gives the bytes written, 0
// when no picture came out, a negative QUILLET_* on failure.
// Threads: one handle is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

using QUILLET_HANDLE = struct QuilletDecoder*;

enum : int {
  QUILLET_ERR_ARGUMENT = -1,
  QUILLET_ERR_STREAM = -2,    // the decoder refused the data
  QUILLET_ERR_SPACE = -3,     // the picture (size written back) does not fit
};

QUILLET_HANDLE QuilletOpen(int width, int height, int flag5, int option1, int option2);
// `*width`/`*height` carry the expected size in and the decoded size out.
// An output too small (or null) for the picture gives QUILLET_ERR_SPACE.
// `capacity` is the output buffer's size in bytes.
int QuilletDecode(QUILLET_HANDLE handle, const std::uint8_t* data, std::uint8_t* output, int* width, int* height,
                  int length, int option, int flag5, std::size_t capacity);
// Writes the picture a QUILLET_ERR_SPACE result kept; bytes written or 0.
int QuilletWritePicture(QUILLET_HANDLE handle, std::uint8_t* output, std::size_t capacity);
void QuilletClose(QUILLET_HANDLE handle, int flag5);
