// Drawing a control off screen and showing the result in one blit, so
// that a repaint never shows a half-drawn face.
#pragma once

#include "platform/mfc.h"

namespace corvane::controls {

// Calls draw(memoryDc) on a bitmap of `client`'s size (client coordinates
// from 0, 0) and copies the result to `target` at (0, 0). Nothing for an
// empty client area.
template <class Draw>
void DrawOffscreen(CDC& target, const CRect& client, Draw draw) {
  if (client.IsRectEmpty()) return;
  CDC memory;
  memory.CreateCompatibleDC(&target);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&target, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&canvas);
  draw(memory);
  target.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

}  // namespace corvane::controls
