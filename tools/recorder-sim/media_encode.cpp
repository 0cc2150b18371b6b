/*
 * Draws a moving test pattern and codes it in memory, one buffer per picture. PatternYuv supplies
 * the pixels for all the encoders: Encode feeds them as planes to a libavcodec encoder chosen by
 * EncodeMpeg4 or EncodeH264, while EncodeJpeg derives RGB from the luma and hands it to libjpeg. A
 * missing encoder, or one that fails to open, shows as an empty result rather than an error.
 * SplitAccessUnits and ReadWholeFile serve streams that were coded elsewhere.
 */
#include "tools/recorder-sim/media_encode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace recorder_sim {

namespace {

// Six bits hold camera + 1 for cameras 0 to 31, since the largest value, 32, is 100000 in binary.
constexpr int kMarkBlocks = 6;

// A hue per camera: 32 points around the colour circle, neighbours far apart.
void CameraHue(int camera, BYTE* u, BYTE* v) {
  // 13 and 32 share no factor, so cameras 0 to 31 get 32 different angles: camera 1 lands at
  // 146.25 degrees, camera 2 at 292.5. Camera 32 would repeat camera 0. The radius of 100 around
  // 128 keeps both values within a byte.
  const double angle = 2 * M_PI * ((camera * 13) % 32) / 32.0;
  *u = static_cast<BYTE>(128 + 100 * std::cos(angle));
  *v = static_cast<BYTE>(128 + 100 * std::sin(angle));
}

void DrawCameraMark(BYTE* luma, int width, int height, int camera) {
  // The row takes at most half the width and a block at most a quarter of the height, unless the
  // minimum of 2 applies: 704x480 gives min(58, 120) = 58. The loops below still clip to the
  // picture for sizes where that minimum is too large.
  const int block = std::max(2, std::min(width / (2 * kMarkBlocks), height / 4));
  for (int b = 0; b < kMarkBlocks; ++b) {
    const bool one = ((camera + 1) >> (kMarkBlocks - 1 - b)) & 1;
    for (int y = 0; y < block && y < height; ++y)
      for (int x = b * block; x < (b + 1) * block && x < width; ++x) {
        // The grey outline separates neighbouring blocks of equal value, so that they can be
        // counted.
        const bool edge = y == 0 || y == block - 1 || x == b * block || x == (b + 1) * block - 1;
        luma[static_cast<std::size_t>(y) * width + x] = edge ? 128 : (one ? 235 : 16);
      }
  }
}

}  // namespace

std::vector<BYTE> PatternYuv(int width, int height, int index, int camera) {
  std::size_t luma = static_cast<std::size_t>(width) * height;
  // Rounded up so that an odd last column or row still has chroma: width 5 gives 3 samples.
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  const std::size_t chroma = static_cast<std::size_t>(cw) * ch;
  std::vector<BYTE> yuv(luma + 2 * chroma);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      yuv[static_cast<std::size_t>(y) * width + x] = static_cast<BYTE>((x * 2 + y + index * 5) & 0xFF);
  BYTE* u = yuv.data() + luma;
  BYTE* v = u + chroma;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      u[static_cast<std::size_t>(y) * cw + x] = static_cast<BYTE>(64 + ((x + index) & 127));
      v[static_cast<std::size_t>(y) * cw + x] = static_cast<BYTE>(192 - ((y + index) & 127));
    }
  // The flat hue replaces the moving chroma, so in a marked picture only the luma outside the
  // blocks still changes from frame to frame.
  if (camera >= 0) {
    BYTE hu = 0, hv = 0;
    CameraHue(camera, &hu, &hv);
    std::fill(u, u + chroma, hu);
    std::fill(v, v + chroma, hv);
    DrawCameraMark(yuv.data(), width, height, camera);
  }
  return yuv;
}

