// One elementary stream encoded by libavcodec: the runtime's encoder behind
// MFXVideoENCODE_*. AVC goes through libx264, MPEG-2 through libavcodec's
// own mpeg2video.
//
// The encoder honours the application's rate control (VBR or CBR: target
// and maximum bitrate, buffer size and initial delay), GOP size, GOP
// reference distance (distance - 1 B-pictures) and target usage (1-2
// "medium", 3-4 "faster", 5-7 "veryfast"; 0 counts as 4). It looks no
// pictures ahead, so a stream without B-pictures gives each compressed
// picture from the call that took its source; B-pictures hold back as
// many pictures as there are B-pictures in a row.
//
// Threads: one thread at a time (the session's). libavcodec may cut a
// picture into slices that its own threads encode.
#pragma once

#include <memory>

#include <mfxvideo.h>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace mfxsw {

// The parameters an encoder can be set up with: MFX_ERR_NONE, or
// MFX_ERR_UNSUPPORTED for another codec or rate control, or
// MFX_ERR_INVALID_VIDEO_PARAM for anything else it cannot take (input not
// from system memory, frames that are not NV12 4:2:0 of a size aligned to
// 16, a crop outside the frame, no frame rate or bitrate).
mfxStatus CheckEncodeParams(const mfxVideoParam& par);

// `par` with what the encoder decided filled in: maximum bitrate, initial
// delay and buffer size when they were 0.
mfxVideoParam CompleteEncodeParams(const mfxVideoParam& par);

class StreamEncoder {
 public:
  // An encoder for parameters that passed CheckEncodeParams and
  // CompleteEncodeParams. MFX_ERR_MEMORY_ALLOC when libavcodec cannot set
  // one up.
  static mfxStatus Open(const mfxVideoParam& par, std::unique_ptr<StreamEncoder>* out);
  ~StreamEncoder();
  StreamEncoder(const StreamEncoder&) = delete;
  StreamEncoder& operator=(const StreamEncoder&) = delete;

  // The picture to fill before Encode, of the crop size; valid until the
  // next call. Null on a lack of memory.
  AVFrame* Input();
  // Encodes the picture filled into Input() (`drain` false) or gives out
  // what the encoder still holds (`drain` true; the next picture after a
  // finished drain begins a new stream). 0 with Packet() holding one
  // compressed picture until the next call; MFX_ERR_MORE_DATA when none is
  // ready; MFX_ERR_UNKNOWN when libavcodec fails.
  mfxStatus Encode(bool drain);
  const AVPacket* Packet() const { return packet_; }
  // The Media SDK frame type of Packet(): MFX_FRAMETYPE_I, _P or _B, with
  // _REF for I and P and _IDR for a key picture of AVC.
  mfxU16 PacketFrameType() const;

 private:
  StreamEncoder() = default;
  bool OpenCodec();

  mfxVideoParam params_{};
  AVCodecContext* codec_ = nullptr;
  AVFrame* input_ = nullptr;
  AVPacket* packet_ = nullptr;
  long long nextPts_ = 0;
  bool ended_ = false;  // a drain ran to its end
};

}  // namespace mfxsw
