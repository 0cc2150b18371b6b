// CVelbin: decoding through Odrinel and converting the picture.
#include "h264dec/include/Velbin.h"

#include <cstdint>
#include <utility>

#include "h264dec/convert.h"
#include "h264dec/decode_loop.h"
#include "outside/odrinel/odrinel.h"
#include "platform/kernel/debug_output.h"

// The open decoder (null when closed).
struct VelbinDecoder {
  ODRINEL_HANDLE handle = nullptr;

  // Decode and GetPicture bind the handle, so DecodeUntilPicture can be given this struct as its
  // decoder.
  int Decode(const std::uint8_t* data, int length, int* consumed) {
    return OdrinelDecode(handle, data, length, consumed);
  }
  int GetPicture(const ODRINEL_PICTURE** picture) { return OdrinelGetPicture(handle, picture); }

  // A failed open is undone here, OdrinelFinish included, so the caller has only to drop the
  // object.
  bool Open() {
    OdrinelPrepare();
    if (OdrinelOpen(&handle) == ODRINEL_OK) return true;
    handle = nullptr;
    OdrinelFinish();
    return false;
  }
  // Undoes Open in reverse order. The null handle makes Decompress refuse input until a later Open
  // succeeds.
  void Close() {
    if (handle) OdrinelClose(handle);
    handle = nullptr;
    OdrinelFinish();
  }
};

namespace {

// Widening before the multiplication matters: 65536 x 65536 is 4294967296, which an int cannot
// hold.
std::int64_t Area(int width, int height) { return std::int64_t{width} * height; }

// Kinds 0, 1 and 2; the picture must fit the buffers sized for
// (fitWidth, fitHeight).
int WritePacked(const velbin::Planes& p, const _tag_Tovr_DECOMPRESS_PARAM& param, int fitWidth,
                int fitHeight) {
  const int kind = param.nOutputKind;
  const bool bgr = kind == VELBIN_OUTPUT_BGR24 || kind == VELBIN_OUTPUT_BGR24_UYVY;
  const bool uyvy = kind == VELBIN_OUTPUT_UYVY || kind == VELBIN_OUTPUT_BGR24_UYVY;
  // Both buffers are checked before anything is written, so kind 2 fills both or neither.
  if ((bgr && !param.pRGBBuffer) || (uyvy && !param.pSecondBuffer)) return 0;
  // Pixel counts are compared, not sides. A 352 x 240 picture has 84480 pixels and is refused when
  // Initialize was given 176 x 120, which is 21120.
  if (Area(p.width, p.height) > Area(fitWidth, fitHeight)) return 0;
  if (bgr) velbin::ToBgr(p, param.pRGBBuffer);
  if (uyvy) velbin::ToUyvy(p, param.pSecondBuffer);
  return 1;
}

// Kinds 4 and 5 copy (width, height) from the top-left of the picture.
int WritePlanar(velbin::Planes p, const _tag_Tovr_DECOMPRESS_PARAM& param, int width, int height) {
  if (!param.pSecondBuffer || width <= 0 || height <= 0) return 0;
  // Here each side must fit, because a narrower or shorter picture would be read past its rows.
  if (width > p.width || height > p.height) return 0;
  // p is a copy, so shrinking it crops the picture while the strides still step over the full
  // source rows.
  p.width = width;
  p.height = height;
  velbin::CopyPlanes(p, param.nOutputKind == VELBIN_OUTPUT_PLANAR_YVU, param.pSecondBuffer);
  return 1;
}

int Write(const velbin::Planes& p, const _tag_Tovr_DECOMPRESS_PARAM& param, int width,
          int height) {
  switch (param.nOutputKind) {
    case VELBIN_OUTPUT_BGR24:
    case VELBIN_OUTPUT_UYVY:
    case VELBIN_OUTPUT_BGR24_UYVY: return WritePacked(p, param, width, height);
    case VELBIN_OUTPUT_PLANAR_YVU:
    case VELBIN_OUTPUT_PLANAR_YUV: return WritePlanar(p, param, width, height);
    // Kind 3 and unknown kinds write nothing.
    default: return 0;
  }
}

}  // namespace

CVelbin::CVelbin() = default;

CVelbin::~CVelbin() { Release(); }

