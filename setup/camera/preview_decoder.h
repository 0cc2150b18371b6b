// Decoding of the recorder's own encoded frames for the camera page's
// preview (program mode 3): MPEG-4 through the Quillet codec, JPEG through
// the JPEG library, both into one picture buffer that this object owns.
//
// Pictures are 24-bit BGR with packed rows. MPEG-4 answers a negative
// height: its rows are bottom-up. JPEG answers a positive height: its rows
// are top-down.
//
// The MPEG-4 decoder is kept open while its frame size stays; the buffer
// is kept while it is large enough for what either decoder needs, so
// frames of the two codecs may alternate in any order and sizes.
//
// Sizes and lengths come from another process, so they are checked: a
// side of 0 or above kMaxSide, or a frame longer than kMaxFrameLength (the
// recorder's shared frame buffer), is refused. A refused or failed frame
// answers 0 and leaves the buffer (and the picture in it) as it was.
//
// Threads: one thread at a time (the page's preview thread).
#pragma once

#include <vector>

#include "outside/quillet/quillet.h"
#include "platform/base/wintypes.h"

inline constexpr int kCodecMpeg4 = 6;
inline constexpr int kCodecJpeg = 9;

class CPreviewDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr int kMaxFrameLength = 1244260;

  CPreviewDecoder() = default;
  ~CPreviewDecoder() { CloseDecoder(); }
  CPreviewDecoder(const CPreviewDecoder&) = delete;
  CPreviewDecoder& operator=(const CPreviewDecoder&) = delete;

  // Codec 6 MPEG-4 (`width` and `height` in: the frame's size as the
  // recorder reports it) or 9 JPEG (size from the frame). 1 with the
  // picture in GetPicture(), its size out in *width / *height and its byte
  // count in *size; 0 otherwise.
  int DecodeFrame(int codec, const BYTE* data, int length, int* width, int* height, DWORD* size);

  // 1 when an MPEG-4 decoder for this size is open (a decoder of another
  // size is closed first).
  int OpenMpeg4Decoder(int width, int height);
  // Closes the MPEG-4 decoder and frees the picture buffer.
  void CloseDecoder();

  const BYTE* GetPicture() const { return m_picture.empty() ? nullptr : m_picture.data(); }
  size_t GetPictureSize() const { return m_picture.size(); }
  // The size of the open MPEG-4 decoder (0 x 0 when none); how often it
  // was opened, for checking that a size change reopens it.
  int GetMpeg4Width() const { return m_nMpeg4Width; }
  int GetMpeg4Height() const { return m_nMpeg4Height; }
  int GetMpeg4OpenCount() const { return m_nMpeg4Opens; }

 private:
  int DecodeMpeg4(const BYTE* data, int length, int* width, int* height, DWORD* size);
  int DecodeJpeg(const BYTE* data, int length, int* width, int* height, DWORD* size);
  void CloseMpeg4();
  // Makes the buffer hold at least `bytes`, keeping the picture in it; a
  // larger buffer is kept as it is.
  void ReserveBuffer(size_t bytes);

  QUILLET_HANDLE m_hMpeg4 = nullptr;
  int m_nMpeg4Width = 0;
  int m_nMpeg4Height = 0;
  int m_nMpeg4Opens = 0;
  std::vector<BYTE> m_picture;
  // Size of the picture last written into the buffer.
  int m_nDecWidth = 0;
  int m_nDecHeight = 0;
};
