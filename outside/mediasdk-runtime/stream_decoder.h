// One elementary stream decoded by libavcodec: the runtime's decoder
// behind MFXVideoDECODE_*.
//
// Bytes come from the application's bitstream record chunk by chunk. The
// libavcodec parser cuts them into pictures; the bytes it takes are
// consumed from the record (DataOffset moves on, DataLength goes down), so
// the application may refill the buffer behind what is left. Two kinds of
// bytes are left in the record: a sequence header whose end has not arrived
// yet, and a sequence header of a larger frame than the decoder was set up
// for (MFX_ERR_INCOMPATIBLE_VIDEO_PARAM: the application re-reads the
// header and starts a decoder of the new size).
//
// An AVC chunk that is one whole access unit, the usual case of a camera's
// stream, is not parsed: it is held as it is until the drain or the next
// bytes (which go to the parser behind it).
//
// Draining (no bitstream) hands the bytes the parser still holds to the
// decoder as the last picture of the chunk and gives out every picture the
// decoder can give without ending the stream: ending it inside libavcodec
// would drop the reference pictures, and a recorder's stream goes on after
// each chunk. MPEG-2 pictures are put in display order here (libavcodec
// gives them in decoding order), so a drain gives out the last reference
// picture too; until the first B-picture of a stream every picture is
// given at once, as a stream without B-pictures is shown. AVC pictures
// that libavcodec holds back for reordering (B-frames) come out when later
// data pushes them out.
//
// Threads: one thread at a time (the session's).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <mfxvideo.h>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

namespace mfxsw {

class StreamDecoder {
 public:
  // A decoder for MFX_CODEC_AVC, MFX_CODEC_MPEG2 or MFX_CODEC_VC1 that
  // takes frames up to `width` x `height`. MFX_ERR_UNSUPPORTED for another
  // codec, MFX_ERR_MEMORY_ALLOC when libavcodec cannot set one up.
  static mfxStatus Open(mfxU32 codecId, mfxU16 width, mfxU16 height, std::unique_ptr<StreamDecoder>* out);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // Decodes until a picture is ready (0: Picture() holds it until the next
  // call), the bitstream is used up (MFX_ERR_MORE_DATA), or a larger
  // sequence header is next in it (MFX_ERR_INCOMPATIBLE_VIDEO_PARAM).
  // `bitstream` null drains. Data libavcodec finds corrupt is skipped.
  mfxStatus Next(mfxBitstream* bitstream);
  // The last picture Next gave: the whole decoded frame, its visible part in
  // the crop fields.
  const AVFrame* Picture() const { return picture_; }

 private:
  StreamDecoder() = default;
  bool OpenParser();
  bool OpenCodec(const mfxU8* header, size_t size);
  bool Receive();
  bool GiveHeld();
  void Send(const mfxU8* data, int size);
  mfxStatus Feed(mfxBitstream* bitstream);
  mfxStatus Parse(const mfxU8* padded, size_t size, size_t* taken);
  mfxStatus FlushParser();
  size_t UsableBytes(const mfxBitstream& bitstream, bool* larger) const;

  mfxU32 codecId_ = 0;
  mfxU16 width_ = 0, height_ = 0;
  AVCodecContext* codec_ = nullptr;
  AVCodecContext* parserContext_ = nullptr;  // what the parser learns stays apart from the decoder
  AVCodecParserContext* parser_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* decoded_ = nullptr;
  AVFrame* held_ = nullptr;  // MPEG-2 reference picture shown after the B-pictures behind it
  bool seenB_ = false;
  bool parserHolds_ = false;  // bytes given to the parser since its last packet
  std::vector<mfxU8> unparsed_;  // one AVC access unit kept from the parser until the drain
};

}  // namespace mfxsw
