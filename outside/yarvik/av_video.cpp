#include "outside/yarvik/av_video.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/convert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace avvideo {
namespace {

// (Re)allocates the scaler's BGR picture when the size changes; libavutil
// aligns and pads its rows for the widest vectors of this processor.
bool SizeBgr(AVFrame& bgr, int width, int height) {
  if (bgr.data[0] && bgr.width == width && bgr.height == height) return true;
  av_frame_unref(&bgr);
  bgr.format = AV_PIX_FMT_BGR24;
  bgr.width = width;
  bgr.height = height;
  return av_frame_get_buffer(&bgr, 0) == 0;
}

}  // namespace

struct Decoder::State {
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* incoming = nullptr;
  SwsContext* scaler = nullptr;
  // libswscale's vector writers store whole vectors and so run past the end
  // of a row; they need rows aligned and padded as libavutil allocates them.
  // The picture is scaled here, top-down, and its rows copied out, so the
  // caller's buffer can be exactly width x 3 x height bytes.
  AVFrame* bgr = nullptr;
  bool have_picture = false;
  // libavcodec may read a little past the data: input is staged with
  // padding, in a buffer libavcodec can take a reference to. Given bytes
  // without one it would copy them into memory of its own for every packet.
  AVBufferRef* staging = nullptr;

  ~State() {
    av_buffer_unref(&staging);
    sws_freeContext(scaler);
    av_frame_free(&bgr);
    av_frame_free(&incoming);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
};

Decoder::Decoder() = default;
Decoder::~Decoder() = default;

bool Decoder::IsOpen() const { return m_state != nullptr; }
void Decoder::Close() { m_state.reset(); }

bool Decoder::Open(Codec codec, int width, int height) {
  Close();
  const AVCodec* c = avcodec_find_decoder(codec == Codec::kH264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
  if (!c) return false;
  auto s = std::make_unique<State>();
  s->context = avcodec_alloc_context3(c);
  s->packet = av_packet_alloc();
  s->frame = av_frame_alloc();
  s->incoming = av_frame_alloc();
  s->bgr = av_frame_alloc();
  if (!s->context || !s->packet || !s->frame || !s->incoming || !s->bgr) return false;
  // Live video: a whole frame in, its picture out in the same call.
  s->context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  s->context->thread_count = 1;
  if (width > 0 && height > 0) {
    s->context->width = width;
    s->context->height = height;
  }
  if (avcodec_open2(s->context, c, nullptr) < 0) return false;
  m_state = std::move(s);
  return true;
}

bool Decoder::Decode(const std::uint8_t* data, int length, int* width, int* height) {
  if (!m_state || !data || length <= 0) return false;
  State& s = *m_state;
  const std::size_t need = static_cast<std::size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE;
  // The buffer is written again only when libavcodec let go of it.
  if (!s.staging || !av_buffer_is_writable(s.staging) || static_cast<std::size_t>(s.staging->size) < need) {
    const std::size_t had = s.staging ? static_cast<std::size_t>(s.staging->size) : 0;
    av_buffer_unref(&s.staging);
    s.staging = av_buffer_alloc(std::max(need + need / 4, had));  // key pictures grow it seldom
    if (!s.staging) return false;
  }
  std::memcpy(s.staging->data, data, static_cast<std::size_t>(length));
  std::memset(s.staging->data + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  s.packet->buf = av_buffer_ref(s.staging);
  if (!s.packet->buf) return false;
  s.packet->data = s.staging->data;
  s.packet->size = length;
  int rc = avcodec_send_packet(s.context, s.packet);
  av_packet_unref(s.packet);
  if (rc < 0 && rc != AVERROR(EAGAIN)) return false;
  bool got = false;
  while (avcodec_receive_frame(s.context, s.incoming) == 0) {
    av_frame_unref(s.frame);
    av_frame_move_ref(s.frame, s.incoming);
    got = true;
  }
  if (!got || s.frame->width <= 0 || s.frame->height <= 0) return false;
  s.have_picture = true;
  if (width) *width = s.frame->width;
  if (height) *height = s.frame->height;
  return true;
}

bool Decoder::WriteBgr(std::uint8_t* out, std::size_t capacity) {
  if (!m_state || !m_state->have_picture || !out) return false;
  State& s = *m_state;
  const AVFrame& f = *s.frame;
  std::size_t row = static_cast<std::size_t>(f.width) * 3;
  if (row * static_cast<std::size_t>(f.height) > capacity) return false;
  if (f.format == AV_PIX_FMT_YUV420P) {
    // What cameras send: converted in one pass, straight into the caller's
    // rows bottom-up, with the same BT.601 studio-range factors.
    const auto step = static_cast<std::ptrdiff_t>(row);
    picture::ToBgr24(picture::Planar(f.data[0], f.linesize[0], f.data[1], f.linesize[1], f.data[2], f.linesize[2],
                                     f.width, f.height),
                     picture::RgbFormula::kSixteenBitFraction, out + step * (f.height - 1), -step);
    return true;
  }
  s.scaler = sws_getCachedContext(s.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                                  f.height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
  if (!s.scaler || !SizeBgr(*s.bgr, f.width, f.height)) return false;
  if (sws_scale(s.scaler, f.data, f.linesize, 0, f.height, s.bgr->data, s.bgr->linesize) != f.height) return false;
  // Bottom-up: picture row 0 is the buffer's last row.
  for (int y = 0; y < f.height; ++y)
    std::memcpy(out + row * static_cast<std::size_t>(f.height - 1 - y),
                s.bgr->data[0] + static_cast<std::ptrdiff_t>(y) * s.bgr->linesize[0], row);
  return true;
}

bool Decoder::GetPlanes(Planes* planes) const {
  if (!m_state || !m_state->have_picture || !planes) return false;
  const AVFrame& f = *m_state->frame;
  if (f.format != AV_PIX_FMT_YUV420P) return false;
  planes->picture = picture::Planar(f.data[0], f.linesize[0], f.data[1], f.linesize[1], f.data[2], f.linesize[2],
                                    f.width, f.height);
  planes->frame = &f;
  return true;
}

PlaneHold::PlaneHold() = default;

PlaneHold::~PlaneHold() { av_frame_free(&m_frame); }

bool PlaneHold::Take(const Planes& planes) {
  Release();
  if (!planes.frame) return false;
  if (!m_frame) m_frame = av_frame_alloc();
  // A reference to the same buffers: the planes' pointers stay as they are.
  if (!m_frame || av_frame_ref(m_frame, static_cast<const AVFrame*>(planes.frame)) < 0) return false;
  m_held = planes;
  m_held.frame = m_frame;
  return true;
}

void PlaneHold::Release() {
  if (m_frame) av_frame_unref(m_frame);
  m_held = Planes{};
}

}  // namespace avvideo
