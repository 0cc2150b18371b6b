/*
 * Turns one encoded frame into packed BGR rows in m_picture, which both codecs share and which
 * only grows until CloseDecoder. DecodeFrame checks the arguments and picks the codec: the MPEG-4
 * path keeps its handle between frames, the JPEG path sets up and frees its library for each one.
 * The caller's size variables change only on success. After an MPEG-4 success the height is
 * negative, so it must be set afresh before the next call.
 */
#include "setup/camera/preview_decoder.h"

#include "outside/ijl/ijl.h"

namespace {

bool SideOk(int side) { return side > 0 && side <= CPreviewDecoder::kMaxSide; }

size_t BgrBytes(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height) * 3; }

}  // namespace

int CPreviewDecoder::DecodeFrame(int codec, const BYTE* data, int length, int* width, int* height, DWORD* size) {
  if (!data || length <= 0 || length > kMaxFrameLength || !width || !height || !size) return 0;
  if (codec == kCodecMpeg4) return DecodeMpeg4(data, length, width, height, size);
  if (codec == kCodecJpeg) return DecodeJpeg(data, length, width, height, size);
  return 0;
}

void CPreviewDecoder::ReserveBuffer(size_t bytes) {
  // Growing may move the storage, so a pointer from GetPicture holds only until the next decode.
  if (m_picture.size() < bytes) m_picture.resize(bytes, 0);
}

// For 176 x 144 the buffer gets at least 176 x 149 x 3 = 78672 bytes, more than the 76032 that
// DecodeFrame reports in *size.
int CPreviewDecoder::OpenMpeg4Decoder(int width, int height) {
  // A refused size returns before the close below, so a decoder already open stays usable.
  if (!SideOk(width) || !SideOk(height)) return 0;
  if (m_hMpeg4 && (width != m_nMpeg4Width || height != m_nMpeg4Height)) CloseMpeg4();
  if (m_hMpeg4) return 1;
  // The codec may write a few rows beyond the picture it reports.
  ReserveBuffer(BgrBytes(width, height + 5));
  m_hMpeg4 = QuilletOpen(width, height, 0, 0, 0);
  if (!m_hMpeg4) return 0;
  m_nMpeg4Width = width;
  m_nMpeg4Height = height;
  ++m_nMpeg4Opens;
  return 1;
}

int CPreviewDecoder::DecodeMpeg4(const BYTE* data, int length, int* width, int* height, DWORD* size) {
  if (!OpenMpeg4Decoder(*width, *height)) return 0;
  int w = *width;
  int h = *height;
  const int result = QuilletDecode(m_hMpeg4, data, m_picture.data(), &w, &h, length, 0, 0, m_picture.size());
  // A stream whose pictures do not fit what its size promised is refused
  // (the codec wrote nothing then).
  if (result < 1 || !SideOk(w) || !SideOk(h)) return 0;
  m_nDecWidth = w;
  m_nDecHeight = h;
  *width = w;
  *height = -h;
  *size = static_cast<DWORD>(BgrBytes(w, h));
  return 1;
}

int CPreviewDecoder::DecodeJpeg(const BYTE* data, int length, int* width, int* height, DWORD* size) {
  JPEG_CORE_PROPERTIES props;
  if (ijlInit(&props) != IJL_OK) return 0;
  props.JPGBytes = data;
  props.JPGSizeBytes = length;
  // The header is read first, so that the sides are checked before memory is reserved for them.
  if (ijlRead(&props, IJL_JBUFF_READPARAMS) != IJL_OK || !SideOk(props.JPGWidth) || !SideOk(props.JPGHeight)) {
    ijlFree(&props);
    return 0;
  }
  const int w = props.JPGWidth;
  const int h = props.JPGHeight;
  ReserveBuffer(BgrBytes(w, h));
  props.DIBBytes = m_picture.data();
  props.DIBCapacity = m_picture.size();
  props.DIBWidth = w;
  props.DIBHeight = -h;  // rows top-down
  props.DIBChannels = 3;  // always BGR, whatever the frame carries
  const int result = ijlRead(&props, IJL_JBUFF_READWHOLEIMAGE);
  // Freed before the result is tested, so that a failed read releases it too.
  ijlFree(&props);
  if (result != IJL_OK) return 0;
  m_nDecWidth = w;
  m_nDecHeight = h;
  *width = w;
  *height = h;
  *size = static_cast<DWORD>(BgrBytes(w, h));
  return 1;
}

void CPreviewDecoder::CloseMpeg4() {
  if (m_hMpeg4) QuilletClose(m_hMpeg4, 0);
  m_hMpeg4 = nullptr;
  m_nMpeg4Width = 0;
  m_nMpeg4Height = 0;
}

void CPreviewDecoder::CloseDecoder() {
  CloseMpeg4();
  m_picture.clear();
  m_picture.shrink_to_fit();
  m_nDecWidth = 0;
  m_nDecHeight = 0;
}
