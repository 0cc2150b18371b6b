// Shaped lines of text kept for reuse. Shaping a line through pango costs
// far more than drawing it, and windows repaint the same texts over and
// over (a grid scrolled by one row draws nearly every text it drew before),
// so each thread keeps the lines it shaped most recently.
//
// A cache belongs to one thread: pango layouts are tied to the thread's
// context (ThreadPangoContext) and are not safe to share, so there is no
// locking. Entries are found by a style key (everything of a font that
// changes the layout) and the text; a font destroyed and made again with
// the same look finds its lines again. The least recently used line goes
// when the cache is full.
#pragma once

#include <pango/pangocairo.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dvr {

// Glyphs of one font, placed as pango places them for the layout's top-left
// corner at (0, baseline - `baseline` pixels).
struct GlyphRun {
  cairo_scaled_font_t* font = nullptr;  // a reference the cache holds
  std::vector<cairo_glyph_t> glyphs;
};

struct ShapedLine {
  int width = 0;     // pixels
  int baseline = 0;  // pixels from the layout's top
  // When drawing the line takes nothing but its glyphs (no missing glyphs,
  // no decoration) it is kept as glyphs ready for cairo_show_glyphs, which
  // takes a fraction of a layout's memory; else as the layout, drawn
  // through pango. Owned by the cache.
  bool plain = false;
  std::vector<GlyphRun> runs;
  PangoLayout* layout = nullptr;  // null when plain
};

class LayoutCache {
 public:
  explicit LayoutCache(size_t capacity) : capacity_(capacity) {}
  ~LayoutCache();
  LayoutCache(const LayoutCache&) = delete;
  LayoutCache& operator=(const LayoutCache&) = delete;

  // The calling thread's cache.
  static LayoutCache& ForThread();

  // The line of `text` in `style`, made by make(text) when not kept. The
  // reference holds until the thread's next call.
  template <typename Make>
  const ShapedLine& Get(std::string_view style, std::string_view text, Make&& make) {
    if (const ShapedLine* kept = Find(style, text)) return *kept;
    return Add(make(text));
  }
  size_t Size() const { return lines_.size(); }

 private:
  struct Entry {
    std::string key;
    ShapedLine line;
  };
  // Sets key_ to the lookup key and returns the kept line, made the most
  // recent, or null.
  const ShapedLine* Find(std::string_view style, std::string_view text);
  // Keeps `layout` (taking its reference) under key_.
  const ShapedLine& Add(PangoLayout* layout);
  static void Release(ShapedLine& line);

  size_t capacity_;
  std::string key_;  // reused so that a lookup allocates nothing
  std::list<Entry> lines_;  // most recent first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // views of Entry::key
};

}  // namespace dvr
