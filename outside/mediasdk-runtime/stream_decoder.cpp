#include "stream_decoder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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

// An Exp-Golomb number read from the bytes in front of `end`: 1 read, 0
// when its bits go past `end`, -1 when it is longer than a macroblock
// number can be.
int ReadUnsignedGolomb(const mfxU8* data, const mfxU8* end, unsigned* value) {
  const size_t bytes = std::min<size_t>(static_cast<size_t>(end - data), 5);
  std::uint64_t bits = 0;
  for (size_t i = 0; i < bytes; ++i) bits |= std::uint64_t{data[i]} << (56 - 8 * i);
  const size_t available = 8 * bytes;
  int zeros = 0;
  while (zeros < 20 && zeros < int(available) && !(bits & (std::uint64_t{1} << (63 - zeros)))) ++zeros;
  if (zeros == 20) return -1;
  if (size_t(2 * zeros + 1) > available) return bytes == 5 ? -1 : 0;
  *value = static_cast<unsigned>((bits >> (63 - 2 * zeros)) - 1);
  return 1;
}

// Whether AVC bytes hold no start of a second access unit by the rules
// libavcodec's parser cuts pictures with: after a slice, a parameter set,
// SEI or delimiter, or a slice whose first macroblock is not behind the
// last slice's, begins the next picture. A start code whose header has not
// all arrived decides nothing yet.
bool OneAvcAccessUnit(const mfxU8* data, size_t size) {
  const mfxU8* const end = data + size;
  bool sliceSeen = false;
  unsigned lastMb = 0;
  for (const mfxU8* p = data; p + 3 < end;) {
    p = static_cast<const mfxU8*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (!p || p + 3 >= end) break;
    if (p[1] != 0 || p[2] != 1) {
      ++p;
      continue;
    }
    p += 3;
    const int type = *p & 0x1F;
    if (type == 6 || type == 7 || type == 8 || type == 9) {
      if (sliceSeen) return false;
    } else if (type == 1 || type == 2 || type == 5) {
      unsigned mb = 0;
      const int read = ReadUnsignedGolomb(p + 1, end, &mb);
      if (read < 0) return false;
      if (read == 0) break;
      if (sliceSeen && mb <= lastMb) return false;
      sliceSeen = true;
      lastMb = mb;
    }
  }
  return true;
}

}  // namespace

mfxStatus StreamDecoder::Open(mfxU32 codecId, mfxU16 width, mfxU16 height, std::unique_ptr<StreamDecoder>* out) {
  const AVCodecID id = ToAvCodec(codecId);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  if (!codec) return MFX_ERR_UNSUPPORTED;
  std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
  decoder->codecId_ = codecId;
  decoder->width_ = width, decoder->height_ = height;
  decoder->codec_ = avcodec_alloc_context3(codec);
  // The parser's context only carries what the parser learns: one without a
  // decoder's private state, which for H.264 is hundreds of kilobytes that
  // every stream's start would fault in page by page for nothing.
  decoder->parserContext_ = avcodec_alloc_context3(nullptr);
  if (decoder->parserContext_) {
    decoder->parserContext_->codec_type = AVMEDIA_TYPE_VIDEO;
    decoder->parserContext_->codec_id = id;
  }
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

// Gives `size` bytes (padded for libavcodec) to the parser until it has
// taken them all, each picture it cuts to the decoder.
mfxStatus StreamDecoder::Parse(const mfxU8* padded, size_t size, size_t* taken) {
  mfxU8* out = nullptr;
  int outSize = 0;
  const int used = av_parser_parse2(parser_, parserContext_, &out, &outSize, padded, static_cast<int>(size),
                                    AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
  if (used < 0 || (used == 0 && outSize == 0)) return MFX_ERR_UNDEFINED_BEHAVIOR;  // never loop on a stuck parser
  *taken = static_cast<size_t>(used);
  if (used > 0) parserHolds_ = true;
  if (outSize > 0) Send(out, outSize);
  return MFX_ERR_NONE;
}

// An AVC chunk that is one access unit, given whole while the parser holds
// nothing (a camera's access unit a chunk, drained after each), is held
// apart and goes to the decoder at the drain as it is: the parser would cut
// the same packet, but it clears a buffer of the picture's size for each
// picture it cuts and must be opened anew after each drain. Bytes that come
// before the drain go to the parser behind the held ones.
mfxStatus StreamDecoder::Feed(mfxBitstream* bs) {
  if (bs->DataLength == 0) return MFX_ERR_MORE_DATA;
  bool larger = false;
  const size_t usable = std::min<size_t>(UsableBytes(*bs, &larger), INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE);
  if (usable == 0) return larger ? MFX_ERR_INCOMPATIBLE_VIDEO_PARAM : MFX_ERR_MORE_DATA;
  const mfxU8* data = bs->Data + bs->DataOffset;
  if (codecId_ == MFX_CODEC_AVC && !parserHolds_ && unparsed_.empty() && OneAvcAccessUnit(data, usable)) {
    unparsed_.assign(data, data + usable);
    bs->DataOffset += static_cast<mfxU32>(usable);
    bs->DataLength -= static_cast<mfxU32>(usable);
    return MFX_ERR_NONE;
  }
  if (!unparsed_.empty()) {
    t_input.assign(unparsed_.begin(), unparsed_.end());
    t_input.resize(unparsed_.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    for (size_t done = 0, taken = 0; done < unparsed_.size(); done += taken)
      if (const mfxStatus parsed = Parse(t_input.data() + done, unparsed_.size() - done, &taken);
          parsed != MFX_ERR_NONE)
        return parsed;
    unparsed_.clear();
  }
  t_input.assign(data, data + usable);
  t_input.resize(usable + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  size_t taken = 0;
  if (const mfxStatus parsed = Parse(t_input.data(), usable, &taken); parsed != MFX_ERR_NONE) return parsed;
  bs->DataOffset += static_cast<mfxU32>(taken);
  bs->DataLength -= static_cast<mfxU32>(taken);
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
      if (!unparsed_.empty()) {
        Send(unparsed_.data(), static_cast<int>(unparsed_.size()));
        unparsed_.clear();
        continue;
      }
      if (!parserHolds_) return GiveHeld() ? MFX_ERR_NONE : MFX_ERR_MORE_DATA;
      if (const mfxStatus flushed = FlushParser(); flushed != MFX_ERR_NONE) return flushed;
      continue;
    }
    if (const mfxStatus fed = Feed(bs); fed != MFX_ERR_NONE) return fed;
  }
}

}  // namespace mfxsw
