/*
 * Cuts pieces out of a bitmap and stretches them onto a device context. CopySkinPiece makes the
 * target exactly as large as the piece, so DrawSkinPiece needs no source rectangle and stretches
 * the whole bitmap, measured by SkinPieceSize. An empty bitmap measures 0 by 0 and draws nothing.
 */
#include "setup/controls/SkinPieceCopy.h"

BOOL CopySkinPiece(CWnd* pWnd, HBITMAP source, const RECT* piece, CBitmap& target) {
  target.DeleteObject();
  if (!source || !piece) return FALSE;
  const int width = piece->right - piece->left;
  const int height = piece->bottom - piece->top;
  if (width <= 0 || height <= 0) return FALSE;
  // Without a window this is the screen's DC. The target takes its format from here, because a new
  // memory DC would yield a monochrome bitmap.
  CClientDC windowDc(pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr);
  CDC from, to;
  from.CreateCompatibleDC(&windowDc);
  to.CreateCompatibleDC(&windowDc);
  if (!target.CreateCompatibleBitmap(&windowDc, width, height)) return FALSE;
  HGDIOBJ oldFrom = from.SelectObject(static_cast<HGDIOBJ>(source));
  CBitmap* oldTo = to.SelectObject(&target);
  to.BitBlt(0, 0, width, height, &from, piece->left, piece->top, SRCCOPY);
  to.SelectObject(oldTo);
  from.SelectObject(oldFrom);
  return TRUE;
}

CSize SkinPieceSize(const CBitmap& bitmap) {
  BITMAP info{};
  if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info)) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}

void DrawSkinPiece(CDC& dc, const RECT& to, CBitmap& image, CBitmap* mask) {
  const CSize size = SkinPieceSize(image);
  if (size.cx <= 0 || size.cy <= 0) return;
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(&image);
  const int width = to.right - to.left, height = to.bottom - to.top;
  const int oldMode = dc.SetStretchBltMode(COLORONCOLOR);
  if (mask && mask->GetSafeHandle()) {
    // Where the mask is black, SRCAND clears the pixel and the last XOR leaves the image; where it
    // is white, the two XORs cancel. Background 0x0F with image 0x35 gives 0x3A, and 0x3A XOR 0x35
    // is 0x0F again.
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCINVERT);
    source.SelectObject(mask);
    const CSize maskSize = SkinPieceSize(*mask);
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, maskSize.cx, maskSize.cy, SRCAND);
    source.SelectObject(&image);
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCINVERT);
  } else {
    dc.StretchBlt(to.left, to.top, width, height, &source, 0, 0, size.cx, size.cy, SRCCOPY);
  }
  dc.SetStretchBltMode(oldMode);
  source.SelectObject(old);
}
