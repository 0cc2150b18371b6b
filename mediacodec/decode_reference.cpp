/*
 * Produces reference pictures from a stream and the bytes a caller should get for them. The stream
 * is cut into one chunk per picture by libavcodec's parser, and the chunks go in order through a
 * fresh decoder. A function passed to the decode loop turns each frame into planar 4:2:0, either
 * its visible part or a whole surface, and the layout functions work from that planar form alone.
 */
#include "mediacodec/decode_reference.h"

#include <algorithm>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace tamrix::testing {
namespace {

AVCodecID ToAv(mfxU32 codecId) {
  return codecId == MFX_CODEC_MPEG2 ? AV_CODEC_ID_MPEG2VIDEO : codecId == MFX_CODEC_VC1 ? AV_CODEC_ID_VC1
                                                                                        : AV_CODEC_ID_H264;
}

// Needs apply_cropping off, so that f.width and f.height still include the crop: a height of 1088
// with crop_bottom 8 gives 1080 rows. Rows are copied one at a time because linesize may be wider
// than the picture.
Yuv Visible(const AVFrame& f) {
  Yuv out;
  out.width = f.width - static_cast<int>(f.crop_left + f.crop_right);
  out.height = f.height - static_cast<int>(f.crop_top + f.crop_bottom);
  const int left = static_cast<int>(f.crop_left), top = static_cast<int>(f.crop_top);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* row = f.data[0] + (top + y) * f.linesize[0] + left;
    out.y.insert(out.y.end(), row, row + out.width);
  }
  for (int plane = 1; plane <= 2; ++plane)
    for (int y = 0; y < out.height / 2; ++y) {
      const uint8_t* row = f.data[plane] + (top / 2 + y) * f.linesize[plane] + left / 2;
      (plane == 1 ? out.u : out.v).insert((plane == 1 ? out.u : out.v).end(), row, row + out.width / 2);
    }
  return out;
}

// The whole decoded picture (apply_cropping is off) in the top-left corner
// of a zeroed frame.
Yuv InFrame(const AVFrame& f, int frameWidth, int frameHeight) {
  Yuv out;
  out.width = frameWidth, out.height = frameHeight;
  const int cw = (frameWidth + 1) / 2, ch = (frameHeight + 1) / 2;
  out.y.assign(size_t(frameWidth) * frameHeight, 0);
  out.u.assign(size_t(cw) * ch, 0);
  out.v.assign(size_t(cw) * ch, 0);
  // The smaller size bounds the copy: a larger picture loses its right and bottom edges instead of
  // running past the planes.
  const int w = std::min(f.width, frameWidth), h = std::min(f.height, frameHeight);
  for (int y = 0; y < h; ++y) std::copy_n(f.data[0] + y * f.linesize[0], w, &out.y[size_t(y) * frameWidth]);
  for (int y = 0; y < (h + 1) / 2; ++y) {
    std::copy_n(f.data[1] + y * f.linesize[1], (w + 1) / 2, &out.u[size_t(y) * cw]);
    std::copy_n(f.data[2] + y * f.linesize[2], (w + 1) / 2, &out.v[size_t(y) * cw]);
  }
  return out;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// A file that cannot be opened gives empty bytes, not an error, and SplitPictures then finds no
// pictures.
Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TAMRIX_TESTDATA) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<Bytes> SplitPictures(mfxU32 codecId, const Bytes& stream) {
  std::vector<Bytes> pictures;
  AVCodecParserContext* parser = av_parser_init(ToAv(codecId));
  AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(ToAv(codecId)));
  Bytes padded(stream);
  // The parser may read a little past its input, so zero bytes follow the stream; `left` below
  // counts only the real ones.
  padded.resize(stream.size() + AV_INPUT_BUFFER_PADDING_SIZE);
  size_t at = 0;
  for (;;) {
    uint8_t* out = nullptr;
    int size = 0;
    const int left = static_cast<int>(stream.size() - at);
    const int used = av_parser_parse2(parser, context, &out, &size, padded.data() + at, left, AV_NOPTS_VALUE,
                                      AV_NOPTS_VALUE, 0);
    at += static_cast<size_t>(used);
    if (size > 0) pictures.emplace_back(out, out + size);
    // Tested after the parse, not before: the last call, with no bytes left, makes the parser give
    // up the picture it still holds while waiting for the start of another.
    if (left == 0) break;
  }
  av_parser_close(parser);
  avcodec_free_context(&context);
  return pictures;
}

