#include "stream_decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "stream_header.h"

namespace mfxsw {
namespace {

AVCodecID ToAvCodec(mfxU32 codecId) {
  switch (codecId) {
    case MFX_CODEC_AVC: return AV_CODEC_ID_H264;
    case MFX_CODEC_MPEG2: return AV_CODEC_ID_MPEG2VIDEO;
    case MFX_CODEC_VC1: return AV_CODEC_ID_VC1;
    default: return AV_CODEC_ID_NONE;
  }
}

// Where the first VC-1 picture (frame start code) begins, or `size`.
size_t Vc1FrameStart(const mfxU8* data, size_t size) {
  for (size_t i = 0; i + 3 < size; ++i)
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0x0D) return i;
  return size;
}

// The parser copies its input with the padding libavcodec reads ahead, so
// it never reads from the application's buffer directly.
thread_local std::vector<mfxU8> t_input;

}  // namespace

mfxStatus StreamDecoder::Open(mfxU32 codecId, mfxU16 width, mfxU16 height, std::unique_ptr<StreamDecoder>* out) {
  const AVCodecID id = ToAvCodec(codecId);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  if (!codec) return MFX_ERR_UNSUPPORTED;
  std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
  decoder->codecId_ = codecId;
  decoder->width_ = width, decoder->height_ = height;
  decoder->codec_ = avcodec_alloc_context3(codec);
  decoder->parserContext_ = avcodec_alloc_context3(codec);
  decoder->packet_ = av_packet_alloc();
  decoder->picture_ = av_frame_alloc();
  decoder->decoded_ = av_frame_alloc();
  decoder->held_ = av_frame_alloc();
  if (!decoder->codec_ || !decoder->parserContext_ || !decoder->packet_ || !decoder->picture_ ||
      !decoder->decoded_ || !decoder->held_ || !decoder->OpenParser())
    return MFX_ERR_MEMORY_ALLOC;
  decoder->codec_->apply_cropping = 0;  // the surface carries the crop
  // A parser started anew on a chunk without parameter sets complains of
  // them on every picture; it only cuts pictures, so it is kept quiet. The
  // decoder's own complaints still reach the log.
  decoder->parserContext_->log_level_offset = AV_LOG_DEBUG;
  if (codecId == MFX_CODEC_MPEG2) decoder->codec_->flags |= AV_CODEC_FLAG_LOW_DELAY;  // ordered in Receive
  // VC-1 needs its sequence header before it opens; it comes with the data.
  if (codecId != MFX_CODEC_VC1 && !decoder->OpenCodec(nullptr, 0)) return MFX_ERR_MEMORY_ALLOC;
  *out = std::move(decoder);
  return MFX_ERR_NONE;
}

StreamDecoder::~StreamDecoder() {
  if (parser_) av_parser_close(parser_);
  avcodec_free_context(&codec_);
  avcodec_free_context(&parserContext_);
  av_packet_free(&packet_);
  av_frame_free(&picture_);
  av_frame_free(&decoded_);
  av_frame_free(&held_);
}

bool StreamDecoder::OpenParser() {
  parser_ = av_parser_init(ToAvCodec(codecId_));
  parserHolds_ = false;
  return parser_ != nullptr;
}

