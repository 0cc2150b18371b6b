/*
 * Changes a rectangle's edges in place: one amount per side, or swapping edges that are the wrong
 * way round.
 */
#include "platform/base/rect.h"

#include <utility>

void CRect::InflateRect(int l, int t, int r, int b) noexcept {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

void CRect::NormalizeRect() noexcept {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}
