#include "outside/glisket/glisket.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace {

// The default font map is shared by every thread of the process.
std::mutex g_pango;

struct Extent {
  int width = 0, height = 0;
};

PangoLayout* MakeLayout(cairo_t* cr, const std::string& face, int height, const char* text) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(face.c_str());
  pango_font_description_set_absolute_size(font, height * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text, -1);
  return layout;
}

Extent Measure(const std::string& face, int height, const char* text) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, face, height, text);
  Extent e;
  pango_layout_get_pixel_size(layout, &e.width, &e.height);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return e;
}

}  // namespace

void CTextOverlay::SetFont(const char* face, int pixelHeight) {
  if (face && *face) m_face = face;
  if (pixelHeight >= 1) m_height = pixelHeight;
}

void CTextOverlay::SetColor(COLORREF colour) { m_colour = colour; }

void CTextOverlay::SetPosition(int x, int y) {
  m_x = x;
  m_y = y;
}

int CTextOverlay::InsertText(HWND, std::uint8_t* picture, int width, int height, const char* text) {
  if (!picture || !text || !*text || width < 1 || height < 1) return 0;
  if (m_x < 0 || m_y < 0 || m_x >= width || m_y >= height) return 0;
  // The font height comes from the recorder unchecked. Text taller than the
  // picture shows no more than text as tall as the picture, and Pango takes
  // sizes in 1/1024 pixel in an int.
  const int fontHeight = std::min({m_height, height, INT_MAX / PANGO_SCALE});
  std::lock_guard lock(g_pango);
  Extent e = Measure(m_face, fontHeight, text);
  int w = std::min(e.width, width - m_x), h = std::min(e.height, height - m_y);
  if (w <= 0 || h <= 0) return 0;
  // Paint on a copy of the region the text covers, then put it back.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return 0;
  }
  cairo_surface_flush(s);
  std::uint8_t* px = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::size_t row = static_cast<std::size_t>(width) * 3;
  auto picture_row = [&](int y) { return picture + row * static_cast<std::size_t>(height - 1 - (m_y + y)); };
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = picture_row(y) + m_x * 3;
    auto* dst = reinterpret_cast<std::uint32_t*>(px + static_cast<std::size_t>(stride) * y);
    for (int x = 0; x < w; ++x, src += 3) dst[x] = (std::uint32_t{src[2]} << 16) | (src[1] << 8) | src[0];
  }
  cairo_surface_mark_dirty(s);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, (m_colour & 0xFF) / 255.0, ((m_colour >> 8) & 0xFF) / 255.0,
                       ((m_colour >> 16) & 0xFF) / 255.0);
  PangoLayout* layout = MakeLayout(cr, m_face, fontHeight, text);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* dst = picture_row(y) + m_x * 3;
    auto* src = reinterpret_cast<const std::uint32_t*>(px + static_cast<std::size_t>(stride) * y);
    for (int x = 0; x < w; ++x, dst += 3) {
      dst[0] = static_cast<std::uint8_t>(src[x]);
      dst[1] = static_cast<std::uint8_t>(src[x] >> 8);
      dst[2] = static_cast<std::uint8_t>(src[x] >> 16);
    }
  }
  cairo_surface_destroy(s);
  return 1;
}

// fontconfig keeps its configuration for the life of the process and never
// frees it; the leak checker of sanitizer builds is told so.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
