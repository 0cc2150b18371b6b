// Stovane, the recorder file system: CAVISaveDB writes a tile's compressed
// camera stream to a file. This stand-in writes fragmented MP4 through
// libavformat by stream copy (no decoding): one video track, H.264 (codec
// kind 10), MPEG-4 part 2 (codec kinds 5 and 6) or JPEG pictures (codec
// kind 9, each a key frame, the track's size from the first picture's
// frame header); any other codec kind is refused. The track's
// configuration comes from the first key frame (its parameter sets), so
// frames before the first key frame are left out. A
// fragment ends at every key frame and goes to the file at once: a file
// cut off by a crash or a power loss stays playable up to its last whole
// fragment. Timestamps come from the frames' time records where these
// carry milliseconds, else from the moments the frames were handed over.
// Caption records are taken but not stored; the file holds the picture only.
//
// The records are laid out here, field by field, little-endian. One object
// belongs to one thread at a time (the tile's writer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/wintypes.h"

inline constexpr WORD kSaveParamKind = 0x0202;
inline constexpr WORD kSaveAddParamKind = 0x2211;

// One frame's description.
struct tagSAVEPARAM {
  WORD wKind;            //  0 kSaveParamKind
  BYTE byCamera;         //  2 zero-based
  BYTE byCodec;          //  3 codec kind: 5 to 8 (letters E, U, D, L), 9, 10 (H.264)
  SYSTEMTIME time;       //  4 the frame's time record
  BYTE byResolution;     // 20 resolution kind, 255 when the additional record gives the size
  BYTE byKeyFrame;       // 21 nonzero for a key frame (2 for a kept key frame)
  WORD wReserved;        // 22
  DWORD dwFrameLength;   // 24 bytes of compressed frame
  DWORD dwTotalLength;   // 28 with a caption: text length + frame length + 80; else 0
  BYTE reserved[8];      // 32
};
static_assert(sizeof(tagSAVEPARAM) == 40);
static_assert(offsetof(tagSAVEPARAM, time) == 4 && offsetof(tagSAVEPARAM, dwFrameLength) == 24);

// The size of a picture whose resolution kind is 255.
struct tagSAVE_ADDPARAM {
  WORD wKind;            //  0 kSaveAddParamKind, or 0 when unused
  WORD wReserved;        //  2
  LONG nWidth;           //  4
  LONG nHeight;          //  8 absolute
  BYTE reserved[44];     // 12
};
static_assert(sizeof(tagSAVE_ADDPARAM) == 56);
static_assert(offsetof(tagSAVE_ADDPARAM, nHeight) == 8);

// The caption record that may come with a frame: the recorder's 80-byte
// text-overlay record, its text following it.
struct tagTEXT_HEADER {
  BYTE byOn;             //  0 nonzero: drawn
  BYTE pad[3];           //  1
  LONG nStyle;           //  4
  DWORD dwColour;        //  8 0x00BBGGRR
  WORD x, y;             // 12, 14
  LONG nFontHeight;      // 16
  char szFace[32];       // 20
  DWORD dwTextLength;    // 52 bytes of text
  BYTE reserved[24];     // 56
};
static_assert(sizeof(tagTEXT_HEADER) == 80);
static_assert(offsetof(tagTEXT_HEADER, dwTextLength) == 52);

class CAVISaveDB {
 public:
  CAVISaveDB();
  ~CAVISaveDB();  // closes an open file
  CAVISaveDB(const CAVISaveDB&) = delete;
  CAVISaveDB& operator=(const CAVISaveDB&) = delete;

  // Creates the file (a Windows path) for a new recording. Never opens an
  // existing file: FALSE when the path exists, cannot be created, or a file
  // is already open.
  BOOL OpenAVIFile(const char* path);
  // Writes one frame of `param->dwFrameLength` bytes at `frame`. FALSE, with
  // nothing of the frame in the file, for a bad record, no data, a codec
  // kind it cannot hold or one unlike the file's, a first key frame without
  // what the track needs, or a failed write; the caller then closes the
  // file. TRUE without writing for a frame before the first key frame.
  BOOL SaveImage(const tagSAVEPARAM* param, const tagSAVE_ADDPARAM* add, const BYTE* frame,
                 const tagTEXT_HEADER* text, const BYTE* textData);
  // Ends the file; a file to which no frame was written is removed.
  void CloseAVIFile();
  BOOL IsOpen() const;
  // Frames written to the open file.
  int FramesWritten() const;

 private:
  struct Writer;
  std::unique_ptr<Writer> m_pWriter;
};
