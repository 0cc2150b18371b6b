// Tamrix: video decoding and encoding through the Intel Media SDK, as a flat
// set of exported C functions for an outside component.
//
// A decode or encode stream is one pipeline, held by the caller as an opaque
// handle between calls. Functions that take a handle do nothing and return 0
// when it is null, and also when it is a handle of another family (an encode
// handle given to a decode function). Results are 1 for done and 0 for
// failed unless said otherwise.
//
// Calling order: XarnDECODE_Initiailize (or XarnDECODE_Init, then
// XarnDECODE_Open), XarnDECODE_Process once per compressed chunk, then
// XarnDECODE_Uninit (or XarnDECODE_Uninitiailize). After XarnDECODE_Close
// the handle may be opened again. The encode family follows the same order.
// Close, Uninit and Uninitiailize are shared by both families and may be
// given a handle of either kind; closing twice is harmless.
//
// Threads: the library has no threads and no locks; a handle is used by one
// thread at a time, and different handles are independent (each has its own
// Media SDK session).
//
// Log: the library appends time-stamped lines to C:\XarnLog.txt.
//
// Records: every field is 32 bits wide except the pointers, which are
// pointer-wide; fields marked (16) are read or written as their low 16
// bits. Codec numbers: 0 AVC, 1 MPEG-2, 2 VC-1 (decode only). Colour types:
// 0 UYVY, 1 YUY2, 2 YV12, 3 NV12, 5 RGB3 (24-bit); on input any other value
// means YV12. The implementation value is the Media SDK's (MFX_IMPL_*),
// handed to the session unchanged.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XarnCodecParams {
  int32_t codec;           // 0, 1 or 2
  int32_t implementation;  // Media SDK implementation value
  int32_t colourType;      // colour of the decoded pictures the caller wants
} XarnCodecParams;

typedef struct XarnDecodeFrame {
  const uint8_t* data;     // in: compressed bytes
  uint32_t length;         // in: number of bytes
  uint32_t frameType;      // in (16): frame type of the input bitstream
  uint32_t width;          // in (16): expected picture width; a change resets the decoder
  uint32_t height;         // in (16): expected picture height; likewise
  uint8_t* output;         // in: the caller's picture buffer (see below)
  uint32_t outWidth;       // out (16): width of the frame written
  uint32_t outHeight;      // out (16): height of the frame written
  uint32_t reserved;       // not read
  uint32_t outColourType;  // out: colour type of the picture written
  uint32_t outFrameRate;   // out: whole frames per second of the stream
} XarnDecodeFrame;

typedef struct XarnEncodeParams {
  int32_t codec;            // 0 (AVC) or 1 (MPEG-2)
  int32_t implementation;   // Media SDK implementation value
  int32_t colourType;       // colour of the pictures the caller supplies
  uint32_t width;           // (16) not 0
  uint32_t height;          // (16) not 0
  uint32_t qualityLevel;    // (16) 1 to 9, scales the bitrate
  uint32_t gopRefDistance;  // (16)
  uint32_t gopSize;         // (16)
  uint32_t frameRate;       // whole frames per second; 0 means 30
} XarnEncodeParams;

typedef struct XarnEncodeFrame {
  const uint8_t* picture;  // in: one uncompressed picture in the set-up colour and size
  uint32_t reserved1;      // not read
  uint32_t reserved2;      // not read
  uint8_t* output;         // in: the caller's buffer for the compressed data
  uint32_t outLength;      // out: bytes written to the output
  uint32_t outFrameType;   // out: frame type of the compressed frame
} XarnEncodeFrame;

// Creates a decode pipeline without initialising it; 0 when it cannot be
// allocated or `handle` is null.
int XarnDECODE_Init(void** handle);
// Creates and initialises a decode pipeline. On a codec other than 0..2 or a
// failed initialisation the pipeline is deleted, *handle becomes null and
// the result is 0.
int XarnDECODE_Initiailize(void** handle, const XarnCodecParams* params);
// Initialises an existing (closed) pipeline.
int XarnDECODE_Open(void* handle, const XarnCodecParams* params);
// Decodes one chunk into frame->output. The picture is the decoder's whole
// frame, laid out and reported at the frame size, which is the picture size
// rounded up to 16 (to 32 in height for interlaced streams): a 1920 x 1080
// stream gives 1920 x 1088, the visible picture where the stream's crop
// puts it (here the top 1080 lines). Rows follow each other without gaps:
// NV12 is width x height of Y, then
// height / 2 rows of width bytes of U V pairs; YV12 the Y plane, then
// (width / 2) x (height / 2) of U, then of V; YUY2 and UYVY 2 x width bytes
// a row; RGB3 3 x width bytes a row (B, G, R). The buffer must hold that
// much: width x height x 3 / 2, x 2 or x 3 bytes of the frame size. For
// NV12 the decoder writes into the buffer itself, so after a failed chunk
// it may hold a picture all the same (no size is reported then).
// Result: 0 only after the Media SDK reported incompatible parameters
// (-14), a lost device (-13) or a failed device (-17), each of which resets
// the decoder; 1 for every other outcome, other errors included (they are
// logged), so that a caller feeding a stream chunk by chunk goes on.
int XarnDECODE_Process(void* handle, XarnDecodeFrame* frame);
// Closes the pipeline's session, decoder and frames; the handle stays valid.
int XarnDECODE_Close(void* handle);
// Closes and deletes the pipeline.
int XarnDECODE_Uninit(void* handle);
int XarnDECODE_Uninitiailize(void* handle);

int XarnENCODE_Init(void** handle);
// Refused parameters log "XarnENCODE_Initiailize Fail 1", a failed
// initialisation "XarnENCODE_Initiailize Fail 2"; then as for decode.
int XarnENCODE_Initiailize(void** handle, const XarnEncodeParams* params);
int XarnENCODE_Open(void* handle, const XarnEncodeParams* params);
// Encodes one picture into frame->output; 1 when the pipeline reported no
// error. A lost or failed device is logged and resets the encoder.
int XarnENCODE_Process(void* handle, XarnEncodeFrame* frame);
int XarnENCODE_Close(void* handle);
int XarnENCODE_Uninit(void* handle);
int XarnENCODE_Uninitiailize(void* handle);

// Video processing: the pipeline only reports its calls to the debugger
// output. `mode` must not be null.
int XarnVPP_Initiailize(void** handle, const int* mode);
int XarnVPP_Process(void* handle);
int XarnVPP_Uninitiailize(void* handle);

#ifdef __cplusplus
}
#endif
