/*
 * Implements rectangle arithmetic on plain RECT values, with null checks ahead of each access.
 * IsRectEmpty supplies the test for emptiness that the combining functions share, and SubtractRect
 * builds on IntersectRect. Those functions work out their result before writing to dest, so dest
 * may be the same rectangle as a or b. An empty result is stored as (0,0,0,0), whatever edges the
 * calculation gave.
 */
#include "platform/base/rect_functions.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
  if (!dest || !source) return FALSE;
  *dest = *source;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// With (0,0,10,10), the point (9,9) is inside and (10,9) is not.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // The larger of the near edges and the smaller of the far ones: (0,0,10,10) and (5,5,20,20) give
  // (5,5,10,10). Rectangles that merely touch, such as 0..10 and 10..20, give left 10 and right
  // 10, which is empty.
  RECT common{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&common)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = common;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  bool emptyA = IsRectEmpty(a);
  bool emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    SetRectEmpty(dest);
    return FALSE;
  }
  // The empty operand's position must not count, or it would stretch the result toward a place
  // that holds no area.
  if (emptyA || emptyB) {
    *dest = emptyA ? *b : *a;
    return TRUE;
  }
  *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT result = *a;
  RECT common;
  if (IntersectRect(&common, a, b)) {
    // The overlap spans the full width of a, so a strip can go from the top or bottom: (0,0,10,10)
    // without (0,0,10,4) leaves (0,4,10,10). If b covers all of a, top moves down to bottom and
    // the result is empty. A band across the middle matches neither case and leaves a whole.
    if (common.left == a->left && common.right == a->right) {
      if (common.top == a->top) {
        result.top = common.bottom;
      } else if (common.bottom == a->bottom) {
        result.bottom = common.top;
      }
    } else if (common.top == a->top && common.bottom == a->bottom) {
      if (common.left == a->left) {
        result.left = common.right;
      } else if (common.right == a->right) {
        result.right = common.left;
      }
    }
  }
  if (IsRectEmpty(&result)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = result;
  return TRUE;
}

// Compares edges, not areas, so two empty rectangles with different edges are unequal; two null
// pointers are unequal too.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
