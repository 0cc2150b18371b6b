#include "viewer/live/tile_overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "viewer/live/dib24.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/tile_resources.h"

namespace {

constexpr COLORREF kVideoLossBack = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRecordMark = RGB(255, 0, 0);
constexpr char kVideoLoss[] = "VIDEO LOSS";
constexpr int kMarkMargin = 2;
// The caption bitmap's background, left out when it is copied: text and
// shadow are drawn without smoothing, in white and black only.
constexpr COLORREF kCaptionKey = RGB(255, 0, 255);
// Room around the caption's text in its bitmap for glyphs that reach past
// their cell.
constexpr int kCaptionPad = 4;

// Item `count` of `items`, made when there is none yet, and count moved
// past it: an item kept from the paint before keeps its strings' memory.
template <class Item>
Item& Reuse(std::vector<Item>& items, std::size_t& count) {
  if (count == items.size()) items.emplace_back();
  return items[count++];
}

std::string& ReuseLine(std::vector<std::string>& lines, std::size_t& count) {
  std::string& line = Reuse(lines, count);
  line.clear();
  return line;
}

void CopyCut(char* field, std::size_t size, const char* text) {
  std::snprintf(field, size, "%s", text ? text : "");
}

// The switching mark of a state, from the program's bitmaps.
HBITMAP SwitchMark(int switchState) {
  if (switchState != 1 && switchState != 2) return nullptr;
  RegisterTileResources();
  return ::LoadBitmap(nullptr, MAKEINTRESOURCE(switchState == 1 ? kBitmapSwitchOn : kBitmapSwitchOff));
}

// A 32-bit top-down DIB section of `size`, the layout of the drawing
// surface itself, so drawing it takes no conversion.
HBITMAP TopDownSection(HDC dc, const CSize& size, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(size.cx) * 4 * static_cast<DWORD>(size.cy);
  return ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

CTileOverlay::CTileOverlay()
    : m_brushYellow(RGB(255, 255, 0)),
      m_wFlags(0),
      m_szSiteName(),
      m_szTitle(),
      m_timeRecord(),
      m_nCamera(-1),
      m_nState(kCaptionNoCamera),
      m_hLogo(nullptr),
      m_hDrawDib(DrawDibOpen()) {}

CTileOverlay::~CTileOverlay() {
  FreePicture(m_shown);
  FreePicture(m_ready);
  FreePicture(m_next);
  FreePicture(m_written);
  if (m_hLogo) ::DeleteObject(m_hLogo);
  if (m_hSurface) ::DeleteObject(m_hSurface);
  if (m_hPictureDc) ::DeleteDC(m_hPictureDc);
  if (m_hCaptionDc) {
    ::SelectObject(m_hCaptionDc, m_hCaptionDcBitmap);
    ::DeleteDC(m_hCaptionDc);
  }
  if (m_hCaptionBitmap) ::DeleteObject(m_hCaptionBitmap);
  DrawDibClose(m_hDrawDib);
}

void CTileOverlay::SetFlags(WORD flags) {
  CSingleLock hold(&m_csCaption, TRUE);
  m_wFlags = flags;
}

WORD CTileOverlay::GetFlags() const {
  CSingleLock hold(&m_csCaption, TRUE);
  return m_wFlags;
}

BOOL CTileOverlay::SetLogo(const char* path) {
  HBITMAP logo = path ? static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) : nullptr;
  if (!logo) return FALSE;
  CSingleLock hold(&m_csPicture, TRUE);
  if (m_hLogo) ::DeleteObject(m_hLogo);
  m_hLogo = logo;
  return TRUE;
}

void CTileOverlay::FreePicture(Picture& p) {
  std::free(p.full);
  if (p.shown) ::DeleteObject(p.shown);
  p = Picture{};
}

bool CTileOverlay::EnsureShown(Picture& p, const CSize& size) {
  if (p.shown && p.shownSize == size) return true;
  if (p.shown) ::DeleteObject(p.shown);
  p.shown = nullptr;
  p.shownBits = nullptr;
  p.shownSize = CSize();
  p.shownNumber = 0;
  if (size.cx <= 0 || size.cy <= 0) return false;
  void* bits = nullptr;
  p.shown = TopDownSection(nullptr, size, &bits);
  if (!p.shown) return false;
  p.shownBits = static_cast<BYTE*>(bits);
  p.shownSize = size;
  return true;
}

void CTileOverlay::Convert(Picture& p, picture::Bgr24ToXrgbScaler& scaler, const CSize& size, const BYTE* top,
                           std::ptrdiff_t stride) {
  const int width = p.header.biWidth, rows = p.header.biHeight < 0 ? -p.header.biHeight : p.header.biHeight;
  if (!EnsureShown(p, size) || !scaler.Prepare(width, rows, size.cx, size.cy)) return;
  scaler.Scale(top, stride, p.shownBits, static_cast<std::ptrdiff_t>(size.cx) * 4);
  p.shownNumber = p.number;
}

void CTileOverlay::ConvertPlanes(Picture& p, picture::Yuv420ToXrgbScaler& scaler, const CSize& size) {
  const QUORVEL_PLANES* h = p.planes ? p.planes->Held() : nullptr;
  if (!h || !EnsureShown(p, size) || !scaler.Prepare(h->width, h->height, size.cx, size.cy)) return;
  scaler.Scale(picture::Planar(h->y, h->yStride, h->u, h->uStride, h->v, h->vStride, h->width, h->height),
               picture::RgbFormula::kSixteenBitFraction, p.shownBits, static_cast<std::ptrdiff_t>(size.cx) * 4);
  p.shownNumber = p.number;
}

CSize CTileOverlay::ShownSize() const {
  CSingleLock hold(&m_csReady, TRUE);
  return m_shownSize;
}

// A decoder keeps a buffer for every picture still held, so planes go back
// as soon as their set's picture can no longer be shown, not when the set
// takes its next picture: fewer buffers for the decoder to cycle through.
void CTileOverlay::ReleasePlanes(Picture& p) {
  if (p.planes) p.planes->Release();
  p.fromPlanes = false;
}

bool CTileOverlay::TakePlanes(const QUORVEL_PLANES& planes) {
  Picture& p = m_written;
  if (!p.planes) p.planes = std::make_unique<ZOziROR::PlaneHold>();
  p.fromPlanes = p.planes->Take(&planes) != 0;
  if (!p.fromPlanes) return false;
  p.header = Dib24Header(planes.width, planes.height);
  p.number = ++m_nTaken;
  // As a 24-bit picture is: converted here at the size the tile showed last.
  const CSize shown = ShownSize();
  if (shown.cx > 0 && shown.cy > 0) ConvertPlanes(p, m_takePlanesScaler, shown);
  return true;
}

bool CTileOverlay::Take(const BYTE* data, int width, int height) {
  const int rows = height < 0 ? -height : height;
  const std::size_t stride = Dib24Stride(width), size = stride * static_cast<std::size_t>(rows);
  Picture& p = m_written;
  ReleasePlanes(p);
  if (size != p.fullSize || !p.full) {
    std::free(p.full);
    p.full = static_cast<BYTE*>(std::calloc(1, size));
    p.fullSize = p.full ? size : 0;
  }
  if (!p.full) return false;
  const std::size_t packed = static_cast<std::size_t>(width) * 3;
  for (int r = 0; r < rows; ++r) std::memcpy(p.full + r * stride, data + r * packed, packed);
  p.header = Dib24Header(width, height);
  p.number = ++m_nTaken;
  const CSize shown = ShownSize();
  // Converted here, on the client's thread, at the size the tile showed
  // last; a tile that has not painted yet (or changed its size since)
  // converts when it paints.
  if (shown.cx > 0 && shown.cy > 0) {
    const auto step = static_cast<std::ptrdiff_t>(packed);
    const BYTE* top = height > 0 ? data + step * (rows - 1) : data;
    Convert(p, m_takeScaler, shown, top, height > 0 ? -step : step);
  }
  return true;
}

void CTileOverlay::Update(int mode, const char* siteName, const SYSTEMTIME* time, const char* title, int camera,
                          const BYTE* data, unsigned long length, int width, int height,
                          const QUORVEL_PLANES* planes) {
  const long rows = height < 0 ? -static_cast<long>(height) : height;
  const bool sized = mode == 1 && width > 0 && rows > 0 && width <= kLargestPictureSide && rows <= kLargestPictureSide;
  // A frame from the network is taken only when its bytes hold what its size says.
  bool picture = sized && data && length / 3 / static_cast<unsigned long>(rows) >= static_cast<unsigned long>(width);
  const bool fromPlanes = sized && !picture && planes && height > 0 && planes->width == width &&
                          planes->height == height && planes->y && planes->u && planes->v;
  CSingleLock holdConvert(&m_csConvert, TRUE);
  if (picture)
    picture = Take(data, width, height);
  else if (fromPlanes)
    picture = TakePlanes(*planes);
  CSingleLock holdReady(&m_csReady, TRUE);
  // The hand-over: the new picture becomes the ready one, or, while a
  // picture no paint took waits there, the one after it (replacing a
  // picture that waited there); the set it replaces takes the next.
  if (picture && !m_bReadyNew) {
    std::swap(m_written, m_ready);
    m_bReadyNew = true;
  } else if (picture) {
    std::swap(m_written, m_next);
    m_bNextNew = true;
  }
  // The set coming back holds an older picture no one shows again.
  if (picture) ReleasePlanes(m_written);
  CSingleLock holdCaption(&m_csCaption, TRUE);
  CopyCut(m_szSiteName, sizeof m_szSiteName, siteName);
  CopyCut(m_szTitle, sizeof m_szTitle, title);
  if (time) m_timeRecord = *time;
  m_nCamera = camera;
  if (mode == 0 || mode == -1)
    m_nState = kCaptionNoCamera;
  else if (mode == 2 || (mode == 1 && !picture))
    m_nState = kCaptionNoPicture;
  else if (mode == 1)
    m_nState = kCaptionPicture;
}

bool CTileOverlay::HasWaitingPicture() const {
  CSingleLock hold(&m_csReady, TRUE);
  return m_bReadyNew;
}

int CTileOverlay::GetState() const {
  CSingleLock hold(&m_csCaption, TRUE);
  return m_nState;
}

int CTileOverlay::GetCamera() const {
  CSingleLock hold(&m_csCaption, TRUE);
  return m_nCamera;
}

std::vector<CTileOverlay::Part> CTileOverlay::CaptionParts(int tile) const {
  std::vector<Part> parts;
  CaptionPartsInto(tile, &parts);
  return parts;
}

void CTileOverlay::CaptionPartsInto(int tile, std::vector<Part>* parts) const {
  CSingleLock hold(&m_csCaption, TRUE);
  std::size_t count = 0;
  auto next = [&](bool ownLine) -> std::string& {
    Part& part = Reuse(*parts, count);
    part.ownLine = ownLine;
    part.text.clear();
    return part.text;
  };
  char text[96];
  const bool camera = m_nState == kCaptionPicture || m_nState == kCaptionNoPicture;
  if (m_wFlags & kCaptionTileIndex) {
    std::snprintf(text, sizeof text, "%d ", tile + 1);
    next(false) = text;
  }
  if ((m_wFlags & kCaptionSite) && camera) next(false).append(m_szSiteName).append(" ");
  if ((m_wFlags & kCaptionCamera) && camera) {
    std::snprintf(text, sizeof text, "[%d] ", m_nCamera + 1);
    next(false) = text;
  }
  if ((m_wFlags & kCaptionTitle) && camera) {
    const char* split = std::strchr(m_szTitle, ';');
    if (split) {
      next(true).assign(m_szTitle, split);
      next(true) = split + 1;
    } else {
      next(false).append(m_szTitle).append(" ");
    }
  }
  if ((m_wFlags & kCaptionTime) && camera) {
    const SYSTEMTIME& t = m_timeRecord;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    next(false) = text;
  }
  parts->resize(count);
}

std::string CTileOverlay::GetSiteName() const {
  CSingleLock hold(&m_csCaption, TRUE);
  return m_szSiteName;
}

BOOL CTileOverlay::TakeSnapshot(int tile, SnapshotFrame* frame, std::vector<BYTE>* packed) const {
  if (!frame || !packed) return FALSE;
  std::string caption;
  for (const Part& part : CaptionParts(tile)) caption += part.ownLine ? part.text + " " : part.text;
  CSingleLock holdPicture(&m_csPicture, TRUE);
  CSingleLock holdReady(&m_csReady, TRUE);
  CSingleLock holdCaption(&m_csCaption, TRUE);
  const Picture& newest = Newest();
  if (m_nState != kCaptionPicture || !newest.Has()) return FALSE;
  const BITMAPINFOHEADER& header = newest.header;
  const int width = header.biWidth, rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const std::size_t row = static_cast<std::size_t>(width) * 3, stride = Dib24Stride(width);
  packed->resize(row * static_cast<std::size_t>(rows));
  if (newest.fromPlanes) {
    // The 24-bit form the decoder would have made: bottom row first.
    const QUORVEL_PLANES* h = newest.planes->Held();
    const auto step = static_cast<std::ptrdiff_t>(row);
    picture::ToBgr24(picture::Planar(h->y, h->yStride, h->u, h->uStride, h->v, h->vStride, h->width, h->height),
                     picture::RgbFormula::kSixteenBitFraction, packed->data() + step * (rows - 1), -step);
  } else {
    for (int r = 0; r < rows; ++r) std::memcpy(packed->data() + r * row, newest.full + r * stride, row);
  }
  *frame = SnapshotFrame{};
  frame->width = width;
  frame->height = header.biHeight;
  std::snprintf(frame->caption, sizeof frame->caption, "%s", caption.c_str());
  frame->pixels = packed->data();
  frame->frameTime = m_timeRecord;
  frame->camera = m_nCamera;
  return TRUE;
}

void CTileOverlay::PaintPicture(CDC* dc, const CRect& client) {
  int state = GetState();
  if (state == kCaptionNoCamera) {
    if (m_hLogo) {
      CDC logoDc;
      logoDc.CreateCompatibleDC(dc);
      BITMAP info{};
      ::GetObject(m_hLogo, sizeof info, &info);
      HGDIOBJ old = ::SelectObject(logoDc.GetSafeHdc(), m_hLogo);
      dc->SetStretchBltMode(COLORONCOLOR);
      dc->StretchBlt(0, 0, client.Width(), client.Height(), &logoDc, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
      ::SelectObject(logoDc.GetSafeHdc(), old);
    } else {
      dc->FillSolidRect(&client, kBlack);
    }
    return;
  }
  if (state == kCaptionPicture && m_shown.full && !m_shown.fromPlanes) {
    // Only when no shown form could be made.
    const BITMAPINFOHEADER& header = m_shown.header;
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biHeight >= 0) {
      DrawDibDraw(m_hDrawDib, dc->GetSafeHdc(), 0, 0, client.Width(), client.Height(), &header, m_shown.full, 0, 0,
                  header.biWidth, rows, DDF_SAME_HDC);
    } else {
      BITMAPINFO info{};
      info.bmiHeader = header;
      dc->SetStretchBltMode(COLORONCOLOR);
      ::StretchDIBits(dc->GetSafeHdc(), 0, 0, client.Width(), client.Height(), 0, 0, header.biWidth, rows,
                      m_shown.full, &info, DIB_RGB_COLORS, SRCCOPY);
    }
    return;
  }
  // No picture (or a picture state without one).
  dc->FillSolidRect(&client, kVideoLossBack);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kWhite);
  CRect text(client);
  dc->DrawText(kVideoLoss, -1, &text, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
}

void CTileOverlay::PaintCaption(CDC* dc, const CRect& client, int tile) {
  CaptionPartsInto(tile, &m_captionParts);
  std::size_t count = 0;
  std::string* line = &ReuseLine(m_captionLines, count);
  bool afterOwnLine = false;
  for (const Part& part : m_captionParts) {
    if (part.ownLine) {
      if (!line->empty() || afterOwnLine) line = &ReuseLine(m_captionLines, count);
      *line = part.text;
      afterOwnLine = true;
    } else {
      if (afterOwnLine) line = &ReuseLine(m_captionLines, count);
      *line += part.text;
      afterOwnLine = false;
    }
  }
  m_captionLines.resize(count);
  const std::vector<std::string>& lines = m_captionLines;
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  const int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 14;
  // The lines that begin within the tile.
  std::size_t shown = 0;
  for (int y = kMarkMargin; shown < lines.size();) {
    ++shown;
    y += lineHeight;
    if (y > client.bottom) break;
  }
  // The same caption comes with every picture of a camera: its text is
  // drawn once, and copied over each picture after that.
  const auto font = static_cast<HFONT>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT));
  const bool drawn = m_hCaptionDc && font == m_hCaptionFont && lineHeight == m_nCaptionLineHeight &&
                     std::equal(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shown),
                                m_captionDrawn.begin(), m_captionDrawn.end());
  if (drawn || DrawCaptionBitmap(dc, font, lineHeight, shown)) {
    ::TransparentBlt(dc->GetSafeHdc(), kMarkMargin - kCaptionPad, kMarkMargin - kCaptionPad, m_captionSize.cx,
                     m_captionSize.cy, m_hCaptionDc, 0, 0, m_captionSize.cx, m_captionSize.cy, kCaptionKey);
    return;
  }
  DrawCaptionLines(dc->GetSafeHdc(), kMarkMargin, lineHeight, shown);
}

