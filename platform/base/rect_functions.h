// The Win32 rectangle functions. A RECT spans [left, right) x [top, bottom):
// the right and bottom edges lie outside it, and a rectangle whose right is
// not beyond its left (or bottom beyond top) is empty. Null pointers are
// refused with FALSE (IsRectEmpty calls a null rectangle empty).
#pragma once

#include "platform/base/wintypes.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Grows the rectangle by dx on the left and right and dy on top and bottom
// (negative values shrink it).
BOOL InflateRect(LPRECT rect, int dx, int dy);
// The common part of a and b; when they do not overlap the result is the
// empty rectangle (0,0,0,0) and the answer FALSE.
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty operand is ignored. Both
// empty: the empty rectangle and FALSE.
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
// a without b, when b covers a whole side of a (else a unchanged). An empty
// result is (0,0,0,0) and FALSE.
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
