#include "platform/gdi/layout_cache.h"

namespace dvr {
namespace {

// Enough for every text of a full-screen window several times over; a short
// line's layout takes a few kilobytes.
constexpr size_t kLinesPerThread = 4096;

}  // namespace

LayoutCache::~LayoutCache() {
  for (Entry& e : lines_) g_object_unref(e.line.layout);
}

LayoutCache& LayoutCache::ForThread() {
  thread_local LayoutCache cache(kLinesPerThread);
  return cache;
}

const ShapedLine* LayoutCache::Find(std::string_view style, std::string_view text) {
  // The style key holds no NUL, so the first NUL ends it whatever the text.
  key_.assign(style);
  key_ += '\0';
  key_.append(text);
  const auto found = index_.find(key_);
  if (found == index_.end()) return nullptr;
  lines_.splice(lines_.begin(), lines_, found->second);
  return &found->second->line;
}

const ShapedLine& LayoutCache::Add(PangoLayout* layout) {
  if (lines_.size() >= capacity_ && !lines_.empty()) {
    index_.erase(lines_.back().key);
    g_object_unref(lines_.back().line.layout);
    lines_.pop_back();
  }
  ShapedLine line;
  line.layout = layout;
  int height = 0;
  pango_layout_get_pixel_size(layout, &line.width, &height);
  line.baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
  lines_.push_front(Entry{key_, line});
  index_.emplace(lines_.front().key, lines_.begin());
  return lines_.front().line;
}

}  // namespace dvr
