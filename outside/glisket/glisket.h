// Glisket: the outside text-overlay painter (class CTextOverlay), drawing
// with cairo and pango.
//
// The painter keeps a font, a colour and a position, and paints a line of
// text into a 24-bit BGR picture in place. Pictures are bottom-up (the
// suite's one picture convention); the position is the text's top-left
// corner counted from the picture's top-left, as a viewer sees it. Text
// that runs past the picture's edges is clipped.
//
// Threads: one painter is used by one thread at a time; painters of
// different threads may paint at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

class CTextOverlay {
 public:
  // `face` empty keeps the default face ("Sans"); a height below 1 keeps
  // the default (16 pixels). Text is drawn at most as tall as the picture.
  void SetFont(const char* face, int pixelHeight);
  void SetColor(COLORREF colour);  // 0x00BBGGRR
  void SetPosition(int x, int y);
  // 1 when the text was painted; 0 for a null picture or text, an empty
  // text, a picture size below 1, or a position outside the picture.
  // `window` is the drawing window the original asked for; not needed here.
  int InsertText(HWND window, std::uint8_t* picture, int width, int height, const char* text);

 private:
  std::string m_face = "Sans";
  int m_height = 16;
  COLORREF m_colour = 0x00FFFFFF;
  int m_x = 0, m_y = 0;
};
