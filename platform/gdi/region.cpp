/*
 * Builds, combines and queries pixel sets stored as bands of spans. Combine cuts both operands at
 * every top and bottom edge, fetches each one's spans for a strip, merges them with CombineSpans
 * and passes the result to AppendBand, which joins equal neighbours. CombineSpans runs the same
 * kind of sweep along x. The queries rely on bands being sorted and never empty of spans. Edges
 * are half-open throughout: left and top belong to the set, right and bottom do not.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_types.h"

namespace dvr {
namespace {

using Spans = Region::Spans;
// The edges of a sweep: a few on every drawing call, rarely many.
using Edges = InlineVector<int, 16>;

// The spans of `bands` covering row band [top, bottom); bands never straddle
// an edge of the sweep, so the band containing `top` holds for the whole row.
const Spans* SpansAt(const Region::BandList& bands, int top) {
  // Static, because its address is returned for rows that no band covers.
  static const Spans kNone;
  for (const auto& b : bands) {
    if (b.top <= top && top < b.bottom) return &b.spans;
    // Bands are sorted, so once one starts below `top` no later one can hold it.
    if (b.top > top) break;
  }
  return &kNone;
}

bool Keep(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::And: return a && b;
    case Region::Op::Or: return a || b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
  }
  return false;
}

// Combines two sorted span lists by sweeping their edges.
Spans CombineSpans(const Spans& a, const Spans& b, Region::Op op) {
  Edges xs;
  for (const Spans* spans : {&a, &b})
    for (const auto& s : *spans) {
      xs.push_back(s.left);
      xs.push_back(s.right);
    }
  std::sort(xs.begin(), xs.end());
  // Without duplicates each strip between neighbouring edges is at least one pixel wide.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  auto inside = [](const Spans& spans, int x) {
    for (const auto& s : spans)
      if (s.left <= x && x < s.right) return true;
    return false;
  };
  Spans out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    // No span starts or ends inside a strip, so its left edge answers for all of it. For [0,10)
    // Xor [5,15) the edges are 0, 5, 10, 15; the strips at 0 and 10 stay, the one at 5 goes.
    if (!Keep(op, inside(a, xs[i]), inside(b, xs[i]))) continue;
    // Growing the last span keeps touching spans merged: Or on the same input gives one span
    // [0,15).
    if (!out.empty() && out.back().right == xs[i])
      out.back().right = xs[i + 1];
    else
      out.push_back({xs[i], xs[i + 1]});
  }
  return out;
}

}  // namespace

Region::Region(const RECT& r) {
  // A rectangle with no area, or with its edges reversed, gives the empty region.
  if (r.right > r.left && r.bottom > r.top) bands_.push_back({r.top, r.bottom, {{r.left, r.right}}});
}

void Region::AppendBand(int top, int bottom, Spans spans) {
  // Dropping empty bands here lets Box take front() and back() of any band's spans.
  if (top >= bottom || spans.empty()) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back({top, bottom, std::move(spans)});
}

Region Region::Ellipse(const RECT& box) {
  Region r;
  const double w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return r;
  const double cx = box.left + w / 2, cy = box.top + h / 2, rx = w / 2, ry = h / 2;
  for (int y = box.top; y < box.bottom; ++y) {
    // Each row is measured at its pixel centres. In a 20 by 10 box, row 0 has dy = -0.9 and half =
    // 4.36, so it spans [6,14).
    const double dy = (y + 0.5 - cy) / ry;
    const double t = 1 - dy * dy;
    if (t <= 0) continue;
    const double half = rx * std::sqrt(t);
    const int left = static_cast<int>(std::lround(cx - half));
    const int right = static_cast<int>(std::lround(cx + half));
    // A narrow tip can round to nothing: in a 2 by 20 box, row 0 gives left = right = 1 and is
    // left out.
    if (right > left) r.AppendBand(y, y + 1, {{left, right}});
  }
  return r;
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return {0, 0, 0, 0};
  RECT box{bands_.front().spans.front().left, bands_.front().top, bands_.front().spans.back().right,
           bands_.back().bottom};
  // Top and bottom come from the first and last band, but any band may reach furthest left or
  // right.
  for (const auto& b : bands_) {
    box.left = std::min<LONG>(box.left, b.spans.front().left);
    box.right = std::max<LONG>(box.right, b.spans.back().right);
  }
  return box;
}

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> out;
  for (const auto& b : bands_)
    for (const auto& s : b.spans) out.push_back({s.left, b.top, s.right, b.bottom});
  return out;
}

bool Region::Contains(int x, int y) const {
  for (const auto& b : bands_) {
    // Being above this band and below the earlier ones means the point lies in a gap.
    if (y < b.top) return false;
    if (y >= b.bottom) continue;
    for (const auto& s : b.spans)
      if (s.left <= x && x < s.right) return true;
    return false;
  }
  return false;
}

bool Region::Intersects(const RECT& r) const {
  for (const auto& b : bands_) {
    if (b.bottom <= r.top || b.top >= r.bottom) continue;
    for (const auto& s : b.spans)
      if (s.left < r.right && s.right > r.left) return true;
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (auto& b : bands_) {
    b.top += dy;
    b.bottom += dy;
    for (auto& s : b.spans) {
      s.left += dx;
      s.right += dx;
    }
  }
}

Region Region::Combine(const Region& other, Op op) const {
  // The cases every paint meets (a window cut to its parent, siblings that
  // lie elsewhere), without the sweep; the sweep gives the same bands.
  if (op == Op::And || op == Op::Diff) {
    const RECT a = Box(), b = other.Box();
    const bool apart =
        Empty() || other.Empty() || a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    if (apart) return op == Op::And ? Region() : *this;
    // The boxes are known to overlap here, so the intersection is a rectangle with area.
    if (op == Op::And && Kind() == SIMPLEREGION && other.Kind() == SIMPLEREGION)
      return Region(RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)});
  }
  Edges ys;
  for (const auto* r : {this, &other})
    for (const auto& b : r->bands_) {
      ys.push_back(b.top);
      ys.push_back(b.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Example: (0,0,10,20) Or (10,10,30,20) has y edges 0, 10, 20 and gives band [0,10) with span
  // [0,10), then band [10,20) with span [0,30).
  Region out;
  for (size_t i = 0; i + 1 < ys.size(); ++i)
    out.AppendBand(ys[i], ys[i + 1], CombineSpans(*SpansAt(bands_, ys[i]), *SpansAt(other.bands_, ys[i]), op));
  return out;
}

}  // namespace dvr
