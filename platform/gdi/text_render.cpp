/*
 * Draws a single line of text through cairo: background first, then glyphs, then the underline.
 * All of it happens in a coordinate system moved to the cell's corner and turned by the
 * escapement, which the closing restore undoes together with the clip.
 */
#include "platform/gdi/text_render.h"

#include <cmath>

#include "platform/gdi/pixels.h"
#include "platform/gdi/printer_context.h"

namespace dvr {
namespace {

void SetSourceColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

void RenderTextLine(DeviceContext& dc, DeviceContext::Paint& paint, const FontObject& font, std::string_view text,
                    int left, int top, const RECT* clip, size_t underlineFrom, size_t underlineTo) {
  // A printer is told the whole text, even where the clip cuts it.
  if (auto* printer = dynamic_cast<PrinterContext*>(&dc)) printer->NoteText(text);
  cairo_t* cr = paint.Cairo();
  cairo_save(cr);
  // Set before the move and turn below, since the clip is in device coordinates and must not
  // rotate with the text.
  if (clip) {
    cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr);
  }
  cairo_translate(cr, left, top);
  // Escapement is in tenths of a degree, counterclockwise; cairo's y axis points down, hence the
  // minus. 900 gives a quarter turn, with text running upwards.
  if (font.logFont.lfEscapement % 3600 != 0) cairo_rotate(cr, -font.logFont.lfEscapement * M_PI / 1800.0);
  // Shaped once for both the width and the glyphs; the line is used before
  // anything else is shaped on this thread.
  const ShapedLine* line = text.empty() ? nullptr : &font.Shaped(text);
  const int width = line ? line->width : 0;
  if (dc.state.bkMode == OPAQUE && width > 0) {
    SetSourceColor(cr, dc.state.bkColor);
    cairo_rectangle(cr, 0, 0, width, font.Height());
    cairo_fill(cr);
  }
  if (line) {
    SetSourceColor(cr, dc.state.textColor);
    if (line->plain) {
      // What pango would do with the layout, without walking it again.
      cairo_translate(cr, 0, font.Ascent() - line->baseline);
      for (const GlyphRun& run : line->runs) {
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
      }
      // Takes back the baseline shift, because the underline is placed from the cell's top.
      cairo_translate(cr, 0, line->baseline - font.Ascent());
    } else {
      cairo_move_to(cr, 0, font.Ascent() - line->baseline);
      pango_cairo_show_layout(cr, line->layout);
    }
  }
  // The offsets are bytes, turned into x positions by measuring prefixes. This follows the last
  // use of `line`, which further shaping could replace.
  if (underlineTo > underlineFrom) {
    const int x0 = font.WidthOfPrefix(text, underlineFrom), x1 = font.WidthOfPrefix(text, underlineTo);
    SetSourceColor(cr, dc.state.textColor);
    cairo_rectangle(cr, x0, font.Ascent() + 1, x1 - x0, 1);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace dvr
