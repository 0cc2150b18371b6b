/*
 * Wraps each outside decoder in the common VideoDecoder interface, turning its return codes into
 * DecodeResult. A caller gets an adapter from the factory, opens it, then feeds it frames. When
 * the output is too small, Yarvik and Quillet keep the decoded picture for WritePending, while
 * Velbin and JPEG check the size first and want the same frame again. Umbrek and Kesselin report
 * only success or failure.
 */
#include "netclient/bank/video_decoders.h"

#include <vector>

#include "h264dec/include/Velbin.h"
#include "outside/ijl/ijl.h"
#include "outside/kesselin/kesselin.h"
#include "outside/quillet/quillet.h"
#include "outside/umbrek/umbrek.h"
#include "outside/yarvik/yarvik.h"

namespace quorvel {
namespace {

std::size_t BgrFrameBytes(int width, int height) {
  // Both factors are widened before multiplying, so the product is not formed in int. Rows are
  // counted without padding: 1920 by 1088 needs 6,266,880 bytes.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

class YarvikDecoder : public VideoDecoder {
 public:
  bool Open(const DecoderOpen& o) override {
    // Output format and options of the outside decoder's open record.
    YARVIK_OPEN_PARAM p{o.channel, o.width, o.height, 3, 1, 1, 73, 0};
    return m_decoder.Initialize(&p) == 1;
  }
  DecodeResult Decode(const BYTE* data, int length, bool key, DecodeOutput* out) override {
    int rc = m_decoder.Decompress(data, length, out->data, out->capacity, key ? 1 : 0, &out->width, &out->height);
    // The picture has been decoded when space is short, so the caller must use WritePending rather
    // than send the frame again.
    return rc == YARVIK_OK ? DecodeResult::kDone : rc == YARVIK_NEED_SPACE ? DecodeResult::kNeedSpace
                                                                          : DecodeResult::kFailed;
  }
  bool WritePending(BYTE* output, std::size_t capacity) override {
    return m_decoder.WritePicture(output, capacity) == 1;
  }
  bool GivesPlanes() const override { return true; }
  DecodeResult DecodePlanes(const BYTE* data, int length, bool key, avvideo::Planes* planes,
                            DecodeOutput* out) override {
    // Decodes without an output buffer; the size is stored in `out` here, before it is known
    // whether planes can be had.
    if (m_decoder.DecompressOnly(data, length, key ? 1 : 0, &out->width, &out->height) != YARVIK_OK)
      return DecodeResult::kFailed;
    // A picture without planes is still held by the decoder, so kNeedSpace sends the caller to
    // WritePending with the size already filled in.
    return m_decoder.GetPlanes(planes) == 1 ? DecodeResult::kDone : DecodeResult::kNeedSpace;
  }

 private:
  CAPIDecoderClass m_decoder;
};

// CVelbin takes the size of the caller's buffer at Initialize and refuses a
// larger picture (reporting its size); the adapter then initialises again
// with that size so the next frame fits, and this one is lost.
class VelbinDecoder : public VideoDecoder {
 public:
  static constexpr int kLargestWidth = 1920, kLargestHeight = 1088;

  bool Open(const DecoderOpen& o) override {
    m_velbin.Release();
    // An open without a size keeps the size of an earlier open; on a new object it stays 0 by 0,
    // and Decode then chooses one.
    if (o.width > 0 && o.height > 0) {
      m_width = o.width;
      m_height = o.height;
    }
    return Initialize(o.channel, m_width, m_height);
  }
  DecodeResult Decode(const BYTE* data, int length, bool, DecodeOutput* out) override {
    if (m_width <= 0 || m_height <= 0) {
      // A frame without a size: make room for the largest picture first.
      m_width = kLargestWidth;
      m_height = kLargestHeight;
      Initialize(m_channel, m_width, m_height);
    }
    // Tested before Decompress sees the data, so the same frame can be passed again with a larger
    // buffer. The size reported is the one the decoder was initialised for, which may exceed the
    // picture's own.
    if (BgrFrameBytes(m_width, m_height) > out->capacity) {
      out->width = m_width;
      out->height = m_height;
      return DecodeResult::kTooSmall;
    }
    _tag_Tovr_DECOMPRESS_PARAM p{};
    p.pRGBBuffer = out->data;
    p.nOutputKind = VELBIN_OUTPUT_BGR24;
    p.nInputLength = length;
    p.pInputData = data;
    int rc = m_velbin.Decompress(&p);
    out->width = p.nOutWidth;
    out->height = p.nOutHeight;
    if (rc == 1) return DecodeResult::kDone;
    // One larger side is enough, and both sides are then replaced. Going from 1920 by 1088 to a
    // reported 1088 by 1920, the width shrinks while the height grows. A failure with no larger
    // size reported leaves the decoder as it is.
    if (p.nOutWidth > 0 && p.nOutHeight > 0 && (p.nOutWidth > m_width || p.nOutHeight > m_height)) {
      m_width = p.nOutWidth;
      m_height = p.nOutHeight;
      Initialize(m_channel, m_width, m_height);
    }
    return DecodeResult::kFailed;
  }
  bool WritePending(BYTE*, std::size_t) override { return false; }

 private:
  bool Initialize(int channel, int width, int height) {
    // Kept so that Decode can initialise again for the same channel without a DecoderOpen.
    m_channel = channel;
    tag_Tovr_INITIALIZE_PARAM p{channel, width, height};
    return m_velbin.Initialize(&p) == 1;
  }
  CVelbin m_velbin;
  int m_channel = 0;
  int m_width = 0, m_height = 0;
};

class QuilletDecoder : public VideoDecoder {
 public:
  ~QuilletDecoder() override {
    // Closing takes the same flag the handle was opened with, which is why the flag is a member.
    if (m_handle) QuilletClose(m_handle, m_flag5);
  }
  bool Open(const DecoderOpen& o) override {
    m_flag5 = o.format == 5 ? 1 : 0;
    m_handle = QuilletOpen(o.width, o.height, m_flag5, 0, 0);
    return m_handle != nullptr;
  }
  DecodeResult Decode(const BYTE* data, int length, bool, DecodeOutput* out) override {
    int rc = QuilletDecode(m_handle, data, out->data, &out->width, &out->height, length, 0, m_flag5, out->capacity);
    if (rc == QUILLET_ERR_SPACE) return DecodeResult::kNeedSpace;
    // Only a positive result counts as a picture; zero is a failure, just as a negative code is.
    return rc > 0 ? DecodeResult::kDone : DecodeResult::kFailed;
  }
  bool WritePending(BYTE* output, std::size_t capacity) override {
    return QuilletWritePicture(m_handle, output, capacity) > 0;
  }

 private:
  QUILLET_HANDLE m_handle = nullptr;
  int m_flag5 = 0;
};

// Every JPEG frame stands alone: read its size, then the picture.
class JpegDecoder : public VideoDecoder {
 public:
  // Nothing is carried between frames: the library's properties are set up inside each Decode.
  bool Open(const DecoderOpen&) override { return true; }
  DecodeResult Decode(const BYTE* data, int length, bool, DecodeOutput* out) override {
    JPEG_CORE_PROPERTIES p;
    ijlInit(&p);
    p.JPGBytes = data;
    p.JPGSizeBytes = length;
    // The first read takes only the header, giving the size needed to check the buffer before any
    // pixels are written.
    if (ijlRead(&p, IJL_JBUFF_READPARAMS) != IJL_OK || p.JPGWidth <= 0 || p.JPGHeight <= 0) return DecodeResult::kFailed;
    out->width = p.JPGWidth;
    out->height = p.JPGHeight;
    // A 704 by 576 picture needs 1,216,512 bytes. With less, the size is already in `out`, and the
    // next call starts again from the header.
    if (BgrFrameBytes(p.JPGWidth, p.JPGHeight) > out->capacity) return DecodeResult::kTooSmall;
    p.DIBBytes = out->data;
    p.DIBCapacity = out->capacity;
    p.DIBWidth = p.JPGWidth;
    p.DIBHeight = p.JPGHeight;  // positive: bottom-up rows
    int rc = ijlRead(&p, IJL_JBUFF_READWHOLEIMAGE);
    ijlFree(&p);
    return rc == IJL_OK ? DecodeResult::kDone : DecodeResult::kFailed;
  }
  bool WritePending(BYTE*, std::size_t) override { return false; }
};

class UmbrekDecoder : public VideoDecoder {
 public:
  bool Open(const DecoderOpen&) override {
    // The work area is allocated once and a second Open leaves it untouched. The decoder is given
    // raw pointers into this vector, so it must not be resized afterwards.
    if (m_work.empty()) {
      m_work.assign(CMVIADec::kWorkBytes, 0);
      std::uint8_t* parts[6];
      for (int i = 0; i < 6; ++i) parts[i] = m_work.data() + CMVIADec::kWorkOffsets[i];
      m_decoder.SetWorkArea(m_work.data(), parts);
    }
    return true;
  }
  DecodeResult Decode(const BYTE* data, int length, bool, DecodeOutput* out) override {
    return m_decoder.Decode(data, length, out->data, out->capacity, out->width, out->height) == 1
               ? DecodeResult::kDone
               : DecodeResult::kFailed;
  }
  bool WritePending(BYTE*, std::size_t) override { return false; }

 private:
  // Declared before the decoder so that it is destroyed after it, keeping the work area alive for
  // the decoder's whole life.
  std::vector<std::uint8_t> m_work;
  CMVIADec m_decoder;
};

class KesselinDecoder : public VideoDecoder {
 public:
  ~KesselinDecoder() override { m_decoder.Close(); }
  bool Open(const DecoderOpen& o) override {
    return m_decoder.Initialize(o.channel, o.width, o.height, 3, 1, 1, 73, 0) == 1;
  }
  DecodeResult Decode(const BYTE* data, int length, bool, DecodeOutput* out) override {
    return m_decoder.Decompress(data, length, out->data, out->capacity, &out->width, &out->height) == 1
               ? DecodeResult::kDone
               : DecodeResult::kFailed;
  }
  // Decode never answers kNeedSpace here, so there is no kept picture to write.
  bool WritePending(BYTE*, std::size_t) override { return false; }

 private:
  CKesselin m_decoder;
};

class Standard : public VideoDecoderFactory {
 public:
  // The pool number is ignored, since these adapters do not differ by pool; it matters to other
  // factories. Each call makes a new, unopened decoder that the caller owns.
  std::unique_ptr<VideoDecoder> Make(DecoderKind kind, int) override {
    switch (kind) {
      case DecoderKind::kUmbrek: return std::make_unique<UmbrekDecoder>();
      case DecoderKind::kQuillet: return std::make_unique<QuilletDecoder>();
      case DecoderKind::kKesselin: return std::make_unique<KesselinDecoder>();
      case DecoderKind::kJpeg: return std::make_unique<JpegDecoder>();
      case DecoderKind::kYarvik: return std::make_unique<YarvikDecoder>();
      case DecoderKind::kVelbin: return std::make_unique<VelbinDecoder>();
    }
    // Reached only for a value outside the enumeration, so a caller converting from a number must
    // be ready for null.
    return nullptr;
  }
};

}  // namespace

VideoDecoderFactory& StandardDecoders() {
  // Built on the first call and shared by every caller. It has no data members, so calls to Make
  // do not affect one another.
  static Standard factory;
  return factory;
}

}  // namespace quorvel
