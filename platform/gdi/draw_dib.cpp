#include "platform/gdi/draw_dib.h"

#include <mutex>
#include <set>

#include "platform/base/errors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib_view.h"

namespace {

// Handles are small numbers of our own; a closed or unknown one is refused
// instead of being used.
std::mutex g_lock;
std::set<std::uintptr_t> g_open;
std::uintptr_t g_next = 1;

bool IsOpen(HDRAWDIB handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_open.count(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

}  // namespace

HDRAWDIB DrawDibOpen() {
  std::lock_guard<std::mutex> hold(g_lock);
  const std::uintptr_t id = g_next++;
  g_open.insert(id);
  return reinterpret_cast<HDRAWDIB>(id);
}

BOOL DrawDibClose(HDRAWDIB drawDib) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_open.erase(reinterpret_cast<std::uintptr_t>(drawDib)) ? TRUE : FALSE;
}

BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT) {
  if (!IsOpen(drawDib) || !header || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the header is read: 24-bit pictures carry no colour table.
  BITMAPINFO info{};
  info.bmiHeader = *header;
  dvr::DibView view;
  if (!dvr::MakeDibView(&info, nullptr, &view) || (header->biBitCount <= 8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dxSrc == -1) dxSrc = view.width - xSrc;
  if (dySrc == -1) dySrc = view.height - ySrc;
  if (dxDst == -1) dxDst = dxSrc;
  if (dyDst == -1) dyDst = dySrc;
  if (xSrc < 0 || ySrc < 0 || dxSrc <= 0 || dySrc <= 0 || xSrc + dxSrc > view.width || ySrc + dySrc > view.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // StretchDIBits counts a bottom-up source from the bottom.
  const int ys = view.bottomUp ? view.height - ySrc - dySrc : ySrc;
  // Nearest neighbour whatever the DC was set to: the fast path.
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  const int rows =
      StretchDIBits(dc, xDst, yDst, dxDst, dyDst, xSrc, ys, dxSrc, dySrc, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  if (oldMode) SetStretchBltMode(dc, oldMode);
  return rows > 0 ? TRUE : FALSE;
}
