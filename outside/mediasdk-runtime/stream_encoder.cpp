/*
 * Turns encode parameters into an open libavcodec encoder and runs pictures through it one at a
 * time. Parameters are checked and completed first; Open then keeps a copy, because the codec
 * context is built from it again when a new stream starts after a finished drain. For each picture
 * the caller fills the frame from Input and calls Encode, then reads the packet and its frame type
 * before the next Encode empties it. The ended flag and the picture counter carry the stream's
 * state between those calls.
 */
#include "stream_encoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace mfxsw {
namespace {

bool RateControlKnown(mfxU16 method) { return method == MFX_RATECONTROL_VBR || method == MFX_RATECONTROL_CBR; }

mfxU32 Multiplier(const mfxInfoMFX& mfx) { return mfx.BRCParamMultiplier ? mfx.BRCParamMultiplier : 1; }

const char* Preset(mfxU16 targetUsage) {
  if (targetUsage == 1 || targetUsage == 2) return "medium";
  if (targetUsage >= 5) return "veryfast";
  return "faster";
}

// Rates become bits per second and buffer sizes bits, with a KB counted as 1000 bytes: with
// multiplier 1, 4000 Kbps gives 4,000,000 and a 1000 KB buffer gives 8,000,000. The products are
// made in 64 bits and capped, since the buffer fields are plain ints that large multipliers would
// overflow.
void SetRate(const mfxInfoMFX& mfx, AVCodecContext* codec) {
  const int64_t unit = int64_t{Multiplier(mfx)} * 1000;
  codec->bit_rate = mfx.TargetKbps * unit;
  codec->rc_max_rate = (mfx.RateControlMethod == MFX_RATECONTROL_CBR ? mfx.TargetKbps : mfx.MaxKbps) * unit;
  if (mfx.RateControlMethod == MFX_RATECONTROL_CBR) codec->rc_min_rate = codec->bit_rate;
  codec->rc_buffer_size = static_cast<int>(std::min<int64_t>(mfx.BufferSizeInKB * unit * 8, INT32_MAX));
  codec->rc_initial_buffer_occupancy =
      static_cast<int>(std::min<int64_t>(mfx.InitialDelayInKB * unit * 8, codec->rc_buffer_size));
  // MPEG-2's own rate control needs room around the target to work in.
  codec->bit_rate_tolerance = static_cast<int>(std::min<int64_t>(codec->rc_max_rate, INT32_MAX));
}

}  // namespace

mfxStatus CheckEncodeParams(const mfxVideoParam& par) {
  const mfxInfoMFX& mfx = par.mfx;
  if (mfx.CodecId != MFX_CODEC_AVC && mfx.CodecId != MFX_CODEC_MPEG2) return MFX_ERR_UNSUPPORTED;
  if (!RateControlKnown(mfx.RateControlMethod)) return MFX_ERR_UNSUPPORTED;
  if (par.IOPattern != MFX_IOPATTERN_IN_SYSTEM_MEMORY) return MFX_ERR_INVALID_VIDEO_PARAM;
  const mfxFrameInfo& info = mfx.FrameInfo;
  if (info.FourCC != MFX_FOURCC_NV12 || info.ChromaFormat != MFX_CHROMAFORMAT_YUV420) return MFX_ERR_INVALID_VIDEO_PARAM;
  if (!info.Width || !info.Height || info.Width % 16 || info.Height % 16) return MFX_ERR_INVALID_VIDEO_PARAM;
  if (info.PicStruct != MFX_PICSTRUCT_PROGRESSIVE && info.PicStruct != MFX_PICSTRUCT_UNKNOWN)
    return MFX_ERR_INVALID_VIDEO_PARAM;
  // A crop size of 0 stands for the whole frame, as in CompleteEncodeParams, so the test below
  // sees the size that will be encoded. CropX 16 with CropW 0 is therefore refused: 16 + Width
  // exceeds Width.
  const mfxU32 cropW = info.CropW ? info.CropW : info.Width, cropH = info.CropH ? info.CropH : info.Height;
  if (info.CropX + cropW > info.Width || info.CropY + cropH > info.Height || cropW < 2 || cropH < 2)
    return MFX_ERR_INVALID_VIDEO_PARAM;
  if (!info.FrameRateExtN || !info.FrameRateExtD || !mfx.TargetKbps) return MFX_ERR_INVALID_VIDEO_PARAM;
  if (mfx.MaxKbps && mfx.MaxKbps < mfx.TargetKbps) return MFX_ERR_INVALID_VIDEO_PARAM;
  return MFX_ERR_NONE;
}