void CTileOverlay::DrawCaptionLines(HDC dc, int origin, int lineHeight, std::size_t count) const {
  ::SetBkMode(dc, TRANSPARENT);
  int y = origin;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& line = m_captionLines[i];
    // A dark shadow keeps the text readable on bright pictures.
    ::SetTextColor(dc, kBlack);
    ::TextOut(dc, origin + 1, y + 1, line.c_str(), static_cast<int>(line.size()));
    ::SetTextColor(dc, kWhite);
    ::TextOut(dc, origin, y, line.c_str(), static_cast<int>(line.size()));
    y += lineHeight;
  }
}

bool CTileOverlay::DrawCaptionBitmap(CDC* dc, HFONT font, int lineHeight, std::size_t count) {
  m_captionDrawn.clear();
  m_hCaptionFont = nullptr;
  int width = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const CSize extent = dc->GetTextExtent(m_captionLines[i].c_str(), static_cast<int>(m_captionLines[i].size()));
    width = std::max(width, static_cast<int>(extent.cx));
  }
  // The shadow lies one pixel right of and below the text.
  const CSize size(width + 1 + 2 * kCaptionPad, static_cast<int>(count) * lineHeight + 1 + 2 * kCaptionPad);
  if (!m_hCaptionDc) m_hCaptionDc = ::CreateCompatibleDC(dc->GetSafeHdc());
  if (!m_hCaptionDc) return false;
  if (!m_hCaptionBitmap || m_captionSize != size) {
    void* bits = nullptr;
    HBITMAP bitmap = TopDownSection(dc->GetSafeHdc(), size, &bits);
    if (!bitmap) return false;
    HGDIOBJ old = ::SelectObject(m_hCaptionDc, bitmap);
    if (m_hCaptionBitmap) {
      ::DeleteObject(m_hCaptionBitmap);
    } else {
      m_hCaptionDcBitmap = old;
    }
    m_hCaptionBitmap = bitmap;
    m_captionSize = size;
  }
  const RECT all{0, 0, size.cx, size.cy};
  ::SetBkColor(m_hCaptionDc, kCaptionKey);
  ::ExtTextOut(m_hCaptionDc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  HGDIOBJ oldFont = ::SelectObject(m_hCaptionDc, font);
  DrawCaptionLines(m_hCaptionDc, kCaptionPad, lineHeight, count);
  ::SelectObject(m_hCaptionDc, oldFont);
  m_captionDrawn.assign(m_captionLines.begin(), m_captionLines.begin() + static_cast<std::ptrdiff_t>(count));
  m_hCaptionFont = font;
  m_nCaptionLineHeight = lineHeight;
  return true;
}