namespace {

std::vector<std::vector<BYTE>> Encode(const AVCodec* codec, int width, int height, int count, int gop,
                                      int camera = -1) {
  std::vector<std::vector<BYTE>> frames;
  if (!codec) return frames;
  // This setting is global to libavutil, so it holds for the whole process and not just for this
  // encoder.
  av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not wanted
  AVCodecContext* c = avcodec_alloc_context3(codec);
  AVFrame* f = av_frame_alloc();
  AVPacket* p = av_packet_alloc();
  c->width = width;
  c->height = height;
  // With a tick of 1/30 second, the picture index can serve directly as pts below.
  c->time_base = {1, 30};
  c->framerate = {30, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = gop;
  // B-frames would make packets leave in another order than the pictures went in; callers match
  // buffers to pictures by index.
  c->max_b_frames = 0;
  c->bit_rate = 1'000'000;
  c->thread_count = 1;
  // These are private options of libx264, so they are set only for that encoder. The zerolatency
  // tune turns off lookahead, which would hold pictures back.
  if (std::strcmp(codec->name, "libx264") == 0) {
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    av_opt_set(c->priv_data, "profile", "baseline", 0);
  }
  if (avcodec_open2(c, codec, nullptr) == 0) {
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    av_frame_get_buffer(f, 0);
    // Takes packets until the encoder has none ready. The bytes are copied out before the unref,
    // which gives up the packet's data.
    auto drain = [&] {
      while (avcodec_receive_packet(c, p) == 0) {
        frames.emplace_back(p->data, p->data + p->size);
        av_packet_unref(p);
      }
    };
    for (int i = 0; i < count; ++i) {
      // The encoder may still hold a reference to the buffer of the last picture; this gives f a
      // buffer of its own before it is overwritten.
      av_frame_make_writable(f);
      std::vector<BYTE> yuv = PatternYuv(width, height, i, camera);
      const int cw = (width + 1) / 2, ch = (height + 1) / 2;
      const std::size_t luma = static_cast<std::size_t>(width) * height, chroma = static_cast<std::size_t>(cw) * ch;
      const BYTE* src[3] = {yuv.data(), yuv.data() + luma, yuv.data() + luma + chroma};
      for (int plane = 0; plane < 3; ++plane) {
        int w = plane ? cw : width, h = plane ? ch : height;
        // Copied row by row because linesize may be wider than the picture for alignment, while
        // the source planes are packed.
        for (int y = 0; y < h; ++y) std::memcpy(f->data[plane] + y * f->linesize[plane], src[plane] + y * w, w);
      }
      f->pts = i;
      f->pict_type = i % gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
      avcodec_send_frame(c, f);
      drain();
    }
    // A null frame tells the encoder that the input has ended, so the last drain gets whatever it
    // still holds.
    avcodec_send_frame(c, nullptr);
    drain();
  }
  av_packet_free(&p);
  av_frame_free(&f);
  avcodec_free_context(&c);
  return frames;
}

}  // namespace

std::vector<std::vector<BYTE>> EncodeMpeg4(int width, int height, int count, int gop) {
  return Encode(avcodec_find_encoder(AV_CODEC_ID_MPEG4), width, height, count, gop);
}

std::vector<std::vector<BYTE>> EncodeH264(int width, int height, int count, int gop, int camera) {
  // Asked for by name, so no other H.264 encoder stands in for libx264; without it the result is
  // empty.
  return Encode(avcodec_find_encoder_by_name("libx264"), width, height, count, gop, camera);
}

std::vector<BYTE> EncodeJpeg(int width, int height, int index, int quality) {
  std::vector<BYTE> yuv = PatternYuv(width, height, index);
  std::vector<BYTE> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    rgb[i * 3] = yuv[i];
    rgb[i * 3 + 1] = static_cast<BYTE>(255 - yuv[i]);
    rgb[i * 3 + 2] = static_cast<BYTE>(yuv[i] / 2);
  }
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0, libjpeg allocates and grows the output itself; out and size are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it has to be set first.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<BYTE> jpeg(out, out + size);
  jpeg_destroy_compress(&info);
  // jpeg_destroy_compress does not release the memory destination's buffer; that is left to the
  // caller.
  std::free(out);
  return jpeg;
}

std::vector<std::vector<BYTE>> SplitAccessUnits(const std::vector<BYTE>& s) {
  std::vector<std::size_t> starts;
  // The low five bits of the byte after the start code are the NAL type, and 9 is the delimiter:
  // 0x09 matches, 0x67 (type 7) does not. Only four-byte start codes count. Bytes before the first
  // delimiter are dropped, and a stream without one gives no units.
  for (std::size_t i = 0; i + 4 < s.size(); ++i)
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 0 && s[i + 3] == 1 && (s[i + 4] & 0x1F) == 9) starts.push_back(i);
  std::vector<std::vector<BYTE>> units;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // A unit runs to the next delimiter, the last one to the end: starts 0 and 900 in 1500 bytes
    // give units of 900 and 600.
    std::size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
    units.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(starts[k]), s.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return units;
}

// A file that cannot be opened reads as empty, just like an empty file.
std::vector<BYTE> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace recorder_sim
