// A memory DC with a bitmap of its own, for pixel tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

namespace dvr::testing {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width(width), height(height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    old = SelectObject(dc, bitmap);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  // The pixel at device (x, y), whatever the DC's clip and mapping.
  COLORREF At(int x, int y) const {
    SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    const COLORREF c = GetPixel(dc, x, y);
    RestoreDC(dc, -1);
    return c;
  }
  // Pixels as text, one character per pixel from `legend` (colour → char),
  // '?' for other colours; rows separated by '|'.
  std::string Picture(std::initializer_list<std::pair<COLORREF, char>> legend) const {
    std::string out;
    for (int y = 0; y < height; ++y) {
      if (y) out += '|';
      for (int x = 0; x < width; ++x) {
        char c = '?';
        for (const auto& [color, ch] : legend)
          if (At(x, y) == color) c = ch;
        out += c;
      }
    }
    return out;
  }

  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

}  // namespace dvr::testing
