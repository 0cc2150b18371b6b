// CTileOverlay: a video tile's caption and picture, and the painting of
// the tile from them. The picture and the caption each have a lock of
// their own: they are stored by the network client's threads and painted
// on the tile's window thread.
//
// A picture is kept in two forms: as it came, for snapshots and for a
// change of the tile's size: a 24-bit DIB, B, G, R, rows 4-byte aligned,
// with its 40-byte header (the frame's width and signed height, positive:
// bottom row first), or the decoder's 4:2:0 planes held by reference (no
// copy; the header then describes the 24-bit form they stand for); and
// converted once to the size the tile shows it, 32-bit rows top-down, the
// drawing surface's own layout, so a paint only copies it. Planes are
// converted straight to that size, only the pixels shown, with the
// sixteen-bit formula their decoder's own 24-bit form has, so a tile shows
// the same pixels whichever form its picture came in. A tile owns four sets of these buffers: the one the client's thread
// writes, the one ready for the next paint, the one after it and the one
// shown. The client's thread hands a picture over by exchanging the
// written set with the ready one (or, while a picture waits there, with the
// one after it), the paint takes the ready picture by exchanging its set
// with the shown one: neither thread waits for the other's copying,
// converting or painting, and memory is only taken when a size changes.
// Two pictures that come before a paint are both shown, one paint each;
// of more, the first and the newest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "netclient/include/ZOziROR.h"
#include "picture/scale.h"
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
  const char* notice = nullptr;  // a line of its own at the bottom: why the tile does not record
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
  // bytes and both sides lie in 1..kLargestPictureSide. Instead of `data`,
  // `planes` may give the picture (of that size, readable during the
  // call). Any thread.
  void Update(int mode, const char* siteName, const SYSTEMTIME* time, const char* title, int camera,
              const BYTE* data, unsigned long length, int width, int height,
              const QUORVEL_PLANES* planes = nullptr);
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
  // The same into `parts`, reusing its strings: a tile paints its caption
  // with every picture.
  void CaptionPartsInto(int tile, std::vector<Part>* parts) const;

  // The picture for a snapshot: rows packed without gaps (as `packed`
  // holds them), the caption of `tile` joined on one line. FALSE without a
  // picture.
  BOOL TakeSnapshot(int tile, SnapshotFrame* frame, std::vector<BYTE>* packed) const;

  // Paints the whole tile into `dc` over `client` (its size): a picture
  // straight from its shown form, anything else through an off-screen
  // bitmap of that size. Returns the number of the picture painted (pictures
  // are numbered from 1 in the order they were taken), 0 when none was.
  // Window thread.
  unsigned Paint(CDC* dc, const CRect& client, const TileMarks& marks);
  // Whether a picture waits for the next paint. Any thread.
  bool HasWaitingPicture() const;

 private:
  struct Picture {
    BYTE* full = nullptr;  // the picture as it came, rows 4-byte aligned
    std::size_t fullSize = 0;
    // The picture as planes instead (fromPlanes); `full` then keeps its
    // memory for the next 24-bit picture.
    std::unique_ptr<ZOziROR::PlaneHold> planes;
    bool fromPlanes = false;
    bool Has() const { return fromPlanes || full; }
    BITMAPINFOHEADER header{};
    unsigned number = 0;
    HBITMAP shown = nullptr;  // 32-bit top-down DIB section of shownSize
    BYTE* shownBits = nullptr;
    CSize shownSize;
    unsigned shownNumber = 0;  // the picture the shown form was made of
  };
  static bool EnsureShown(Picture& p, const CSize& size);
  static void FreePicture(Picture& p);
  static void ReleasePlanes(Picture& p);
  // Makes the shown form of `p`'s picture, from the picture's top row.
  static void Convert(Picture& p, picture::Bgr24ToXrgbScaler& scaler, const CSize& size, const BYTE* top,
                      std::ptrdiff_t stride);
  static void ConvertPlanes(Picture& p, picture::Yuv420ToXrgbScaler& scaler, const CSize& size);
  // Into m_written, under m_csConvert:
  bool Take(const BYTE* data, int width, int height);
  bool TakePlanes(const QUORVEL_PLANES& planes);
  CSize ShownSize() const;
  // The newest picture, waiting or shown; under m_csPicture and m_csReady.
  const Picture& Newest() const { return m_bNextNew ? m_next : m_bReadyNew ? m_ready : m_shown; }

  HBITMAP Surface(CDC* dc, const CSize& size);

  void PaintPicture(CDC* dc, const CRect& client);
  void PaintMarks(CDC* dc, const CRect& area, const TileMarks& marks);
  void PaintCaption(CDC* dc, const CRect& client, int tile);
  // Draws the first `count` caption lines into the caption bitmap; FALSE
  // when it cannot be made.
  bool DrawCaptionBitmap(CDC* dc, HFONT font, int lineHeight, std::size_t count);
  // The first `count` caption lines with their shadow, the first at
  // (origin, origin), in the font `dc` holds.
  void DrawCaptionLines(HDC dc, int origin, int lineHeight, std::size_t count) const;

  // Lock order: m_csConvert, m_csPicture, m_csReady, m_csCaption. The
  // hand-over lock m_csReady is held only to exchange sets.
  CCriticalSection m_csConvert;
  mutable CCriticalSection m_csPicture;
  mutable CCriticalSection m_csReady;
  mutable CCriticalSection m_csCaption;
  CBrush m_brushYellow;
  WORD m_wFlags;
  // caption (under m_csCaption)
  char m_szSiteName[kSiteNameSize];
  char m_szTitle[kCameraTitleSize];
  SYSTEMTIME m_timeRecord;
  int m_nCamera;
  int m_nState;  // under m_csCaption
  // The picture shown (under m_csPicture), the next one to paint and the
  // one after it (under m_csReady; each flag set while it holds a picture
  // no paint has taken) and the one the next picture is made in (under
  // m_csConvert).
  Picture m_shown;
  Picture m_ready;
  Picture m_next;
  Picture m_written;
  bool m_bReadyNew = false;                   // under m_csReady
  bool m_bNextNew = false;                    // under m_csReady; only with m_bReadyNew
  unsigned m_nTaken = 0;                      // under m_csConvert
  picture::Bgr24ToXrgbScaler m_takeScaler;    // under m_csConvert
  picture::Bgr24ToXrgbScaler m_paintScaler;   // under m_csPicture
  picture::Yuv420ToXrgbScaler m_takePlanesScaler;   // under m_csConvert
  picture::Yuv420ToXrgbScaler m_paintPlanesScaler;  // under m_csPicture
  CSize m_shownSize;                          // the tile's size at its last paint; under m_csReady
  HBITMAP m_hLogo;
  HDRAWDIB m_hDrawDib;
  // The off-screen bitmap, kept from paint to paint (window thread).
  HBITMAP m_hSurface = nullptr;
  CSize m_surfaceSize;
  // Kept from paint to paint too, as the caption's parts and lines are
  // (window thread): a picture's paint makes no device context and no
  // strings of its own.
  HDC m_hPictureDc = nullptr;
  std::vector<Part> m_captionParts;
  std::vector<std::string> m_captionLines;
  // The caption as drawn last, text and shadow on a key colour, in a
  // bitmap selected into a device context of its own, with what it was
  // drawn from (window thread): while these stay, a paint copies the
  // bitmap instead of drawing the text anew.
  HDC m_hCaptionDc = nullptr;
  HBITMAP m_hCaptionBitmap = nullptr;
  HGDIOBJ m_hCaptionDcBitmap = nullptr;  // the context's own, put back before it goes
  CSize m_captionSize;
  HFONT m_hCaptionFont = nullptr;
  int m_nCaptionLineHeight = 0;
  std::vector<std::string> m_captionDrawn;
};