namespace {

// Every picture of the stream, in display order, as `keep` makes it.
template <typename Keep>
std::vector<Yuv> Decode(mfxU32 codecId, const Bytes& stream, Keep keep) {
  std::vector<Yuv> pictures;
  AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(ToAv(codecId)));
  context->apply_cropping = 0;  // cropped exactly, below
  avcodec_open2(context, nullptr, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Reordering can hold a picture back until later ones have gone in, so one packet may yield no
  // frame or several.
  auto drain = [&] {
    while (avcodec_receive_frame(context, frame) == 0) pictures.push_back(keep(*frame));
  };
  for (Bytes& picture : SplitPictures(codecId, stream)) {
    packet->data = picture.data();
    packet->size = static_cast<int>(picture.size());
    avcodec_send_packet(context, packet);
    drain();
  }
  // The null packet ends the stream and makes the decoder release the frames it still holds.
  avcodec_send_packet(context, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  return pictures;
}

}  // namespace

std::vector<Yuv> ReferenceDecode(mfxU32 codecId, const Bytes& stream) { return Decode(codecId, stream, Visible); }

std::vector<Yuv> ReferenceFrames(mfxU32 codecId, const Bytes& stream, int frameWidth, int frameHeight) {
  return Decode(codecId, stream, [&](const AVFrame& f) { return InFrame(f, frameWidth, frameHeight); });
}

// Must agree with the length of Expected: 5 x 3 has 15 pixels and 3 x 2 samples in each chroma
// plane, so NV12 takes 15 + 2 * 6 = 27 bytes, YUY2 30 and RGB3 45.
size_t LayoutSize(int width, int height, mfxU32 fourCC) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  const size_t chroma = static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
  switch (fourCC) {
    case MFX_FOURCC_NV12:
    case MFX_FOURCC_YV12: return pixels + 2 * chroma;
    case MFX_FOURCC_YUY2:
    case MFX_FOURCC_UYVY: return pixels * 2;
    default: return pixels * 3;
  }
}

Bytes Expected(const Yuv& p, mfxU32 fourCC) {
  Bytes out;
  const int cw = (p.width + 1) / 2;
  auto U = [&](int x, int y) { return p.u[(y / 2) * cw + x / 2]; };
  auto V = [&](int x, int y) { return p.v[(y / 2) * cw + x / 2]; };
  auto Y = [&](int x, int y) { return p.y[y * p.width + x]; };
  switch (fourCC) {
    case MFX_FOURCC_NV12:
      out = p.y;
      for (int y = 0; y < (p.height + 1) / 2; ++y)
        for (int x = 0; x < cw; ++x) out.push_back(p.u[y * cw + x]), out.push_back(p.v[y * cw + x]);
      break;
    case MFX_FOURCC_YV12:
      out = p.y;
      out.insert(out.end(), p.u.begin(), p.u.end());
      out.insert(out.end(), p.v.begin(), p.v.end());
      break;
    case MFX_FOURCC_YUY2:
    case MFX_FOURCC_UYVY:
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; x += 2) {
          // An odd width leaves the last pixel without a partner: 5 pixels make two groups of 4
          // bytes and one of 2, and the 0 in `next` is not written.
          const uint8_t last = Y(x, y), next = x + 1 < p.width ? Y(x + 1, y) : 0;
          const uint8_t quad[2][4] = {{last, U(x, y), next, V(x, y)}, {U(x, y), last, V(x, y), next}};
          const uint8_t* q = quad[fourCC == MFX_FOURCC_UYVY];
          out.insert(out.end(), q, q + (x + 1 < p.width ? 4 : 2));
        }
      break;
    default:
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          // Fixed point with 16 fraction bits; the offsets of 16 for luma and 128 for chroma are
          // folded into the constants: 18148800 is 76284 * 16 + 132252 * 128. With U and V at 128,
          // Y 16 gives 0 for all three bytes and Y 235 gives 254. Other inputs can leave 0 to 255,
          // hence Clamp.
          const int l = 76284 * Y(x, y), u = U(x, y), v = V(x, y);
          out.push_back(Clamp((l + 132252 * u - 18148800) >> 16));
          out.push_back(Clamp((l - 53281 * v - 25625 * u + 8879424) >> 16));
          out.push_back(Clamp((l + 104595 * v - 14608704) >> 16));
        }
  }
  return out;
}

}  // namespace tamrix::testing
