/*
 * Forwards to one avvideo::Decoder and turns its results into int codes. The decoder keeps its
 * last picture, so a write that lacked room can be repeated without decoding again.
 */
#include "outside/yarvik/yarvik.h"

int CAPIDecoderClass::Initialize(const YARVIK_OPEN_PARAM* param) {
  if (!param) return 0;
  return m_decoder.Open(avvideo::Codec::kH264, param->nWidth, param->nHeight) ? 1 : 0;
}

int CAPIDecoderClass::Decompress(const std::uint8_t* data, int length, std::uint8_t* output, std::size_t capacity,
                                 int /*keyFrame*/, int* width, int* height) {
  int w = 0, h = 0;
  if (!m_decoder.Decode(data, length, &w, &h)) return YARVIK_FAILED;
  // The size goes out before the write is tried, so a caller told YARVIK_NEED_SPACE can compute
  // its buffer: 640 x 480 takes 921600 bytes.
  if (width) *width = w;
  if (height) *height = h;
  return m_decoder.WriteBgr(output, capacity) ? YARVIK_OK : YARVIK_NEED_SPACE;
}

int CAPIDecoderClass::WritePicture(std::uint8_t* output, std::size_t capacity) {
  return m_decoder.WriteBgr(output, capacity) ? 1 : 0;
}

int CAPIDecoderClass::DecompressOnly(const std::uint8_t* data, int length, int /*keyFrame*/, int* width,
                                     int* height) {
  return m_decoder.Decode(data, length, width, height) ? YARVIK_OK : YARVIK_FAILED;
}

int CAPIDecoderClass::GetPlanes(avvideo::Planes* planes) const { return m_decoder.GetPlanes(planes) ? 1 : 0; }

void CAPIDecoderClass::Close() { m_decoder.Close(); }