// The surface for a tile without a picture to show: the tile's own size,
// however large the tile. It is kept while the size stays, and it is a
// 32-bit top-down section, the layout the drawing surface has itself: a new
// bitmap for every paint, or one whose pixels are converted for every
// caption drawn on it, cost more than the picture's decoding.
HBITMAP CTileOverlay::Surface(CDC* dc, const CSize& size) {
  if (m_hSurface && m_surfaceSize == size) return m_hSurface;
  if (m_hSurface) ::DeleteObject(m_hSurface);
  void* bits = nullptr;
  m_hSurface = TopDownSection(dc->GetSafeHdc(), size, &bits);
  m_surfaceSize = m_hSurface ? size : CSize();
  return m_hSurface;
}

void CTileOverlay::PaintMarks(CDC* dc, const CRect& area, const TileMarks& marks) {
  const bool camera = GetState() != kCaptionNoCamera;
  if (camera) {
    if (HBITMAP mark = SwitchMark(marks.switchState)) {
      BITMAP size{};
      ::GetObject(mark, sizeof size, &size);
      CDC markDc;
      markDc.CreateCompatibleDC(dc);
      HGDIOBJ old = ::SelectObject(markDc.GetSafeHdc(), mark);
      dc->BitBlt(area.right - size.bmWidth - kMarkMargin, kMarkMargin, size.bmWidth, size.bmHeight, &markDc, 0, 0,
                 SRCCOPY);
      ::SelectObject(markDc.GetSafeHdc(), old);
      ::DeleteObject(mark);
    }
  }
  if (marks.recording) {
    CRect dot(area.right - 30, kMarkMargin + 4, area.right - 22, kMarkMargin + 12);
    dc->FillSolidRect(&dot, kRecordMark);
  }
  PaintCaption(dc, area, marks.tile);
  if (marks.notice && *marks.notice) {
    // As many lines as a small tile needs, the last one at the bottom.
    CRect text(area);
    text.DeflateRect(kMarkMargin, kMarkMargin);
    CRect needed(text);
    dc->DrawText(marks.notice, -1, &needed, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    text.top = std::max(text.top, text.bottom - needed.Height());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    text.OffsetRect(1, 1);
    dc->DrawText(marks.notice, -1, &text, DT_LEFT | DT_WORDBREAK);
    dc->SetTextColor(kRecordMark);
    text.OffsetRect(-1, -1);
    dc->DrawText(marks.notice, -1, &text, DT_LEFT | DT_WORDBREAK);
  }
  if (marks.selected) {
    CRect frame(area);
    for (int i = 0; i < 2; ++i, frame.DeflateRect(1, 1)) dc->FrameRect(&frame, &m_brushYellow);
  }
}

unsigned CTileOverlay::Paint(CDC* dc, const CRect& client, const TileMarks& marks) {
  if (!dc || client.Width() <= 0 || client.Height() <= 0) return 0;
  const CRect area(0, 0, client.Width(), client.Height());
  CSingleLock hold(&m_csPicture, TRUE);
  {
    // The ready picture, if any, becomes the shown one; the one after it
    // waits for the next paint.
    CSingleLock holdReady(&m_csReady, TRUE);
    if (m_bReadyNew) {
      std::swap(m_ready, m_shown);
      m_bReadyNew = false;
      ReleasePlanes(m_ready);  // the picture shown before, never shown again
    }
    if (m_bNextNew) {
      std::swap(m_next, m_ready);
      m_bNextNew = false;
      m_bReadyNew = true;
    }
    m_shownSize = client.Size();
  }
  if (GetState() == kCaptionPicture && m_shown.Has()) {
    // Converted by the client's thread when it took the picture, unless the
    // tile's size changed since: then once here.
    if (m_shown.fromPlanes && (m_shown.shownNumber != m_shown.number || m_shown.shownSize != client.Size())) {
      ConvertPlanes(m_shown, m_paintPlanesScaler, client.Size());
    } else if (m_shown.shownNumber != m_shown.number || m_shown.shownSize != client.Size()) {
      const BITMAPINFOHEADER& header = m_shown.header;
      const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
      const auto stride = static_cast<std::ptrdiff_t>(Dib24Stride(header.biWidth));
      const BYTE* top = header.biHeight > 0 ? m_shown.full + stride * (rows - 1) : m_shown.full;
      Convert(m_shown, m_paintScaler, client.Size(), top, header.biHeight > 0 ? -stride : stride);
    }
    if (!m_hPictureDc) m_hPictureDc = ::CreateCompatibleDC(dc->GetSafeHdc());
    if (m_shown.shownNumber == m_shown.number && m_shown.shown && m_hPictureDc) {
      // The picture goes to the window as it is, the marks over it there.
      HGDIOBJ old = ::SelectObject(m_hPictureDc, m_shown.shown);
      ::BitBlt(dc->GetSafeHdc(), client.left, client.top, client.Width(), client.Height(), m_hPictureDc, 0, 0,
               SRCCOPY);
      ::SelectObject(m_hPictureDc, old);
      PaintMarks(dc, area, marks);
      return m_shown.number;
    }
  }
  HBITMAP surface = Surface(dc, client.Size());
  if (!surface) return 0;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  HGDIOBJ oldSurface = ::SelectObject(memory.GetSafeHdc(), surface);
  PaintPicture(&memory, area);
  PaintMarks(&memory, area, marks);
  dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  ::SelectObject(memory.GetSafeHdc(), oldSurface);
  return GetState() == kCaptionPicture && m_shown.Has() ? m_shown.number : 0;
}
