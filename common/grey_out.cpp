/*
 * Copies the area into a 32-bit bitmap of its own, blends each pixel there with the button face
 * colour and copies the result back, so the arithmetic sees one pixel layout whatever the device
 * context uses.
 */
#include "common/grey_out.h"

#include <cstdint>

namespace dvr {

void GreyOut(HDC dc, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP pixels = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!pixels || !bits) {
    if (pixels) ::DeleteObject(pixels);
    return;
  }
  HDC work = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(work, pixels);
  ::BitBlt(work, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const unsigned faceB = GetBValue(face), faceG = GetGValue(face), faceR = GetRValue(face);
  auto* pixel = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t p = pixel[i];
    const unsigned b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
    // The weights add up to 256, so the shift brings the sum back to 0..255: white stays 255.
    const unsigned grey = (r * 77 + g * 150 + b * 29) >> 8;
    // Each average stays within its byte: white over a face value of 240 gives (255 + 240) / 2 =
    // 247.
    pixel[i] = ((grey + faceB) / 2) | (((grey + faceG) / 2) << 8) | (((grey + faceR) / 2) << 16);
  }
  ::BitBlt(dc, area.left, area.top, width, height, work, 0, 0, SRCCOPY);
  ::SelectObject(work, old);
  ::DeleteDC(work);
  ::DeleteObject(pixels);
}

}  // namespace dvr
