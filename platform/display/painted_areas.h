// Internal: the areas of a window painted since its last present, kept
// apart so that tiles painted far from each other go to the screen without
// the space between them. Two areas become one when their bounding box
// holds no more pixels than the two apart (one inside the other, side by
// side, or overlapping much); past kMaxAreas the lot becomes one box.
// Not thread-safe: the display back end holds its lock around it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::display {

class PaintedAreas {
 public:
  static constexpr std::size_t kMaxAreas = 64;

  void Add(RECT r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // A merged box can swallow others that it now covers as cheaply.
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < areas_.size(); ++i) {
        const RECT box = Box(areas_[i], r);
        if (Area(box) <= Area(areas_[i]) + Area(r)) {
          r = box;
          areas_[i] = areas_.back();
          areas_.pop_back();
          merged = true;
          break;
        }
      }
    }
    if (areas_.size() == kMaxAreas) {
      for (const RECT& a : areas_) r = Box(r, a);
      areas_.clear();
    }
    areas_.push_back(r);
  }

  bool Empty() const { return areas_.empty(); }
  const std::vector<RECT>& Rects() const { return areas_; }
  void Clear() { areas_.clear(); }

 private:
  static std::int64_t Area(const RECT& r) {
    return static_cast<std::int64_t>(r.right - r.left) * static_cast<std::int64_t>(r.bottom - r.top);
  }
  static RECT Box(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
  }

  std::vector<RECT> areas_;
};

}  // namespace dvr::display