// VC-1 takes the sequence header and entry point in front of its first
// picture as its set-up data; a picture before any sequence header cannot
// be decoded and is dropped.
bool StreamDecoder::OpenCodec(const mfxU8* data, size_t size) {
  if (codecId_ == MFX_CODEC_VC1) {
    const HeaderSearch search = FindSequenceHeader(MFX_CODEC_VC1, data, size);
    if (search.result != HeaderScan::Found) return false;
    const size_t end = Vc1FrameStart(data, size);
    if (end <= search.offset) return false;
    const size_t length = end - search.offset;
    codec_->extradata = static_cast<uint8_t*>(av_mallocz(length + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!codec_->extradata) return false;
    std::memcpy(codec_->extradata, data + search.offset, length);
    codec_->extradata_size = static_cast<int>(length);
  }
  return avcodec_open2(codec_, nullptr, nullptr) == 0;
}

bool StreamDecoder::Receive() {
  if (!avcodec_is_open(codec_)) return false;
  av_frame_unref(picture_);
  while (avcodec_receive_frame(codec_, decoded_) == 0) {
    if (decoded_->pict_type == AV_PICTURE_TYPE_B) seenB_ = true;
    if (codecId_ != MFX_CODEC_MPEG2 || decoded_->pict_type == AV_PICTURE_TYPE_B || !seenB_) {
      av_frame_move_ref(picture_, decoded_);
      return true;
    }
    // A reference picture is shown once the B-pictures decoded after it
    // are: when the next reference picture comes, or at a drain.
    const bool held = held_->buf[0] != nullptr;
    if (held) av_frame_move_ref(picture_, held_);
    av_frame_move_ref(held_, decoded_);
    if (held) return true;
  }
  return false;
}

bool StreamDecoder::GiveHeld() {
  if (!held_->buf[0]) return false;
  av_frame_unref(picture_);
  av_frame_move_ref(picture_, held_);
  return true;
}

// Corrupt data is skipped: the next picture may decode again.
void StreamDecoder::Send(const mfxU8* data, int size) {
  if (!avcodec_is_open(codec_) && !OpenCodec(data, static_cast<size_t>(size))) return;
  packet_->data = const_cast<mfxU8*>(data);  // not kept: libavcodec copies it
  packet_->size = size;
  avcodec_send_packet(codec_, packet_);
  av_packet_unref(packet_);
}

// The bytes the parser may take: all of them, or those in front of a
// sequence header that must stay in the bitstream (unfinished, or of a
// frame larger than this decoder's).
size_t StreamDecoder::UsableBytes(const mfxBitstream& bs, bool* larger) const {
  const mfxU8* data = bs.Data + bs.DataOffset;
  for (size_t from = 0; from < bs.DataLength;) {
    const HeaderSearch search = FindSequenceHeader(codecId_, data + from, bs.DataLength - from);
    const size_t at = from + search.offset;
    switch (search.result) {
      case HeaderScan::Absent: return bs.DataLength;
      case HeaderScan::Incomplete: return at;
      case HeaderScan::Unsupported: *larger = true; return at;
      case HeaderScan::Found:
        if (search.header.width > width_ || search.header.height > height_) {
          *larger = true;
          return at;
        }
        from = at + 3;
    }
  }
  return bs.DataLength;
}

mfxStatus StreamDecoder::Feed(mfxBitstream* bs) {
  if (bs->DataLength == 0) return MFX_ERR_MORE_DATA;
  bool larger = false;
  const size_t usable = std::min<size_t>(UsableBytes(*bs, &larger), INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE);
  if (usable == 0) return larger ? MFX_ERR_INCOMPATIBLE_VIDEO_PARAM : MFX_ERR_MORE_DATA;
  t_input.assign(bs->Data + bs->DataOffset, bs->Data + bs->DataOffset + usable);
  t_input.resize(usable + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  mfxU8* out = nullptr;
  int outSize = 0;
  const int used = av_parser_parse2(parser_, parserContext_, &out, &outSize, t_input.data(), static_cast<int>(usable),
                                    AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
  if (used < 0 || (used == 0 && outSize == 0)) return MFX_ERR_UNDEFINED_BEHAVIOR;  // never loop on a stuck parser
  bs->DataOffset += static_cast<mfxU32>(used);
  bs->DataLength -= static_cast<mfxU32>(used);
  if (used > 0) parserHolds_ = true;
  if (outSize > 0) Send(out, outSize);
  return MFX_ERR_NONE;
}

mfxStatus StreamDecoder::FlushParser() {
  mfxU8* out = nullptr;
  int outSize = 0;
  av_parser_parse2(parser_, parserContext_, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
  if (outSize > 0) Send(out, outSize);
  // A parser that has been told the data ended starts over for the next
  // chunk.
  av_parser_close(parser_);
  return OpenParser() ? MFX_ERR_NONE : MFX_ERR_MEMORY_ALLOC;
}

mfxStatus StreamDecoder::Next(mfxBitstream* bs) {
  for (;;) {
    if (Receive()) return MFX_ERR_NONE;
    if (!bs) {
      if (!parserHolds_) return GiveHeld() ? MFX_ERR_NONE : MFX_ERR_MORE_DATA;
      if (const mfxStatus flushed = FlushParser(); flushed != MFX_ERR_NONE) return flushed;
      continue;
    }
    if (const mfxStatus fed = Feed(bs); fed != MFX_ERR_NONE) return fed;
  }
}

}  // namespace mfxsw
