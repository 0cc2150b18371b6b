// CRect: a RECT with the MFC members. Edges follow the Win32 rules of
// rect_functions.h (right and bottom exclusive).
//
// TopLeft, BottomRight and CenterPoint return copies; write a corner back
// with SetRect or the MoveTo members (see point_size.h for why assigning to
// the returned point is refused).
#pragma once

#include "platform/base/point_size.h"
#include "platform/base/rect_functions.h"
#include "platform/base/wintypes.h"

// Adds no fields to RECT and hands most of the work to the global rectangle functions, which are
// called with :: because the members of the same name hide them. The operand's type decides what
// an operator does: a POINT or SIZE moves the rectangle, a rectangle pointer moves each edge by
// its own amount, and & and | take a rectangle as an area.
class CRect : public RECT {
 public:
  CRect() noexcept : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
  CRect(const RECT& rect) noexcept : RECT(rect) {}
  // A null pointer gives the rectangle (0,0,0,0).
  CRect(LPCRECT rect) noexcept : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
  // The size is added to the corner: (10, 20) with size 30 x 40 gives right 40 and bottom 60.
  CRect(POINT topLeft, SIZE size) noexcept : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
  CRect(const CRect&) noexcept = default;
  CRect& operator=(const CRect&) & noexcept = default;
  CRect& operator=(const RECT& rect) & noexcept {
    CopyRect(&rect);
    return *this;
  }

  // Negative while left lies beyond right; NormalizeRect puts the edges in order.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint TopLeft() const noexcept { return CPoint(left, top); }
  CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: (5,5,5,5) is empty but not null.
  BOOL IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }
  BOOL EqualRect(LPCRECT rect) const noexcept { return ::EqualRect(this, rect); }

  void SetRect(int l, int t, int r, int b) noexcept { ::SetRect(this, l, t, r, b); }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
  // A null source leaves this rectangle unchanged, because the global function refuses it before
  // writing.
  void CopyRect(LPCRECT source) noexcept { ::CopyRect(this, source); }

  void InflateRect(int dx, int dy) noexcept { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE by) noexcept { InflateRect(by.cx, by.cy); }
  void InflateRect(int l, int t, int r, int b) noexcept;
  // The four fields of by are distances for the four sides, not an area; null changes nothing.
  void InflateRect(LPCRECT by) noexcept {
    if (by) InflateRect(by->left, by->top, by->right, by->bottom);
  }
  void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
  void DeflateRect(SIZE by) noexcept { InflateRect(-by.cx, -by.cy); }
  // Deflating is inflating by the negated amounts, so the edges can cross if the amounts exceed
  // the width or height.
  void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(LPCRECT by) noexcept {
    if (by) DeflateRect(by->left, by->top, by->right, by->bottom);
  }
  void OffsetRect(int dx, int dy) noexcept { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT by) noexcept { OffsetRect(by.x, by.y); }
  void OffsetRect(SIZE by) noexcept { OffsetRect(by.cx, by.cy); }
  void NormalizeRect() noexcept;
  // The distance is measured from the current left edge, so the width is kept: with edges 10 and
  // 30, MoveToX(50) shifts by 40 and gives 50 and 70.
  void MoveToX(int x) noexcept { OffsetRect(x - left, 0); }
  void MoveToY(int y) noexcept { OffsetRect(0, y - top); }
  void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
  void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

  // This rectangle may itself be one of the operands, since the global functions finish reading a
  // and b before they store the result. A null operand gives FALSE and leaves this rectangle as it
  // was.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
  BOOL SubtractRect(LPCRECT a, LPCRECT b) noexcept { return ::SubtractRect(this, a, b); }

  // Lets a CRect be passed where a RECT pointer is wanted. The pointer is to this very object, so
  // writes through it change the rectangle, and it must not outlive it.
  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  bool operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect); }
  bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
  CRect& operator+=(POINT by) & noexcept {
    OffsetRect(by);
    return *this;
  }
  CRect& operator+=(SIZE by) & noexcept {
    OffsetRect(by);
    return *this;
  }
  // Grows each side by the matching field of by; it does not form a union, which is what |= does.
  CRect& operator+=(LPCRECT by) & noexcept {
    InflateRect(by);
    return *this;
  }
  CRect& operator-=(POINT by) & noexcept {
    OffsetRect(-by.x, -by.y);
    return *this;
  }
  CRect& operator-=(SIZE by) & noexcept {
    OffsetRect(-by.cx, -by.cy);
    return *this;
  }
  CRect& operator-=(LPCRECT by) & noexcept {
    DeflateRect(by);
    return *this;
  }
  // Without a common area this rectangle becomes (0,0,0,0).
  CRect& operator&=(const RECT& rect) & noexcept {
    IntersectRect(this, &rect);
    return *this;
  }
  CRect& operator|=(const RECT& rect) & noexcept {
    UnionRect(this, &rect);
    return *this;
  }
  // The binary operators copy this rectangle and apply the compound form to the copy, so the two
  // forms cannot drift apart.
  CRect operator+(POINT by) const noexcept {
    CRect result(*this);
    result += by;
    return result;
  }
  CRect operator+(SIZE by) const noexcept {
    CRect result(*this);
    result += by;
    return result;
  }
  CRect operator+(LPCRECT by) const noexcept {
    CRect result(*this);
    result += by;
    return result;
  }
  CRect operator-(POINT by) const noexcept {
    CRect result(*this);
    result -= by;
    return result;
  }
  CRect operator-(SIZE by) const noexcept {
    CRect result(*this);
    result -= by;
    return result;
  }
  CRect operator-(LPCRECT by) const noexcept {
    CRect result(*this);
    result -= by;
    return result;
  }
  // Without this, "rect - &other" would also match the built-in pointer
  // difference through operator LPRECT.
  CRect operator-(LPRECT by) const noexcept { return *this - static_cast<LPCRECT>(by); }
  CRect operator&(const RECT& rect) const noexcept {
    CRect result(*this);
    result &= rect;
    return result;
  }
  CRect operator|(const RECT& rect) const noexcept {
    CRect result(*this);
    result |= rect;
    return result;
  }
};
