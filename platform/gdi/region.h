// A set of pixels made of rectangles, kept in the y-x banded form Windows
// uses: horizontal bands split at every distinct top and bottom edge,
// sorted top to bottom; inside a band, disjoint spans sorted left to right
// with touching spans merged; vertically adjacent bands with identical
// spans merged into one. Two equal pixel sets therefore always have the
// same bands, and Rects() lists the rectangles exactly as GetRegionData
// does. A value type; not shared between threads without a lock.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

namespace dvr {

class Region {
 public:
  enum class Op { And, Or, Xor, Diff };

  Region() = default;
  explicit Region(const RECT& rect);
  static Region Ellipse(const RECT& box);

  bool Empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  RECT Box() const;  // (0,0,0,0) when empty
  std::vector<RECT> Rects() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  void Offset(int dx, int dy);
  Region Combine(const Region& other, Op op) const;
  Region Intersect(const RECT& rect) const { return Combine(Region(rect), Op::And); }

  friend bool operator==(const Region&, const Region&) = default;

  struct Span {
    int left, right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    int top, bottom;
    std::vector<Span> spans;
    friend bool operator==(const Band&, const Band&) = default;
  };
  const std::vector<Band>& Bands() const { return bands_; }
  // Appends a band below the last one (rows of a shape built top down);
  // keeps the form above.
  void AppendBand(int top, int bottom, std::vector<Span> spans);

 private:
  std::vector<Band> bands_;
};

}  // namespace dvr
