// A font made from a LOGFONT, drawn through pango with fontconfig.
//
// Windows face names map to installed families (Arial and the MS sans
// faces to Liberation Sans, Courier New to Liberation Mono, Tahoma, Gulim
// and System to DejaVu Sans, Impact to DejaVu Sans Condensed bold, Times
// New Roman to Liberation Serif; anything else to Liberation Sans). Glyphs
// are hinted fully, positioned on whole pixels and drawn without
// anti-aliasing at 96 dots per inch, so extents and pixels depend only on
// the installed font files and are the same from run to run.
//
// lfHeight < 0 asks for that character (em) height, > 0 for that cell
// height (ascent + descent), 0 for the default 12-pixel characters.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/layout_cache.h"

namespace dvr {

class FontObject : public GdiObject {
 public:
  explicit FontObject(const LOGFONT& logFont);
  ~FontObject() override;

  LOGFONT logFont;
  const std::string& Family() const { return family_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Height() const { return ascent_ + descent_; }
  int EmHeight() const { return em_; }
  int AveCharWidth() const { return aveWidth_; }
  int MaxCharWidth() const { return maxWidth_; }

  // A layout of one line of text (no wrapping, '\n' shown as a glyph),
  // made on the calling thread's pango context. Invalid UTF-8 is shown as
  // replacement characters. The caller unrefs it.
  PangoLayout* NewLayout(std::string_view text) const;
  // The text shaped in this font, from the calling thread's LayoutCache:
  // valid until the thread shapes or measures another text.
  const ShapedLine& Shaped(std::string_view text) const;
  // Width of the text in pixels.
  int TextWidth(std::string_view text) const;
  // The pixel offset where the prefix of `bytes` bytes ends.
  int WidthOfPrefix(std::string_view text, size_t bytes) const;

 private:
  PangoFontDescription* DescriptionAt(int em) const;
  void Measure(int em, int* ascent, int* descent) const;

  std::string family_;
  PangoFontDescription* desc_ = nullptr;
  std::string styleKey_;  // what of the font shapes a layout, for the LayoutCache
  int weight_ = FW_NORMAL;
  int em_ = 12;
  int ascent_ = 0, descent_ = 0, aveWidth_ = 0, maxWidth_ = 0;
};

// The calling thread's pango context (96 dpi, fixed font options).
PangoContext* ThreadPangoContext();
// The family used for a Windows face name.
std::string MapFaceName(std::string_view faceName, bool* condensedBold);

}  // namespace dvr
