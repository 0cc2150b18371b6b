#include "platform/gdi/layout_cache.h"

namespace dvr {
namespace {

// Enough for every text of a full-screen window several times over; a short
// line kept as glyphs takes well under a kilobyte.
constexpr size_t kLinesPerThread = 4096;

bool Decorated(PangoLayout* layout) {
  PangoAttrList* attrs = pango_layout_get_attributes(layout);
  if (!attrs) return false;
  GSList* all = pango_attr_list_get_attributes(attrs);
  const bool any = all != nullptr;
  g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
  return any;
}

// The glyphs of a one-line layout at the places pango's cairo renderer
// gives them: runs side by side from the left, each glyph at its run's
// start plus the advances before it plus its own offset, on the baseline.
bool PlainGlyphs(PangoLayout* layout, std::vector<GlyphRun>* out) {
  if (pango_layout_get_line_count(layout) != 1 || Decorated(layout)) return false;
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  int runX = 0;  // pango units
  for (GSList* l = line->runs; l; l = l->next) {
    const auto* run = static_cast<const PangoGlyphItem*>(l->data);
    if (run->y_offset || run->start_x_offset || run->end_x_offset || !PANGO_IS_CAIRO_FONT(run->item->analysis.font))
      return false;
    cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (!font) return false;
    out->push_back({cairo_scaled_font_reference(font), {}});
    std::vector<cairo_glyph_t>& placed = out->back().glyphs;
    int x = runX;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = run->glyphs->glyphs[i];
      if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;  // pango draws a box of its own
      if (g.glyph != PANGO_GLYPH_EMPTY)
        placed.push_back({g.glyph, static_cast<double>(x + g.geometry.x_offset) / PANGO_SCALE,
                          baseline + static_cast<double>(g.geometry.y_offset) / PANGO_SCALE});
      x += g.geometry.width;
    }
    runX = x;
  }
  return true;
}

}  // namespace

LayoutCache::~LayoutCache() {
  for (Entry& e : lines_) Release(e.line);
}

void LayoutCache::Release(ShapedLine& line) {
  for (GlyphRun& run : line.runs) cairo_scaled_font_destroy(run.font);
  line.runs.clear();
  if (line.layout) g_object_unref(line.layout);
  line.layout = nullptr;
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
    Release(lines_.back().line);
    lines_.pop_back();
  }
  ShapedLine line;
  line.layout = layout;
  int height = 0;
  pango_layout_get_pixel_size(layout, &line.width, &height);
  line.baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
  line.plain = PlainGlyphs(layout, &line.runs);
  if (line.plain) {
    g_object_unref(line.layout);
    line.layout = nullptr;
  } else {
    for (GlyphRun& run : line.runs) cairo_scaled_font_destroy(run.font);
    line.runs.clear();
  }
  lines_.push_front(Entry{key_, std::move(line)});
  index_.emplace(lines_.front().key, lines_.begin());
  return lines_.front().line;
}

}  // namespace dvr