mfxVideoParam CompleteEncodeParams(const mfxVideoParam& par) {
  mfxVideoParam done = par;
  done.NumExtParam = 0;  // the application's buffers are not kept
  done.ExtParam = nullptr;
  mfxInfoMFX& mfx = done.mfx;
  mfxFrameInfo& info = mfx.FrameInfo;
  if (!info.CropW) info.CropW = info.Width;
  if (!info.CropH) info.CropH = info.Height;
  if (!info.PicStruct) info.PicStruct = MFX_PICSTRUCT_PROGRESSIVE;
  if (!mfx.TargetUsage) mfx.TargetUsage = MFX_TARGETUSAGE_BALANCED;
  // Has to come before the buffer size, which is derived from MaxKbps: 8000 Kbps gives 8000 / 4 =
  // 2000 KB, which is 16,000 kilobits or two seconds.
  if (!mfx.MaxKbps || mfx.RateControlMethod == MFX_RATECONTROL_CBR) mfx.MaxKbps = mfx.TargetKbps;
  // Two seconds at the maximum bitrate, or the initial delay when longer.
  if (!mfx.BufferSizeInKB) mfx.BufferSizeInKB = static_cast<mfxU16>(std::min<mfxU32>(std::max<mfxU32>(mfx.MaxKbps / 4u, 1u), 0xFFFF));
  // A delay longer than the buffer enlarges the buffer instead of being cut. A delay of 0 becomes
  // half of the final buffer, so it is filled in last.
  if (mfx.InitialDelayInKB > mfx.BufferSizeInKB) mfx.BufferSizeInKB = mfx.InitialDelayInKB;
  if (!mfx.InitialDelayInKB) mfx.InitialDelayInKB = mfx.BufferSizeInKB / 2;
  return done;
}

// On failure `out` is left as it was, and the destructor frees whatever part had been set up.
mfxStatus StreamEncoder::Open(const mfxVideoParam& par, std::unique_ptr<StreamEncoder>* out) {
  std::unique_ptr<StreamEncoder> encoder(new StreamEncoder);
  encoder->params_ = par;
  if (!encoder->OpenCodec()) return MFX_ERR_MEMORY_ALLOC;
  encoder->input_ = av_frame_alloc();
  encoder->packet_ = av_packet_alloc();
  if (!encoder->input_ || !encoder->packet_) return MFX_ERR_MEMORY_ALLOC;
  *out = std::move(encoder);
  return MFX_ERR_NONE;
}

StreamEncoder::~StreamEncoder() {
  avcodec_free_context(&codec_);
  av_frame_free(&input_);
  av_packet_free(&packet_);
}

