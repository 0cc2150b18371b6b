/*
 * Cuts rectangles out of skin pictures into new bitmaps, turns a mask into a region and paints the
 * pieces stretched. CopySkinCutout wraps CopyPiece for CBitmap members, while the region and
 * drawing code take their dimensions from PieceSize, whose 0 x 0 answer for no bitmap ends the
 * work early. The functions share no state between calls.
 */
#include "setup/controls/skin_cutout.h"

#include <cstdint>
#include <vector>

namespace corvane::controls {

HBITMAP CopyPiece(HDC reference, HBITMAP source, const RECT& piece) {
  const int width = piece.right - piece.left;
  const int height = piece.bottom - piece.top;
  if (!source || width <= 0 || height <= 0) return nullptr;
  HDC from = CreateCompatibleDC(reference);
  HDC to = CreateCompatibleDC(reference);
  HBITMAP copy = CreateCompatibleBitmap(reference ? reference : to, width, height);
  if (from && to && copy) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, width, height, from, piece.left, piece.top, SRCCOPY);
    // A bitmap cannot be used freely while a DC holds it, so both are selected out before the DCs
    // are deleted and the copy is handed over.
    SelectObject(to, oldTo);
    SelectObject(from, oldFrom);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  return copy;
}

HRGN RegionFromMask(HBITMAP mask) {
  const SIZE size = PieceSize(mask);
  if (!size.cx || !size.cy) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, mask, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (rows != size.cy) return shape;
  // Each row is split into runs of non-white pixels, and each run adds a rectangle one pixel high
  // with an exclusive right edge: white, black, black, white, black gives 1 to 3 and 4 to 5.
  for (int y = 0; y < size.cy; ++y) {
    const std::uint32_t* row = &pixels[static_cast<size_t>(y) * size.cx];
    for (int x = 0; x < size.cx;) {
      // The fourth byte of a BI_RGB pixel carries no colour, so it is masked off before comparing.
      if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < size.cx && (row[x] & 0xFFFFFFu) != 0xFFFFFFu) ++x;
      HRGN run = CreateRectRgn(start, y, x, y + 1);
      CombineRgn(shape, shape, run, RGN_OR);
      DeleteObject(run);
    }
  }
  return shape;
}

SIZE PieceSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

BOOL CopySkinCutout(CWnd* pWnd, HBITMAP source, const RECT* piece, CBitmap& target) {
  // Emptied first so that a failure leaves nothing stale; source must therefore not be the bitmap
  // that target holds.
  target.DeleteObject();
  if (!source || !piece) return FALSE;
  CClientDC windowDc(pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr);
  HBITMAP copy = CopyPiece(windowDc.GetSafeHdc(), source, *piece);
  if (!copy) return FALSE;
  if (target.Attach(copy)) return TRUE;
  ::DeleteObject(copy);
  return FALSE;
}

CSize SkinCutoutSize(const CBitmap& bitmap) {
  const SIZE size = PieceSize(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  return CSize(size.cx, size.cy);
}

void DrawSkinCutout(CDC& dc, const RECT& to, CBitmap& image, CBitmap* mask) {
  const CSize size = SkinCutoutSize(image);
  if (size.cx <= 0 || size.cy <= 0) return;
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(&image);
  const int width = to.right - to.left, height = to.bottom - to.top;
  const int oldMode = dc.SetStretchBltMode(COLORONCOLOR);
  if (mask && mask->GetSafeHandle()) {
    // Worked on one byte with background 0x0F and image 0x33: the first XOR gives 0x3C. A white
    // mask keeps 0x3C and the last XOR restores 0x0F; a black mask gives 0, and the last XOR
    // leaves 0x33.
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCINVERT);
    source.SelectObject(mask);
    const CSize maskSize = SkinCutoutSize(*mask);
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, maskSize.cx, maskSize.cy, SRCAND);
    source.SelectObject(&image);
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCINVERT);
  } else {
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCCOPY);
  }
  dc.SetStretchBltMode(oldMode);
  source.SelectObject(old);
}

}  // namespace corvane::controls
