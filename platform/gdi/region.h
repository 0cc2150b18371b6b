// A set of pixels made of rectangles, kept in the y-x banded form Windows
// uses: horizontal bands split at every distinct top and bottom edge,
// sorted top to bottom; inside a band, disjoint spans sorted left to right
// with touching spans merged; vertically adjacent bands with identical
// spans merged into one. Two equal pixel sets therefore always have the
// same bands, and Rects() lists the rectangles exactly as GetRegionData
// does. A value type; not shared between threads without a lock. A region
// of a rectangle or two lives without the heap: every drawing call makes
// and drops its clip, every paint its window's visible part.
#pragma once

#include <vector>

#include "platform/base/inline_vector.h"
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
  using Spans = InlineVector<Span, 2>;
  struct Band {
    int top, bottom;
    Spans spans;
    friend bool operator==(const Band&, const Band&) = default;
  };
  using BandList = InlineVector<Band, 2>;
  const BandList& Bands() const { return bands_; }
  // Appends a band below the last one (rows of a shape built top down);
  // keeps the form above.
  void AppendBand(int top, int bottom, Spans spans);

 private:
  BandList bands_;
};

}  // namespace dvr
