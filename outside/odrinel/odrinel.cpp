// Odrinel over libavcodec: an H.264 parser feeding the H.264 decoder.
#include "outside/odrinel/odrinel.h"

#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

struct OdrinelDecoder {
  AVCodecContext* context = nullptr;
  AVCodecParserContext* parser = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;     // the picture handed out
  AVFrame* incoming = nullptr;  // where the decoder delivers
  // The parser may read a little past the data it is given, so input is
  // staged in a buffer with libavcodec's padding; it only ever grows.
  std::vector<std::uint8_t> staging;
  ODRINEL_PICTURE picture{};
  bool held = false;

  ~OdrinelDecoder() {
    av_frame_free(&incoming);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (parser) av_parser_close(parser);
    avcodec_free_context(&context);
  }
};

namespace {

std::int32_t PictureType(AVPictureType type) {
  switch (type) {
    case AV_PICTURE_TYPE_I: return ODRINEL_PICTURE_I;
    case AV_PICTURE_TYPE_P: return ODRINEL_PICTURE_P;
    case AV_PICTURE_TYPE_B: return ODRINEL_PICTURE_B;
    default: return ODRINEL_PICTURE_UNKNOWN;
  }
}

int Describe(OdrinelDecoder& d) {
  const AVFrame& f = *d.frame;
  if ((f.format != AV_PIX_FMT_YUV420P && f.format != AV_PIX_FMT_YUVJ420P) || f.width <= 0 ||
      f.height <= 0 || f.linesize[0] < f.width || f.linesize[1] < (f.width + 1) / 2 ||
      f.linesize[2] < (f.width + 1) / 2) {
    av_frame_unref(d.frame);
    return ODRINEL_ERR_FORMAT;
  }
  d.picture = ODRINEL_PICTURE{f.data[0],   f.data[1],   f.data[2], f.linesize[0],
                              f.linesize[1], f.linesize[2], f.width,   f.height,
                              PictureType(f.pict_type)};
  d.held = true;
  return ODRINEL_OK;
}

// Sends one parsed frame and takes what it yields; with low delay a frame
// without B-frames comes out at once. Should one packet yield two pictures,
// the later one is kept.
int DecodePacket(OdrinelDecoder& d, std::uint8_t* data, int size) {
  d.packet->data = data;
  d.packet->size = size;
  int rc = avcodec_send_packet(d.context, d.packet);
  d.packet->data = nullptr;
  d.packet->size = 0;
  if (rc < 0 && rc != AVERROR(EAGAIN)) return ODRINEL_ERR_STREAM;
  bool got = false;
  while ((rc = avcodec_receive_frame(d.context, d.incoming)) == 0) {
    av_frame_unref(d.frame);
    av_frame_move_ref(d.frame, d.incoming);
    got = true;
  }
  if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
    av_frame_unref(d.frame);
    return ODRINEL_ERR_STREAM;
  }
  return got ? Describe(d) : ODRINEL_OK;
}

}  // namespace

int OdrinelPrepare() {
  return avcodec_find_decoder(AV_CODEC_ID_H264) ? ODRINEL_OK : ODRINEL_ERR_NO_DECODER;
}

int OdrinelFinish() { return ODRINEL_OK; }

int OdrinelOpen(ODRINEL_HANDLE* handle) {
  if (!handle) return ODRINEL_ERR_ARGUMENT;
  *handle = nullptr;
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (!codec) return ODRINEL_ERR_NO_DECODER;
  auto* d = new (std::nothrow) OdrinelDecoder;
  if (!d) return ODRINEL_ERR_NO_MEMORY;
  d->context = avcodec_alloc_context3(codec);
  d->parser = av_parser_init(AV_CODEC_ID_H264);
  d->packet = av_packet_alloc();
  d->frame = av_frame_alloc();
  d->incoming = av_frame_alloc();
  if (!d->context || !d->parser || !d->packet || !d->frame || !d->incoming) {
    delete d;
    return ODRINEL_ERR_NO_MEMORY;
  }
  // Live video: output each picture as soon as it is complete. Frame
  // threads would hold pictures back by one frame per thread.
  d->context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  d->context->thread_count = 1;
  d->context->thread_type = FF_THREAD_SLICE;
  // Every call ends on a frame boundary; without this the parser would keep
  // the last frame until the next one's start code arrives.
  d->parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
  if (avcodec_open2(d->context, codec, nullptr) < 0) {
    delete d;
    return ODRINEL_ERR_NO_DECODER;
  }
  *handle = d;
  return ODRINEL_OK;
}

int OdrinelDecode(ODRINEL_HANDLE d, const std::uint8_t* data, int length, int* consumed) {
  if (!d || !consumed || length < 0 || (length > 0 && !data)) return ODRINEL_ERR_ARGUMENT;
  *consumed = 0;
  if (d->held) return ODRINEL_ERR_PICTURE_HELD;
  if (length == 0) return ODRINEL_OK;
  const std::size_t need = static_cast<std::size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE;
  if (d->staging.size() < need) d->staging.resize(need);
  std::memcpy(d->staging.data(), data, static_cast<std::size_t>(length));
  std::memset(d->staging.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);

  int used = 0;
  while (used < length) {
    std::uint8_t* out = nullptr;
    int outSize = 0;
    int n = av_parser_parse2(d->parser, d->context, &out, &outSize, d->staging.data() + used,
                             length - used, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (n < 0) return ODRINEL_ERR_STREAM;
    used += n;
    *consumed = used;
    if (outSize > 0) {
      if (int rc = DecodePacket(*d, out, outSize); rc != ODRINEL_OK) return rc;
      if (d->held) break;  // one picture per call; the caller comes back for the rest
    }
    if (n == 0 && outSize == 0) break;
  }
  return ODRINEL_OK;
}

int OdrinelGetPicture(ODRINEL_HANDLE d, const ODRINEL_PICTURE** picture) {
  if (!d || !picture) return ODRINEL_ERR_ARGUMENT;
  *picture = d->held ? &d->picture : nullptr;
  return ODRINEL_OK;
}

int OdrinelReleasePicture(ODRINEL_HANDLE d, const ODRINEL_PICTURE* picture) {
  if (!d || !d->held || picture != &d->picture) return ODRINEL_ERR_ARGUMENT;
  av_frame_unref(d->frame);
  d->held = false;
  return ODRINEL_OK;
}

int OdrinelClose(ODRINEL_HANDLE d) {
  if (!d) return ODRINEL_ERR_ARGUMENT;
  delete d;
  return ODRINEL_OK;
}
