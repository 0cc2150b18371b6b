// Velbin: H.264 decompression for one video channel.
//
// CVelbin decodes whole H.264 frames (Annex B access units, one frame per
// Decompress call) and writes the picture in the pixel format the caller
// asks for. Each object owns one decoder; it is used by one thread at a
// time and has no threads or locks of its own.
//
// Results are 1 (done) or 0 (nothing produced); only a null parameter
// record is reported, as debugger text.
#pragma once

#include <cstdint>
#include <memory>

#if defined(VELBIN_BUILD)
#define VELBIN_API __attribute__((visibility("default")))
#else
#define VELBIN_API
#endif

// Initialize's record.
struct tag_Tovr_INITIALIZE_PARAM {
  std::int32_t nChannel;  // kept, not used for decoding
  std::int32_t nWidth;    // picture size the caller expects; sizes its buffers
  std::int32_t nHeight;
};
static_assert(sizeof(tag_Tovr_INITIALIZE_PARAM) == 12);

// Output kinds of _tag_Tovr_DECOMPRESS_PARAM::nOutputKind. Sizes below are
// the picture's width w and height h; chroma planes are (w + 1) / 2 by
// (h + 1) / 2, which is w × h / 4 for the even sizes H.264 pictures have.
enum : std::int32_t {
  VELBIN_OUTPUT_BGR24 = 0,       // pRGBBuffer: 24-bit BGR, bottom-up, w × 3 bytes a row
  VELBIN_OUTPUT_UYVY = 1,        // pSecondBuffer: U Y V Y, top-down, w × 2 bytes a row
  VELBIN_OUTPUT_BGR24_UYVY = 2,  // both of the above
  VELBIN_OUTPUT_PLANAR_YVU = 4,  // pSecondBuffer: Y plane, then V, then U
  VELBIN_OUTPUT_PLANAR_YUV = 5,  // pSecondBuffer: Y plane, then U, then V
};

// Decompress's record. Pointers are the machine's width; the other fields
// are 32-bit, in this order.
struct _tag_Tovr_DECOMPRESS_PARAM {
  std::uint8_t* pRGBBuffer;        // in: destination of kinds 0 and 2
  std::uint8_t* pSecondBuffer;     // in: destination of kinds 1, 2, 4 and 5
  std::int32_t nOutWidth;          // out: width of the decoded picture
  std::int32_t nOutHeight;         // out: height of the decoded picture
  std::int32_t nOutPictureValue;   // out: the decoder's picture type, passed through
  std::int32_t nOutputKind;        // in: VELBIN_OUTPUT_*
  std::int32_t bPlanesGiven;       // in: non-zero: convert pY/pU/pV, decode nothing
  std::int32_t nInputLength;       // in: bytes at pInputData
  const std::uint8_t* pY;          // in: planes of a decoded picture at the size
  const std::uint8_t* pU;          //     given to Initialize, rows packed
  const std::uint8_t* pV;          //     (strides w and (w + 1) / 2)
  const std::uint8_t* pInputData;  // in: H.264 data, one whole frame
};
static_assert(sizeof(_tag_Tovr_DECOMPRESS_PARAM) == 6 * sizeof(void*) + 6 * sizeof(std::int32_t));

struct VelbinDecoder;

// One channel's decoder. Move-only: a decoder is never shared, so a copy
// could only be a second owner of it; moving hands it over and leaves the
// source released.
class VELBIN_API CVelbin {
 public:
  CVelbin();
  virtual ~CVelbin();  // Release
  CVelbin(const CVelbin&) = delete;
  CVelbin& operator=(const CVelbin&) = delete;
  CVelbin(CVelbin&& other) noexcept;
  CVelbin& operator=(CVelbin&& other) noexcept;

  // Takes the channel and size; opens the decoder when it is not open.
  // 1 ready; 0 the decoder could not be opened (the next call tries again).
  // An object whose decoder is open only takes the new size.
  int Initialize(tag_Tovr_INITIALIZE_PARAM* param);

  // Decodes one frame (or converts the given planes) into the caller's
  // buffers. 1 when a picture was written, 0 otherwise.
  //
  // The caller's buffers must hold the output kind's bytes at the size given
  // to Initialize. A decoded picture larger than that size is not written
  // (0, with its size in nOutWidth/nOutHeight so the caller can initialise
  // again); kinds 4 and 5 copy the Initialize size, which must not exceed
  // the picture. Without an open decoder nothing is decoded (0).
  int Decompress(_tag_Tovr_DECOMPRESS_PARAM* param);

  // Closes and reopens the decoder, forgetting the stream so far.
  // 1 reopened; 0 not (also when the object was never initialised).
  int DecoderReset();

  // Closes the decoder; clears channel, size and the initialised state.
  // The object may be initialised again.
  void Release();

  int GetWidth();
  int GetHeight();

 private:
  int m_nChannel = 0;
  std::unique_ptr<VelbinDecoder> m_pDecoder;
  int m_bInitialized = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
};
