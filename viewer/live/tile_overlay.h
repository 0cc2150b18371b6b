// CTileOverlay: a video tile's caption and picture, and the painting of
// the tile from them. The picture and the caption each have a lock of
// their own: they are stored by the network client's threads and painted
// on the tile's window thread.
//
// The picture is kept as a 24-bit DIB, B, G, R, rows 4-byte aligned (so it
// can be drawn as it is, whatever its width), with its 40-byte header: the
// frame's width and signed height (positive: bottom row first).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/draw_dib.h"
#include "platform/kernel/sync_objects.h"
#include "platform/mfc.h"
#include "viewer/live/dlg_snapshot.h"

// Caption flags (the profile's overlay flags).
inline constexpr WORD kCaptionTileIndex = 0x01;
inline constexpr WORD kCaptionCamera = 0x02;
inline constexpr WORD kCaptionTitle = 0x04;
inline constexpr WORD kCaptionSite = 0x08;
inline constexpr WORD kCaptionTime = 0x10;
inline constexpr WORD kCaptionRecorderText = 0x20;  // the recorder draws its own text: nothing here

// Caption states.
inline constexpr int kCaptionNoCamera = 0;
inline constexpr int kCaptionPicture = 1;
inline constexpr int kCaptionNoPicture = 2;

inline constexpr int kSiteNameSize = 20;
inline constexpr int kCameraTitleSize = 64;
// Largest picture side kept; larger frames count as no picture.
inline constexpr int kLargestPictureSide = 8192;

// What the tile paints besides the overlay's own parts.
struct TileMarks {
  int tile = 0;            // index, 0 to 35
  int switchState = 0;     // 0 none, 1 switching on, 2 switching off
  BOOL selected = FALSE;
  BOOL recording = FALSE;
};

class CTileOverlay {
 public:
  CTileOverlay();
  ~CTileOverlay();
  CTileOverlay(const CTileOverlay&) = delete;
  CTileOverlay& operator=(const CTileOverlay&) = delete;

  void SetFlags(WORD flags);
  WORD GetFlags() const;
  // The idle picture; FALSE when the file does not load.
  BOOL SetLogo(const char* path);

  // Stores the caption's values and the state the mode gives (0 or -1 no
  // camera; 2, or 1 without a usable picture, no picture; 1 with one,
  // picture; other modes keep the state). `length` bytes are readable at
  // `data`; a picture is taken only when they hold width x |height| x 3
  // bytes and both sides lie in 1..kLargestPictureSide. Any thread.
  void Update(int mode, const char* siteName, const SYSTEMTIME* time, const char* title, int camera,
              const BYTE* data, unsigned long length, int width, int height);
  int GetState() const;
  int GetCamera() const;
  // The site name of the last caption. Any thread.
  std::string GetSiteName() const;

  // The caption's parts in drawing order for the tile `tile`. A title
  // split at its first ';' gives two parts of their own (own lines).
  struct Part {
    std::string text;
    bool ownLine = false;
  };
  std::vector<Part> CaptionParts(int tile) const;

  // The picture for a snapshot: rows packed without gaps (as `packed`
  // holds them), the caption of `tile` joined on one line. FALSE without a
  // picture.
  BOOL TakeSnapshot(int tile, SnapshotFrame* frame, std::vector<BYTE>* packed) const;

  // Paints the whole tile into `dc` over `client` (its size), through an
  // off-screen bitmap of that size. Window thread.
  void Paint(CDC* dc, const CRect& client, const TileMarks& marks);

 private:
  HBITMAP Surface(CDC* dc, const CSize& size);

  void PaintPicture(CDC* dc, const CRect& client);
  void PaintCaption(CDC* dc, const CRect& client, int tile);

  mutable CCriticalSection m_csPicture;
  mutable CCriticalSection m_csCaption;
  CBrush m_brushYellow;
  WORD m_wFlags;
  // caption (under m_csCaption)
  char m_szSiteName[kSiteNameSize];
  char m_szTitle[kCameraTitleSize];
  SYSTEMTIME m_timeRecord;
  int m_nCamera;
  // picture (under m_csPicture)
  int m_nState;
  BYTE* m_pPicture;
  std::size_t m_nPictureSize;
  BITMAPINFOHEADER m_header;
  HBITMAP m_hLogo;
  HDRAWDIB m_hDrawDib;
  // The off-screen bitmap, kept from paint to paint (window thread).
  HBITMAP m_hSurface = nullptr;
  CSize m_surfaceSize;
};