// The source is left with no decoder and zero sizes, so its destructor closes nothing.
CVelbin::CVelbin(CVelbin&& other) noexcept
    : m_nChannel(std::exchange(other.m_nChannel, 0)),
      m_pDecoder(std::move(other.m_pDecoder)),
      m_bInitialized(std::exchange(other.m_bInitialized, 0)),
      m_nWidth(std::exchange(other.m_nWidth, 0)),
      m_nHeight(std::exchange(other.m_nHeight, 0)) {}

CVelbin& CVelbin::operator=(CVelbin&& other) noexcept {
  if (this != &other) {
    // The old decoder must be closed explicitly: VelbinDecoder has no destructor that would do it.
    Release();
    m_nChannel = std::exchange(other.m_nChannel, 0);
    m_pDecoder = std::move(other.m_pDecoder);
    m_bInitialized = std::exchange(other.m_bInitialized, 0);
    m_nWidth = std::exchange(other.m_nWidth, 0);
    m_nHeight = std::exchange(other.m_nHeight, 0);
  }
  return *this;
}

int CVelbin::Initialize(tag_Tovr_INITIALIZE_PARAM* param) {
  if (!param) return 0;
  m_nChannel = param->nChannel;
  m_nWidth = param->nWidth;
  m_nHeight = param->nHeight;
  // A decoder that is already open is kept, so calling Initialize again changes the channel and
  // size without losing the stream.
  if (!m_pDecoder || !m_pDecoder->handle) {
    if (!m_pDecoder) m_pDecoder = std::make_unique<VelbinDecoder>();
    if (!m_pDecoder->Open()) {
      m_pDecoder.reset();
      return 0;
    }
  }
  m_bInitialized = 1;
  return 1;
}

// Returns 1 only when output was written. A result of 0 with the output fields set means that a
// picture was decoded but could not be delivered.
int CVelbin::Decompress(_tag_Tovr_DECOMPRESS_PARAM* param) {
  if (!param) {
    OutputDebugString("VbnDecompressEx => lpData is NULL!! \n");
    return 0;
  }
  if (param->bPlanesGiven) {
    if (!param->pY || !param->pU || !param->pV || m_nWidth <= 0 || m_nHeight <= 0) return 0;
    // Chroma width rounds up, so a width of 37 gives 19 bytes per row.
    const int chromaStride = (m_nWidth + 1) / 2;
    const velbin::Planes given{param->pY,  param->pU,    param->pV, m_nWidth,
                               chromaStride, chromaStride, m_nWidth,  m_nHeight};
    return Write(given, *param, m_nWidth, m_nHeight);
  }
  if (!m_pDecoder || !m_pDecoder->handle) return 0;
  if (param->nInputLength > 0 && !param->pInputData) return 0;

  const ODRINEL_PICTURE* picture = velbin::DecodeUntilPicture<VelbinDecoder, ODRINEL_PICTURE>(
      *m_pDecoder, param->pInputData, param->nInputLength);
  // The output fields keep the caller's values when no picture came.
  if (!picture) return 0;
  int result = 0;
  if (picture->width > 0 && picture->height > 0) {
    const velbin::Planes decoded{picture->y,       picture->u,       picture->v,
                                 picture->yStride, picture->uStride, picture->vStride,
                                 picture->width,   picture->height};
    result = Write(decoded, *param, m_nWidth, m_nHeight);
  }
  param->nOutWidth = picture->width;
  param->nOutHeight = picture->height;
  param->nOutPictureValue = picture->pictureType;
  // The planes belong to the decoder, so the picture goes back only after the last read from it,
  // and also when Write returned 0.
  OdrinelReleasePicture(m_pDecoder->handle, picture);
  return result;
}

// Channel and size survive the reset, but the reference pictures do not, so decoding has to resume
// at an IDR frame.
int CVelbin::DecoderReset() {
  if (!m_pDecoder) return 0;
  m_pDecoder->Close();
  return m_pDecoder->Open() ? 1 : 0;
}

// Zeroing the size also makes Decompress refuse given planes until the next Initialize. A second
// call does no harm.
void CVelbin::Release() {
  if (m_pDecoder) {
    m_pDecoder->Close();
    m_pDecoder.reset();
  }
  m_nChannel = 0;
  m_bInitialized = 0;
  m_nWidth = 0;
  m_nHeight = 0;
}

int CVelbin::GetWidth() { return m_nWidth; }

int CVelbin::GetHeight() { return m_nHeight; }
