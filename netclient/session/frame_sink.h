// Where the receivers hand coded pictures and sound: the decoder bank and
// frame assembly of the client object. The receivers decide which pictures
// go (camera bound, key-picture gate, codec, size) and own the output
// buffers; the sink decodes into them (or, for a client that takes live
// pictures as planes, hands the decoder's planes) and reports what came
// out.
//
// Threads: called on a session's worker thread, under the receiver's frame
// lock; several receivers may call one sink at once.
#pragma once

#include <cstddef>

#include "netclient/protocol/frame_layouts.h"
#include "picture/convert.h"
#include "platform/base/wintypes.h"

namespace quorvel {

struct PictureJob {
  int site = 0;
  int channel = 0;       // the camera number, 0 to 31
  int codec = -1;        // format code (CodecFromByte)
  int width = 0, height = 0;
  bool key = false;
  bool playback = false;
  const BYTE* data = nullptr;
  int length = 0;
  BYTE* output = nullptr;            // 24-bit BGR, bottom-up rows
  std::size_t output_capacity = 0;   // bytes; at least width * height * 4
};

struct DecodedPicture {
  int width = 0, height = 0;
  unsigned long length = 0;  // bytes written to the output
  // A live picture the client takes as planes comes so instead (frame set:
  // nothing was written; readable until the camera's next picture).
  picture::Yuv420 planes;
  const void* frame = nullptr;
};

// Frames that frame assembly takes whole (binary picture header, body).
struct AssemblyFrame {
  int site = 0;
  int session_kind = 0;
  int reply_index = 0;  // "IR", "DR" (live), "SR", "MD" (playback)
  PictureHeader header;
  const BYTE* body = nullptr;
  int body_length = 0;
  // The receiver's 32 per-camera request marks (bits 0 and 1 set: a key
  // picture was accepted), shared with frame assembly's key gate.
  int* request_marks = nullptr;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Decodes one coded picture; false when nothing came out.
  virtual bool DecodePicture(const PictureJob& job, DecodedPicture* out) = 0;
  // Decodes a sound block of the given sound codec kind (5, 8, 10, 13 or
  // another) into 16-bit PCM at 8,000 Hz; returns the bytes written (0: none).
  virtual int DecodeSound(int site, int codec_kind, const BYTE* data, int length, BYTE* output, int capacity) = 0;
  virtual void AssembleFrame(const AssemblyFrame& frame) = 0;
};

}  // namespace quorvel
