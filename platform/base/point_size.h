// CPoint and CSize: POINT and SIZE with arithmetic. A point minus a point is
// a size; a point plus or minus a size is a point.
//
// Assignment works on named objects only (operator= is &-qualified), so that
// "rect.TopLeft() = pt" -- which in MFC writes into the rectangle but here
// would change a temporary copy -- does not compile.
#pragma once

#include "platform/base/wintypes.h"

// Arithmetic works on cx and cy separately and adds no fields to SIZE. Operands are taken as plain
// SIZE, so a raw SIZE and a CSize both fit, and negative results are kept as they are.
class CSize : public SIZE {
 public:
  constexpr CSize() noexcept : SIZE{0, 0} {}
  constexpr CSize(int x, int y) noexcept : SIZE{x, y} {}
  constexpr CSize(SIZE size) noexcept : SIZE(size) {}
  // Explicit, so that a POINT does not turn silently into a CSize where a size is expected.
  constexpr explicit CSize(POINT point) noexcept : SIZE{point.x, point.y} {}
  constexpr CSize(const CSize&) noexcept = default;
  constexpr CSize& operator=(const CSize&) & noexcept = default;
  // Wrapping the argument as a CSize selects the copy assignment above; assigning the plain SIZE
  // here would call this same operator again.
  constexpr CSize& operator=(SIZE size) & noexcept { return *this = CSize(size); }

  constexpr bool operator==(SIZE other) const noexcept { return cx == other.cx && cy == other.cy; }
  constexpr bool operator!=(SIZE other) const noexcept { return !(*this == other); }
  constexpr CSize& operator+=(SIZE other) & noexcept {
    cx += other.cx;
    cy += other.cy;
    return *this;
  }
  constexpr CSize& operator-=(SIZE other) & noexcept {
    cx -= other.cx;
    cy -= other.cy;
    return *this;
  }
  constexpr CSize operator+(SIZE other) const noexcept { return CSize(cx + other.cx, cy + other.cy); }
  constexpr CSize operator-(SIZE other) const noexcept { return CSize(cx - other.cx, cy - other.cy); }
  constexpr CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

// Offset does the in-place work: the compound operators go through it, while the binary ones build
// a new value and leave both operands alone. A POINT operand counts as a distance when added, but
// binary minus with one gives a CSize: (10, 8) - (4, 3) is the size (6, 5).
class CPoint : public POINT {
 public:
  constexpr CPoint() noexcept : POINT{0, 0} {}
  constexpr CPoint(int x, int y) noexcept : POINT{x, y} {}
  constexpr CPoint(POINT point) noexcept : POINT(point) {}
  constexpr explicit CPoint(SIZE size) noexcept : POINT{size.cx, size.cy} {}
  constexpr CPoint(const CPoint&) noexcept = default;
  constexpr CPoint& operator=(const CPoint&) & noexcept = default;
  constexpr CPoint& operator=(POINT point) & noexcept { return *this = CPoint(point); }

  constexpr void SetPoint(int newX, int newY) noexcept {
    x = newX;
    y = newY;
  }
  constexpr void Offset(int dx, int dy) noexcept {
    x += dx;
    y += dy;
  }
  constexpr void Offset(POINT by) noexcept { Offset(by.x, by.y); }
  constexpr void Offset(SIZE by) noexcept { Offset(by.cx, by.cy); }

  constexpr bool operator==(POINT other) const noexcept { return x == other.x && y == other.y; }
  constexpr bool operator!=(POINT other) const noexcept { return !(*this == other); }
  constexpr CPoint& operator+=(SIZE by) & noexcept {
    Offset(by);
    return *this;
  }
  constexpr CPoint& operator-=(SIZE by) & noexcept {
    Offset(-by.cx, -by.cy);
    return *this;
  }
  constexpr CPoint& operator+=(POINT by) & noexcept {
    Offset(by);
    return *this;
  }
  // Unlike binary minus with a POINT, the result stays a point: (10, 8) -= (4, 3) leaves the point
  // (6, 5).
  constexpr CPoint& operator-=(POINT by) & noexcept {
    Offset(-by.x, -by.y);
    return *this;
  }
  constexpr CPoint operator+(SIZE by) const noexcept { return CPoint(x + by.cx, y + by.cy); }
  constexpr CPoint operator-(SIZE by) const noexcept { return CPoint(x - by.cx, y - by.cy); }
  constexpr CPoint operator+(POINT by) const noexcept { return CPoint(x + by.x, y + by.y); }
  constexpr CSize operator-(POINT other) const noexcept { return CSize(x - other.x, y - other.y); }
  constexpr CPoint operator-() const noexcept { return CPoint(-x, -y); }
};
