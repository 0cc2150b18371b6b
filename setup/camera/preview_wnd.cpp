/*
 * Shows a picture, a plain colour or a background bitmap in a child window, and lets the user drag
 * motion and mask rectangles over it. m_nPaintState picks what Draw paints: 0 the bitmap, 1 the
 * picture, 2 the colour. Pictures of format 0 are scaled into a 32-bit surface; other formats go
 * to the display library while the window is filled with a key colour. ShowFrame may run on
 * another thread: it then leaves a copy under m_lock and invalidates, and the window's thread
 * paints it.
 */
#include "setup/camera/preview_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/motion_detector.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr DWORD kPreviewStyle = 0x50800000;  // a visible bordered child
constexpr COLORREF kRegionHatch[CPreviewWnd::kRegionCount] = {RGB(255, 0, 0), RGB(255, 0, 255), RGB(0, 255, 0),
                                                              RGB(255, 255, 0)};
constexpr COLORREF kMaskColour = 0x6BF5A6;
constexpr COLORREF kMessageColour = 0x0000FF;
constexpr int kMessageWeight = 956;

// A drag may go up or to the left: {50, 40, 10, 20} becomes {10, 20, 50, 40}.
RECT Ordered(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// A region's rectangles, or nothing when its data cannot be read.
bool RegionRects(HRGN region, std::vector<RECT>* out) {
  // Without a buffer the call answers the bytes needed. An empty region still has its header, so
  // it gives true and no rectangles, while a null handle gives false.
  const DWORD size = region ? GetRegionData(region, 0, nullptr) : 0;
  if (size < sizeof(RGNDATAHEADER)) return false;
  std::vector<BYTE> data(size);
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  if (GetRegionData(region, size, rgn) == 0) return false;
  const auto* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
  out->assign(rects, rects + rgn->rdh.nCount);
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CPreviewWnd::CPreviewWnd() {
  // SetRectRgn and CombineRgn need a region that exists, so empty ones are made here and only
  // reshaped later.
  for (HRGN& r : m_hMotion) r = CreateRectRgn(0, 0, 0, 0);
  m_hMask = CreateRectRgn(0, 0, 0, 0);
  m_hMotionDrag = CreateRectRgn(0, 0, 0, 0);
  m_hMaskDrag = CreateRectRgn(0, 0, 0, 0);
}

CPreviewWnd::~CPreviewWnd() {
  ReleaseSurfaces();
  delete m_pDisplay;  // closes the display library
  if (m_hBackground) DeleteObject(m_hBackground);
  for (HRGN r : m_hMotion) DeleteObject(r);
  DeleteObject(m_hMask);
  DeleteObject(m_hMotionDrag);
  DeleteObject(m_hMaskDrag);
  for (int i = 0; i < kRegionCount; ++i) {
    if (m_hFrameBrush[i]) DeleteObject(m_hFrameBrush[i]);
    if (m_hHatchBrush[i]) DeleteObject(m_hHatchBrush[i]);
  }
  if (m_hMarkBrush) DeleteObject(m_hMarkBrush);
  if (m_hMaskHatch) DeleteObject(m_hMaskHatch);
  if (m_hMaskFrame) DeleteObject(m_hMaskFrame);
  if (m_hWnd) DestroyWindow();
}

BOOL CPreviewWnd::Create(const RECT& rect, CWnd* parent, UINT id, int channelCount, int imageFormat,
                         int videoStandard, int overlayUpdate, const char* bitmapPath, COLORREF markColour) {
  if (!CWnd::Create(nullptr, "DETECTED", kPreviewStyle, rect, parent, id)) return FALSE;
  // Undoes the visible bit of the style, so that Create leaves the window hidden.
  ShowWindow(SW_HIDE);
  m_nChannelCount = channelCount;
  m_nOverlayUpdate = overlayUpdate;
  m_nImageFormat = imageFormat;
  m_nVideoStandard = videoStandard;
  m_crMark = markColour;
  if (bitmapPath && *bitmapPath) {
    // A bitmap that cannot be loaded does not fail Create; Draw then paints nothing in state 0.
    m_hBackground = static_cast<HBITMAP>(
        LoadImage(nullptr, bitmapPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info{};
    if (m_hBackground && GetObject(m_hBackground, sizeof info, &info)) {
      m_nBitmapWidth = info.bmWidth;
      m_nBitmapHeight = info.bmHeight;
    }
  }
  m_bCreated = TRUE;
  if (imageFormat == 1 || imageFormat == 2) {
    m_pDisplay = new CDunmorelDll();
    DWORD record[16];
    CDunmorelDll::FillOpenRecord(record, m_hWnd, channelCount, videoStandard, overlayUpdate);
    // Without the library the window stays and the brushes below are still made, but Create
    // answers FALSE and ShowFrame drops its pictures.
    if (!m_pDisplay->Bind()) {
      m_bCreated = FALSE;
    } else {
      m_pDisplay->Open(record);  // its answer is of no use here
      m_pDisplay->SetSplite(1);
      RECT screen;
      ScreenClient(&screen);
      m_pDisplay->Update(&screen);
    }
  }
  for (int i = 0; i < kRegionCount; ++i) {
    m_hFrameBrush[i] = CreateSolidBrush(RGB(0, 0, 0));
    m_hHatchBrush[i] = CreateHatchBrush(HS_DIAGCROSS, kRegionHatch[i]);
  }
  m_hMarkBrush = CreateSolidBrush(markColour);
  m_hMaskHatch = CreateHatchBrush(HS_DIAGCROSS, kMaskColour);
  m_hMaskFrame = CreateSolidBrush(kMaskColour);
  return m_bCreated;
}

// The display library is given the window's place in screen coordinates. A client area of 320 x
// 240 whose corner is at (100, 50) on the screen gives {100, 50, 420, 290}.
void CPreviewWnd::ScreenClient(RECT* out) const {
  ::GetClientRect(m_hWnd, out);
  POINT corners[2] = {{out->left, out->top}, {out->right, out->bottom}};
  ::ClientToScreen(m_hWnd, &corners[0]);
  ::ClientToScreen(m_hWnd, &corners[1]);
  *out = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CPreviewWnd::ShowFrame(int width, int height, const BYTE* pixels, DWORD size, int format) {
  if (!m_bCreated || !m_hWnd) return;
  if (width <= 0 || height == 0 || !pixels) return;  // no picture
  // Format 0 takes 3 bytes a pixel, the others 2: 352 x 288 needs 304128 or 202752 bytes. The sign
  // of the height only tells the order of the rows, so it is dropped here.
  const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(std::abs(height)) * (format == 0 ? 3 : 2);
  if (size < needed) return;  // drawing would read past the caller's picture
  // Only the window's own thread can draw straight from the caller's picture. From another thread
  // the paint comes after this call has returned, when the caller may have reused that memory, so
  // a copy is kept.
  const bool ownThread = ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
  if (ownThread && format == 0) {
    ShowOwnPicture(pixels, width, height);
    return;
  }
  {
    std::lock_guard lock(m_lock);
    if (m_picture.size() != size) m_picture.assign(size, 0);
    std::memcpy(m_picture.data(), pixels, size);
    m_nPictureWidth = width;
    m_nPictureHeight = height;
    m_nPictureFormat = format;
    m_nPaintState = 1;
    m_bPictureKept = true;
    // Tells Draw to scale the copy into the picture surface once; later paints of the same picture
    // reuse the surface. Other formats never go through that surface.
    m_bPicturePending = format == 0;
  }
  if (ownThread) {
    DrawNow();
  } else {
    // Device contexts belong to the window's thread: it draws the copy.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

void CPreviewWnd::ShowOwnPicture(const BYTE* pixels, int width, int height) {
  HDC dc = ::GetDC(m_hWnd);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Before the picture is set: surfaces made now must not take the kept
  // copy, an older picture, for this one.
  EnsureSurfaces(dc, client);
  {
    std::lock_guard lock(m_lock);
    m_nPictureWidth = width;
    m_nPictureHeight = height;
    m_nPictureFormat = 0;
    // OnMove reads this too: at 0 it no longer reports the window's place to the display library.
    m_nImageFormat = 0;
    m_nPaintState = 1;
    // m_picture now holds nothing or an older picture, so EnsureSurfaces must not fill a new
    // surface from it.
    m_bPictureKept = false;
    m_bPicturePending = false;
  }
  // Scaled straight from the caller's picture: the picture surface keeps it
  // for later paints, so no copy of the caller's picture is needed.
  StretchPicture(pixels, width, height);
  DrawPicture(dc, client);
  ::ReleaseDC(m_hWnd, dc);
}

void CPreviewWnd::ShowColour(COLORREF colour) {
  m_crFill = colour;
  {
    // Draw takes m_lock itself, so this guard ends before DrawNow is called.
    std::lock_guard lock(m_lock);
    m_nPaintState = 2;
  }
  DrawNow();
}

void CPreviewWnd::ShowBackground() {
  {
    std::lock_guard lock(m_lock);
    m_nPaintState = 0;
  }
  DrawNow();
}

// Draws straight on the window and keeps nothing, so the text is lost once the window is painted
// over and has to be drawn again.
void CPreviewWnd::DrawMessage(const char* text, const char* faceName, int height) {
  if (!m_hWnd || !text) return;
  HDC dc = ::GetDC(m_hWnd);
  HFONT font = CreateFont(height, 0, 0, 0, kMessageWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, faceName ? faceName : "");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, kMessageColour);
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  DrawText(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The font has to leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ::ReleaseDC(m_hWnd, dc);
}

void CPreviewWnd::SetDisplayFlag(DWORD flag, BOOL on) {
  if (on) {
    m_dwFlags |= flag;
    return;
  }
  m_dwFlags &= ~flag;
  // Of the flags switched off, only editing asks for a repaint here. Ending the motion test makes
  // the changed cells invalid, so a later test shows none until SetChangedCells has run again.
  if (flag == kPreviewEditing && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (flag == kPreviewMotionTest) m_bChangedValid = FALSE;
}

void CPreviewWnd::DrawNow() {
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  Draw(dc);
  ::ReleaseDC(m_hWnd, dc);
}

void CPreviewWnd::EnsureSurfaces(HDC target, const RECT& client) {
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height. The
  // surfaces are made again only when one of them changes.
  if (m_hPictureDC && m_nSurfaceWidth == client.right && m_nSurfaceHeight == client.bottom) return;
  ReleaseSurfaces();
  m_nSurfaceWidth = client.right;
  m_nSurfaceHeight = client.bottom;
  m_hPictureDC = CreateCompatibleDC(target);
  // 32-bit rows top-down: the drawing surface's own layout, so the picture
  // is scaled straight into the bitmap's pixels.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  m_hPictureBitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_pPictureBits = static_cast<BYTE*>(bits);
  m_hPictureOld = SelectObject(m_hPictureDC, m_hPictureBitmap);
  m_hComposeDC = CreateCompatibleDC(target);
  m_hComposeBitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
  m_hComposeOld = SelectObject(m_hComposeDC, m_hComposeBitmap);
  std::lock_guard lock(m_lock);
  // A new picture surface holds no picture: draw the kept copy again, when
  // it is the picture shown.
  m_bPicturePending = m_bPictureKept;
}

void CPreviewWnd::ReleaseSurfaces() {
  if (m_hPictureDC) {
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(m_hPictureDC, m_hPictureOld);
    DeleteObject(m_hPictureBitmap);
    DeleteDC(m_hPictureDC);
  }
  if (m_hComposeDC) {
    SelectObject(m_hComposeDC, m_hComposeOld);
    DeleteObject(m_hComposeBitmap);
    DeleteDC(m_hComposeDC);
  }
  m_hPictureDC = m_hComposeDC = nullptr;
  m_hPictureBitmap = m_hComposeBitmap = nullptr;
  m_pPictureBits = nullptr;
  m_nSurfaceWidth = m_nSurfaceHeight = 0;
}

void CPreviewWnd::StretchPicture(const BYTE* pixels, int w, int h) {
  // Null when no picture surface could be made.
  if (!m_pPictureBits) return;
  // Packed rows; a positive height puts the last row on top.
  const int rows = std::abs(h);
  // For a width of 64 a row is 192 bytes. A height of 48 starts at byte 47 x 192 = 9024 and steps
  // back by 192; a height of -48 starts at byte 0 and steps forward.
  const std::ptrdiff_t packed = static_cast<std::ptrdiff_t>(w) * 3;
  const BYTE* top = h > 0 ? pixels + packed * (rows - 1) : pixels;
  if (!m_scaler.Prepare(w, rows, m_nSurfaceWidth, m_nSurfaceHeight)) return;
  m_scaler.Scale(top, h > 0 ? -packed : packed, m_pPictureBits, static_cast<std::ptrdiff_t>(m_nSurfaceWidth) * 4);
}

void CPreviewWnd::Draw(HDC target) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  int state;
  int format;
  {
    // Taken together under the lock, since ShowFrame may change both from another thread while
    // this one draws.
    std::lock_guard lock(m_lock);
    state = m_nPaintState;
    format = m_nPictureFormat;
  }
  if (state == 1 && !m_bCreated) return;
  if (state == 0 && !m_hBackground) return;
  EnsureSurfaces(target, client);
  HDC memory = m_hComposeDC;
  if (state == 1 && format == 0) {
    {
      // Held while scaling, because ShowFrame on another thread could otherwise resize or
      // overwrite m_picture as it is read.
      std::lock_guard lock(m_lock);
      m_nImageFormat = 0;
      if (m_bPicturePending) StretchPicture(m_picture.data(), m_nPictureWidth, m_nPictureHeight);
      m_bPicturePending = false;
    }
    DrawPicture(target, client);
    return;
  }
  if (state == 1) {
    DrawKeyedPicture(memory, client);
    DrawOverlays(memory, client);
  } else if (state == 2) {
    HBRUSH fill = CreateSolidBrush(m_crFill);
    FillRect(memory, &client, fill);
    DeleteObject(fill);
  } else {
    HDC picture = CreateCompatibleDC(target);
    HGDIOBJ was = SelectObject(picture, m_hBackground);
    StretchBlt(memory, 0, 0, client.right, client.bottom, picture, 0, 0, m_nBitmapWidth, m_nBitmapHeight, SRCCOPY);
    SelectObject(picture, was);
    DeleteDC(picture);
  }
  BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

void CPreviewWnd::DrawPicture(HDC target, const RECT& client) {
  if (!(m_dwFlags & (kPreviewMotionRegions | kPreviewMotionTest | kPreviewMaskRegion))) {
    // Nothing goes over the picture: its surface is the memory bitmap.
    BitBlt(target, 0, 0, client.right, client.bottom, m_hPictureDC, 0, 0, SRCCOPY);
    return;
  }
  // The overlays go on a copy, so the picture surface stays unmarked and can serve later paints
  // without scaling again.
  BitBlt(m_hComposeDC, 0, 0, client.right, client.bottom, m_hPictureDC, 0, 0, SRCCOPY);
  DrawOverlays(m_hComposeDC, client);
  BitBlt(target, 0, 0, client.right, client.bottom, m_hComposeDC, 0, 0, SRCCOPY);
}

void CPreviewWnd::DrawKeyedPicture(HDC memory, const RECT& client) {
  // Held through Render, which is handed m_picture directly. The bitmap itself gets only the key
  // colour here; Draw then puts the overlays on it and copies it to the window.
  std::lock_guard lock(m_lock);
  m_nImageFormat = m_nPictureFormat;
  HBRUSH key = CreateSolidBrush(CDunmorelDll::kColourKey);
  FillRect(memory, &client, key);
  DeleteObject(key);
  if (m_pDisplay && !m_picture.empty()) m_pDisplay->Render(0, m_nPictureWidth, std::abs(m_nPictureHeight), m_picture.data());
  if (m_pDisplay) {
    RECT screen;
    ScreenClient(&screen);
    m_pDisplay->Update(&screen);
  }
}

void CPreviewWnd::DrawOverlays(HDC memory, const RECT& client) {
  SetBkMode(memory, TRANSPARENT);
  if (m_dwFlags & kPreviewMotionRegions) {
    for (int i = 0; i < kRegionCount; ++i) {
      FillRgn(memory, m_hMotion[i], m_hHatchBrush[i]);
      FrameRgn(memory, m_hMotion[i], m_hFrameBrush[i], 1, 1);
    }
  }
  if (m_dwFlags & kPreviewMotionTest) {
    // The text drawn is the window's own title, which Create sets to "DETECTED". The bits of
    // m_dwCorners are 1 top left, 2 top right, 4 bottom left and 8 bottom right, so 5 marks both
    // left corners. DT_BOTTOM works only together with DT_SINGLELINE.
    char text[64] = {};
    ::GetWindowText(m_hWnd, text, sizeof text);
    SetTextColor(memory, m_crCornerText);
    RECT area = client;
    if (m_dwCorners & 1) DrawText(memory, text, -1, &area, DT_LEFT | DT_TOP);
    if (m_dwCorners & 2) DrawText(memory, text, -1, &area, DT_RIGHT);
    if (m_dwCorners & 4) DrawText(memory, text, -1, &area, DT_BOTTOM | DT_SINGLELINE);
    if (m_dwCorners & 8) DrawText(memory, text, -1, &area, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    if ((m_dwFlags & kPreviewChangedCells) && m_bChangedValid) {
      std::vector<RECT> cells;
      {
        std::lock_guard lock(m_lock);
        // Copied, so that the lock is not held while the cells are drawn.
        cells = m_changedCells;
      }
      for (const RECT& c : cells) {
        if (c.left < 0 || c.top < 0 || c.right < 0 || c.bottom < 0) continue;
        // A cell under 2 pixels wide or high has no room for a frame: {10, 10, 11, 20} becomes one
        // pixel at (10, 10).
        if (c.right - c.left < 2 || c.bottom - c.top < 2) {
          SetPixel(memory, c.left, c.top, m_crMark);
        } else {
          FrameRect(memory, &c, m_hMarkBrush);
        }
      }
    }
  }
  if (m_dwFlags & kPreviewMaskRegion) {
    FillRgn(memory, m_hMask, m_hMaskHatch);
    FrameRgn(memory, m_hMask, m_hMaskFrame, 1, 1);
  }
}

void CPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  Draw(dc.m_hDC);
}

// Claims the erasing without doing it: Draw covers the whole client area, and clearing it first
// would make the picture flicker.
BOOL CPreviewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPreviewWnd::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  // The position that comes with the message is relative to the parent, so the screen rectangle is
  // worked out again for the library. Pictures of format 0 are part of the window and move with
  // it.
  if (m_pDisplay && (m_nImageFormat == 1 || m_nImageFormat == 2)) {
    RECT screen;
    ScreenClient(&screen);
    m_pDisplay->Update(&screen);
  }
}

void CPreviewWnd::Snap(POINT* p, BOOL topLeft) const {
  // This is also the answer when no detector is set, so snapping gives real corners only with one.
  POINT snapped{0, 0};  // a point no cell holds
  if (m_pDetector) m_pDetector->SnapPoint(p->x, p->y, &snapped, topLeft);
  *p = snapped;
}

void CPreviewWnd::OnLButtonDown(UINT, CPoint point) {
  if (!(m_dwFlags & kPreviewEditing) || (m_nEditMode != 1 && m_nEditMode != 2)) return;
  const bool motion = m_nEditMode == 1;
  // At most 40 motion rectangles fit the page's records, and five mask ones.
  if (motion ? m_nMotionRectCount >= kMaxMotionRects : m_nMaskRectCount > kMaxMaskRects) {
    const char* text = Vizedod_54(kTooManyAreasText, kSkinSet);
    AfxMessageBox(text ? text : "");
    return;
  }
  POINT p{point.x, point.y};
  Snap(&p, TRUE);
  // Left and top keep the point where the drag began until it ends; only right and bottom follow
  // the mouse.
  RECT& drag = motion ? m_rcMotionDrag : m_rcMaskDrag;
  drag = {p.x, p.y, p.x, p.y};
  SetRectRgn(motion ? m_hMotionDrag : m_hMaskDrag, p.x, p.y, p.x, p.y);
  (motion ? m_bMotionDrag : m_bMaskDrag) = TRUE;
  ::SetCapture(m_hWnd);
  Invalidate(FALSE);
}

void CPreviewWnd::OnMouseMove(UINT, CPoint point) {
  const bool motion = m_nEditMode == 1;
  if (!(motion ? m_bMotionDrag : (m_nEditMode == 2 && m_bMaskDrag))) return;
  RECT& drag = motion ? m_rcMotionDrag : m_rcMaskDrag;
  // The moving corner follows the mouse pixel by pixel and is snapped only when the button is
  // released.
  drag.right = point.x;
  drag.bottom = point.y;
  // Only the copy is put in order. Ordering the drag itself would lose its starting corner once
  // the mouse goes above or left of it.
  const RECT r = Ordered(drag);
  SetRectRgn(motion ? m_hMotionDrag : m_hMaskDrag, r.left, r.top, r.right, r.bottom);
  Invalidate(FALSE);
}

void CPreviewWnd::OnLButtonUp(UINT, CPoint point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  const bool motion = m_nEditMode == 1;
  if (!(motion ? m_bMotionDrag : (m_nEditMode == 2 && m_bMaskDrag))) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const POINT at{point.x, point.y};
  // Releasing the button outside the client area gives up the rectangle: the drag ends below, but
  // nothing is added to the region.
  if (::PtInRect(&client, at)) {
    POINT p = at;
    Snap(&p, FALSE);
    RECT& drag = motion ? m_rcMotionDrag : m_rcMaskDrag;
    drag.right = p.x;
    drag.bottom = p.y;
    const RECT r = Ordered(drag);
    HRGN dragRegion = motion ? m_hMotionDrag : m_hMaskDrag;
    SetRectRgn(dragRegion, r.left, r.top, r.right, r.bottom);
    HRGN target = motion ? m_hMotion[0] : m_hMask;
    // Overlapping rectangles merge, and the region splits the result into its own bands: {0, 0,
    // 20, 20} with {10, 10, 30, 30} becomes three rectangles. The number of drags is therefore not
    // the region's rectangle count.
    CombineRgn(target, target, dragRegion, RGN_OR);
    if (!motion) {
      // The count may come from SetMaskArea, so both ends are checked. Mask drags past the array
      // still count but are not stored.
      if (m_nMaskRectCount >= 0 && m_nMaskRectCount < kDrawnMaskRects) m_rcDrawnMask[m_nMaskRectCount] = r;
      ++m_nMaskRectCount;
    }
  }
  (motion ? m_bMotionDrag : m_bMaskDrag) = FALSE;
  Invalidate(FALSE);
  RecountMotion();
}

// Answers 0 for an empty region and -1 for one that cannot be read.
int CPreviewWnd::RectCount(HRGN region) {
  std::vector<RECT> rects;
  return RegionRects(region, &rects) ? static_cast<int>(rects.size()) : -1;
}

// OnLButtonDown compares this stored count with its limit, so a change of the motion regions has
// to be followed by this call.
void CPreviewWnd::RecountMotion() { m_nMotionRectCount = GetMotionRectCount(); }

void CPreviewWnd::AddRect(HRGN region, const RECT& r, BOOL raw) {
  RECT add = r;
  if (!raw) {
    // Right and bottom lie just outside a rectangle, so the last pixel inside is snapped instead:
    // {16, 16, 32, 32} hands (16, 17) and (31, 31) to Snap. Raw rectangles skip this and are added
    // as given.
    POINT topLeft{r.left, r.top + 1};
    POINT bottomRight{r.right - 1, r.bottom - 1};
    Snap(&topLeft, TRUE);
    Snap(&bottomRight, FALSE);
    add = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  add = Ordered(add);
  HRGN piece = CreateRectRgn(add.left, add.top, add.right, add.bottom);
  CombineRgn(region, region, piece, RGN_OR);
  DeleteObject(piece);
}

void CPreviewWnd::SetMotionRegions(BOOL whole, int count, const RECT* rects, BOOL raw) {
  for (HRGN r : m_hMotion) SetRectRgn(r, 0, 0, 0, 0);
  // `whole` wins over the rectangles. Either way only region 0 is filled and the others stay
  // empty.
  if (whole) {
    RECT client{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    SetRectRgn(m_hMotion[0], client.left, client.top, client.right, client.bottom);
  } else if (rects) {
    for (int i = 0; i < count; ++i) AddRect(m_hMotion[0], rects[i], raw);
  }
  // Set before the recount, as GetMotionRectCount answers -1 while this is FALSE.
  m_bRegionsLoaded = TRUE;
  RecountMotion();
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewWnd::ClearMotionRegions() {
  for (HRGN r : m_hMotion) SetRectRgn(r, 0, 0, 0, 0);
  RecountMotion();
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewWnd::SetMaskArea(int drawnCount, const RECT* drawnRects, int count, const RECT* rects, BOOL raw) {
  SetRectRgn(m_hMask, 0, 0, 0, 0);
  if (rects) {
    for (int i = 0; i < count; ++i) AddRect(m_hMask, rects[i], raw);
  }
  m_nMaskRectCount = drawnCount;
  // The whole array is copied whatever drawnCount says, so drawnRects must point to
  // kDrawnMaskRects rectangles.
  if (drawnRects) std::memcpy(m_rcDrawnMask, drawnRects, sizeof m_rcDrawnMask);
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewWnd::ClearMaskArea() {
  SetRectRgn(m_hMask, 0, 0, 0, 0);
  m_nMaskRectCount = RectCount(m_hMask);
  if (m_hWnd) Invalidate(FALSE);
}

int CPreviewWnd::GetMotionRectCount() const {
  if (!m_bRegionsLoaded) return -1;
  // Only camera type -1 uses all the regions; for any other type region 0 holds everything.
  if (m_nCameraType != -1) return RectCount(m_hMotion[0]);
  int sum = 0;
  for (HRGN r : m_hMotion) sum += RectCount(r);
  return sum;
}

int CPreviewWnd::GetMotionRects(int max, RECT* out, int index) const {
  if (!m_bRegionsLoaded) return -1;
  if (m_nCameraType == -1 && (index < 0 || index >= kRegionCount)) return -1;
  std::vector<RECT> rects;
  if (!RegionRects(m_hMotion[m_nCameraType == -1 ? index : 0], &rects)) return -1;
  // A list too long for the caller is refused whole, not cut short. `out` may be null only when
  // the region is empty.
  if (static_cast<int>(rects.size()) > max) return -1;
  if (!rects.empty() && !out) return -1;
  std::copy(rects.begin(), rects.end(), out);
  return static_cast<int>(rects.size());
}

int CPreviewWnd::GetMaskRectCount() const { return RectCount(m_hMask); }

int CPreviewWnd::GetMaskRects(int max, RECT* out, int* outDrawnCount, RECT* outDrawnRects) const {
  std::vector<RECT> rects;
  if (!RegionRects(m_hMask, &rects) || static_cast<int>(rects.size()) > max) return -1;
  if (!rects.empty() && !out) return -1;
  std::copy(rects.begin(), rects.end(), out);
  if (outDrawnCount) *outDrawnCount = m_nMaskRectCount;
  if (outDrawnRects) {
    // The count can exceed the rectangles stored, so the copy is clamped, while *outDrawnCount
    // gets the count as it is.
    const int drawn = std::clamp(m_nMaskRectCount, 0, kDrawnMaskRects);
    std::copy(m_rcDrawnMask, m_rcDrawnMask + drawn, outDrawnRects);
  }
  return static_cast<int>(rects.size());
}

void CPreviewWnd::SetChangedCells(const std::vector<RECT>& cells) {
  {
    std::lock_guard lock(m_lock);
    m_changedCells = cells;
  }
  // An empty list asks for no repaint; the next paint simply shows no cells.
  if (!cells.empty() && m_hWnd) Invalidate(FALSE);
  m_bChangedValid = TRUE;
}

void CPreviewWnd::SetCornerText(BOOL on, COLORREF colour, DWORD corners) {
  if (!on) {
    // Clearing the bits is enough to hide the text, since DrawOverlays tests each corner; the
    // colour stays as it was.
    m_dwCorners = 0;
    return;
  }
  m_dwCorners = corners;
  m_crCornerText = colour;
}