// Serves both Open and the restart in Encode, so it first frees the context of the stream before.
bool StreamEncoder::OpenCodec() {
  avcodec_free_context(&codec_);
  const mfxInfoMFX& mfx = params_.mfx;
  const bool avc = mfx.CodecId == MFX_CODEC_AVC;
  const AVCodec* found = avc ? avcodec_find_encoder_by_name("libx264") : avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
  if (!found || !(codec_ = avcodec_alloc_context3(found))) return false;
  av_log_set_level(AV_LOG_QUIET);  // the runtime reports through its statuses
  codec_->width = mfx.FrameInfo.CropW;
  codec_->height = mfx.FrameInfo.CropH;
  // libx264 takes NV12 as it is; mpeg2video wants separate U and V planes. Input gives its frame
  // this format, and ReadPicture splits the chroma accordingly.
  codec_->pix_fmt = avc ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUV420P;
  codec_->framerate = {static_cast<int>(mfx.FrameInfo.FrameRateExtN), static_cast<int>(mfx.FrameInfo.FrameRateExtD)};
  // One tick is one picture (1001/30000 s at 30000/1001), which is why Encode can simply count pts
  // up by 1.
  codec_->time_base = {codec_->framerate.den, codec_->framerate.num};
  if (mfx.FrameInfo.AspectRatioW && mfx.FrameInfo.AspectRatioH)
    codec_->sample_aspect_ratio = {mfx.FrameInfo.AspectRatioW, mfx.FrameInfo.AspectRatioH};
  if (mfx.GopPicSize) codec_->gop_size = mfx.GopPicSize;
  // A distance of 3 means two B-pictures between references; 0 and 1 both mean none.
  codec_->max_b_frames = mfx.GopRefDist > 1 ? mfx.GopRefDist - 1 : 0;
  // Without it MPEG-2 holds every picture back by one even without B-pictures.
  if (!codec_->max_b_frames) codec_->flags |= AV_CODEC_FLAG_LOW_DELAY;
  codec_->thread_count = 0;  // libavcodec's choice; slices only, so no picture is held back
  codec_->thread_type = FF_THREAD_SLICE;
  SetRate(mfx, codec_);
  if (avc) {
    // These options belong to libx264 alone and must be set before avcodec_open2, which reads
    // them.
    av_opt_set(codec_->priv_data, "preset", Preset(mfx.TargetUsage), 0);
    av_opt_set(codec_->priv_data, "tune", "zerolatency", 0);
  }
  return avcodec_open2(codec_, found, nullptr) == 0;
}

AVFrame* StreamEncoder::Input() {
  // The encoder may still hold a reference to the last picture's buffer. Making the frame writable
  // gives it a buffer of its own then, so filling it cannot change a picture still being encoded.
  if (input_->data[0]) return av_frame_make_writable(input_) == 0 ? input_ : nullptr;
  input_->format = codec_->pix_fmt;
  input_->width = codec_->width;
  input_->height = codec_->height;
  return av_frame_get_buffer(input_, 0) == 0 ? input_ : nullptr;
}

// Each call gives out at most one packet, so a drain is repeated until MFX_ERR_MORE_DATA. A new
// picture must wait for that: between the null frame and EOF libavcodec accepts no frame.
mfxStatus StreamEncoder::Encode(bool drain) {
  av_packet_unref(packet_);
  if (drain) {
    if (!ended_) avcodec_send_frame(codec_, nullptr);  // only the first time: it answers EOF after
  } else {
    if (ended_) {  // libavcodec's encoders do not start again after their end
      if (!OpenCodec()) return MFX_ERR_MEMORY_ALLOC;
      ended_ = false;
    }
    input_->pts = nextPts_++;
    input_->pict_type = AV_PICTURE_TYPE_NONE;
    if (avcodec_send_frame(codec_, input_) < 0) return MFX_ERR_UNKNOWN;
  }
  const int received = avcodec_receive_packet(codec_, packet_);
  if (received == 0) return MFX_ERR_NONE;
  // EOF comes only after the null frame. The context is spent then, so the next picture opens a
  // new one and counts from 0 again.
  if (received == AVERROR_EOF) {
    ended_ = true;
    nextPts_ = 0;
    return MFX_ERR_MORE_DATA;
  }
  return received == AVERROR(EAGAIN) ? MFX_ERR_MORE_DATA : MFX_ERR_UNKNOWN;
}

mfxU16 StreamEncoder::PacketFrameType() const {
  size_t size = 0;
  const uint8_t* stats = av_packet_get_side_data(packet_, AV_PKT_DATA_QUALITY_STATS, &size);
  const bool key = packet_->flags & AV_PKT_FLAG_KEY;
  int type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_P;
  if (stats && size > 4) type = stats[4];
  if (type == AV_PICTURE_TYPE_B) return MFX_FRAMETYPE_B;
  if (type == AV_PICTURE_TYPE_I || key) {
    // An I-picture without the key flag is no IDR, and MPEG-2 has none.
    const bool idr = key && params_.mfx.CodecId == MFX_CODEC_AVC;
    return MFX_FRAMETYPE_I | MFX_FRAMETYPE_REF | (idr ? MFX_FRAMETYPE_IDR : 0);
  }
  return MFX_FRAMETYPE_P | MFX_FRAMETYPE_REF;
}

}  // namespace mfxsw
