/*
 * Turns a LOGFONT into a pango font and measures text with it. The constructor picks family and
 * weight, finds the em size, then builds the description and cache key on which later shaping
 * depends. Width queries go through Shaped, which asks the calling thread's LayoutCache and
 * supplies NewLayout as the maker of layouts. The pango context is also per thread, so a font
 * object itself holds just the description and its numbers.
 */
#include "platform/gdi/font_object.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/files/host_path.h"

namespace dvr {
namespace {

// Held as a thread_local, so each thread builds its map and context on first use and releases them
// when it ends.
struct ThreadPango {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  ThreadPango() {
    map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96);
    context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96);
    pango_context_set_round_glyph_positions(context, TRUE);
    pango_context_set_language(context, pango_language_from_string("en-us"));
  }
  ~ThreadPango() {
    g_object_unref(context);
    g_object_unref(map);
  }
};

// Rounds up for values from 0, so a partly used pixel row counts as whole: 12390 units at 1024 per
// pixel are 12.1 pixels and give 13.
int PixelsUp(int pangoUnits) { return (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE; }

}  // namespace

PangoContext* ThreadPangoContext() {
  thread_local ThreadPango pango;
  return pango.context;
}

std::string MapFaceName(std::string_view face, bool* condensedBold) {
  *condensedBold = false;
  struct Entry {
    const char* face;
    const char* family;
  };
  static const Entry kMap[] = {
      {"Arial", "Liberation Sans"},          {"MS Sans Serif", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"}, {"MS Shell Dlg", "Liberation Sans"},
      {"MS Shell Dlg 2", "DejaVu Sans"},     {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},            {"Gulim", "DejaVu Sans"},
      {"System", "DejaVu Sans"},             {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},        {"Times New Roman", "Liberation Serif"},
  };
  for (const auto& e : kMap)
    if (EqualsNoCase(face, e.face)) return e.family;
  if (EqualsNoCase(face, "Impact")) {
    *condensedBold = true;
    return "DejaVu Sans Condensed";
  }
  return "Liberation Sans";
}

FontObject::FontObject(const LOGFONT& lf) : GdiObject(OBJ_FONT), logFont(lf) {
  // A caller may fill the whole array without a terminator; this cuts such a name to fit.
  logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  bool condensedBold = false;
  // Family and weight must be set before the first Measure, since DescriptionAt reads both.
  family_ = MapFaceName(std::string_view(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE)), &condensedBold);
  weight_ = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(logFont.lfWeight, 100, 1000);
  // Raises lighter weights to bold but keeps heavier ones: 400 becomes 700, 900 stays.
  if (condensedBold) weight_ = std::max(weight_, FW_BOLD);

  if (lf.lfHeight < 0) {
    // The comparison widens first because negating the lowest LONG would overflow; the plain
    // negation runs only for sizes up to 2000.
    em_ = std::max(1, static_cast<int>(-static_cast<long long>(lf.lfHeight) > 2000 ? 2000 : -lf.lfHeight));
  } else if (lf.lfHeight > 0) {
    // A cell height: find the largest em size whose cell fits.
    const int cell = std::min<LONG>(lf.lfHeight, 2000);
    int a = 0, d = 0;
    // Measures at em = cell to estimate the ratio, then corrects in single steps. For a cell of 20
    // that measures 23, the guess is 400 / 23 = 17; it goes down while the cell is too tall, then
    // up while the next size still fits.
    Measure(cell, &a, &d);
    em_ = std::max(1, cell * cell / std::max(1, a + d));
    Measure(em_, &a, &d);
    while (em_ > 1 && a + d > cell) Measure(--em_, &a, &d);
    while (true) {
      Measure(em_ + 1, &a, &d);
      if (a + d > cell) break;
      ++em_;
    }
  }
  desc_ = DescriptionAt(em_);
  // Fonts with equal keys share cached layouts, so any new property that changes a layout has to
  // be added here. A plain 12-pixel Arial gives "Liberation Sans|12|400|---". Both desc_ and this
  // key must be ready before the TextWidth calls below.
  styleKey_ = family_ + '|' + std::to_string(em_) + '|' + std::to_string(weight_) + '|' +
              (logFont.lfItalic ? 'i' : '-') + (logFont.lfUnderline ? 'u' : '-') + (logFont.lfStrikeOut ? 's' : '-');
  Measure(em_, &ascent_, &descent_);
  // Mean over the 52 letters, rounded to nearest: a total of 345 gives 371 / 52 = 7.
  aveWidth_ = std::max(1, (TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") + 26) / 52);
  maxWidth_ = std::max(TextWidth("W"), TextWidth("M"));
}

FontObject::~FontObject() {
  if (desc_) pango_font_description_free(desc_);
}

// The caller frees the result. The absolute size is in device units, so the context's resolution
// does not scale it again.
PangoFontDescription* FontObject::DescriptionAt(int em) const {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family_.c_str());
  pango_font_description_set_absolute_size(d, static_cast<double>(em) * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight_));
  pango_font_description_set_style(d, logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

void FontObject::Measure(int em, int* ascent, int* descent) const {
  PangoFontDescription* d = DescriptionAt(em);
  PangoContext* context = ThreadPangoContext();
  PangoFont* font = pango_context_load_font(context, d);
  *ascent = em;
  *descent = 0;
  // If no font loads, the cell stays at ascent = em and descent = 0, so heights remain usable.
  if (font) {
    PangoFontMetrics* m = pango_font_get_metrics(font, pango_context_get_language(context));
    *ascent = PixelsUp(pango_font_metrics_get_ascent(m));
    *descent = PixelsUp(pango_font_metrics_get_descent(m));
    pango_font_metrics_unref(m);
    g_object_unref(font);
  }
  pango_font_description_free(d);
}

PangoLayout* FontObject::NewLayout(std::string_view text) const {
  PangoLayout* layout = pango_layout_new(ThreadPangoContext());
  pango_layout_set_font_description(layout, desc_);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  // Takes an explicit length because a string_view need not end in NUL; the repaired copy does,
  // hence the -1 below.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  pango_layout_set_text(layout, valid, -1);
  g_free(valid);
  // New attributes cover the whole text by default, so no range is set.
  if (logFont.lfUnderline || logFont.lfStrikeOut) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (logFont.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (logFont.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  return layout;
}

const ShapedLine& FontObject::Shaped(std::string_view text) const {
  return LayoutCache::ForThread().Get(styleKey_, text, [this](std::string_view t) { return NewLayout(t); });
}

int FontObject::TextWidth(std::string_view text) const { return text.empty() ? 0 : Shaped(text).width; }

int FontObject::WidthOfPrefix(std::string_view text, size_t bytes) const {
  // The prefix is shaped on its own, so kerning against the character after it is not included. A
  // count beyond the text means all of it.
  return TextWidth(text.substr(0, std::min(bytes, text.size())));
}

}  // namespace dvr

// fontconfig keeps its configuration until the process ends and frees none
// of it; the leak checker of sanitizer builds is told so here, where every
// program that draws text links it. Weak, so a program may give its own list.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
