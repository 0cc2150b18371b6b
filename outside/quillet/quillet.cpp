/*
 * Wraps the MPEG-4 decoder behind a C-style handle that owns it. A caller opens, decodes packet by
 * packet and closes; after a lack of space it can fetch the kept picture with a larger buffer.
 */
#include "outside/quillet/quillet.h"

#include <new>

#include "outside/yarvik/av_video.h"

struct QuilletDecoder {
  avvideo::Decoder decoder;
  int width = 0, height = 0;
};

QUILLET_HANDLE QuilletOpen(int width, int height, int flag5, int, int) {
  if (width < 0 || height < 0) return nullptr;
  if (flag5 && width > 640) width = 720;
  auto* d = new (std::nothrow) QuilletDecoder;
  if (!d) return nullptr;
  if (!d->decoder.Open(avvideo::Codec::kMpeg4, width, height < 0 ? -height : height)) {
    delete d;
    return nullptr;
  }
  return d;
}

int QuilletDecode(QUILLET_HANDLE d, const std::uint8_t* data, std::uint8_t* output, int* width, int* height,
                  int length, int, int, std::size_t capacity) {
  if (!d || !data || length <= 0) return QUILLET_ERR_ARGUMENT;
  int w = 0, h = 0;
  if (!d->decoder.Decode(data, length, &w, &h)) return QUILLET_ERR_STREAM;
  d->width = w;
  d->height = h;
  // Written before the copy is tried, so that a caller told QUILLET_ERR_SPACE already knows the
  // size to allocate: width times height times 3 bytes.
  if (width) *width = w;
  if (height) *height = h;
  if (!d->decoder.WriteBgr(output, capacity)) return QUILLET_ERR_SPACE;
  return w * h * 3;
}

int QuilletWritePicture(QUILLET_HANDLE d, std::uint8_t* output, std::size_t capacity) {
  if (!d || !d->decoder.WriteBgr(output, capacity)) return 0;
  return d->width * d->height * 3;
}

void QuilletClose(QUILLET_HANDLE d, int) { delete d; }
