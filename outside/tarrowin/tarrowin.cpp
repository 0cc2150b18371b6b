/*
 * Decodes G.726 audio (8 kHz, mono, 4 bits a sample) to 16-bit PCM through libavcodec. The state
 * made by TarrowinCreate keeps its decoder open across TarrowinDecode calls, so the adaptive
 * prediction carries on from chunk to chunk: use one state per stream and feed its chunks in
 * order.
 */
#include "outside/tarrowin/tarrowin.h"

#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

struct TarrowinState {
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::vector<std::uint8_t> staging;
  // The libav free calls accept null, so TarrowinCreate can delete a half-built state.
  ~TarrowinState() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
};

TARROWIN_STATE TarrowinCreate() {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_G726LE);
  if (!codec) return nullptr;
  auto* s = new (std::nothrow) TarrowinState;
  if (!s) return nullptr;
  s->context = avcodec_alloc_context3(codec);
  s->packet = av_packet_alloc();
  s->frame = av_frame_alloc();
  if (s->context && s->packet && s->frame) {
    s->context->sample_rate = 8000;
    // Sets the code size, which the decoder needs before it is opened.
    s->context->bits_per_coded_sample = 4;
    av_channel_layout_default(&s->context->ch_layout, 1);
    if (avcodec_open2(s->context, codec, nullptr) == 0) return s;
  }
  delete s;
  return nullptr;
}

void TarrowinDestroy(TARROWIN_STATE s) { delete s; }

int TarrowinDecode(TARROWIN_STATE s, const std::uint8_t* input, int length, std::uint8_t* output,
                   std::size_t capacity) {
  if (!s || !input || !output || length <= 0 || TarrowinOutputBytes(static_cast<std::size_t>(length)) > capacity)
    return 0;
  // libavcodec may read past the packet's end, hence the copy with zeroed padding.
  s->staging.resize(static_cast<std::size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE);
  std::memcpy(s->staging.data(), input, static_cast<std::size_t>(length));
  std::memset(s->staging.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  s->packet->data = s->staging.data();
  s->packet->size = length;
  int rc = avcodec_send_packet(s->context, s->packet);
  // The packet only borrows the staging bytes, which the next resize may move.
  s->packet->data = nullptr;
  s->packet->size = 0;
  if (rc < 0) return 0;
  std::size_t written = 0;
  while (avcodec_receive_frame(s->context, s->frame) == 0) {
    // Two bytes per mono sample: 160 input bytes give 320 samples, 640 bytes.
    std::size_t bytes = static_cast<std::size_t>(s->frame->nb_samples) * 2;
    if (s->frame->format != AV_SAMPLE_FMT_S16 || written + bytes > capacity) {
      av_frame_unref(s->frame);
      return 0;
    }
    std::memcpy(output + written, s->frame->data[0], bytes);
    written += bytes;
    av_frame_unref(s->frame);
  }
  return static_cast<int>(written);
}
