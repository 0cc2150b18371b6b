// The viewer's pictures in memory: 24-bit DIBs, B, G, R, rows padded to
// 4 bytes, bottom row first for a positive height.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi_types.h"

inline std::size_t Dib24Stride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }

// The 40-byte header of a width x height picture (height signed).
inline BITMAPINFOHEADER Dib24Header(int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(Dib24Stride(width) * static_cast<std::size_t>(height < 0 ? -height : height));
  return header;
}
