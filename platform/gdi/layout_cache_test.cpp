#include "platform/gdi/layout_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi.h"

namespace {

using dvr::LayoutCache;
using dvr::ShapedLine;

// Layouts made on demand, counted, so that a test sees which lookups
// shaped anew. Their text does not matter here.
struct Maker {
  int made = 0;
  PangoLayout* operator()(std::string_view) {
    ++made;
    PangoLayout* layout = pango_layout_new(dvr::ThreadPangoContext());
    pango_layout_set_text(layout, "Camera", -1);
    return layout;
  }
};

TEST(LayoutCache, KeepsTheMostRecentLinesPerStyle) {
  LayoutCache cache(2);
  Maker make;
  const ShapedLine& a = cache.Get("sans|12", "Camera 1", std::ref(make));
  EXPECT_GT(a.width, 0);
  cache.Get("sans|12", "Camera 1", std::ref(make));
  EXPECT_EQ(make.made, 1);
  // The same text in another style is another line.
  cache.Get("sans|13", "Camera 1", std::ref(make));
  EXPECT_EQ(make.made, 2);
  // A third line pushes out the least recently used: touch the first, so
  // the second goes.
  cache.Get("sans|12", "Camera 1", std::ref(make));
  cache.Get("sans|12", "Camera 2", std::ref(make));
  EXPECT_EQ(make.made, 3);
  EXPECT_EQ(cache.Size(), 2u);
  cache.Get("sans|12", "Camera 1", std::ref(make));
  EXPECT_EQ(make.made, 3);
  cache.Get("sans|13", "Camera 1", std::ref(make));
  EXPECT_EQ(make.made, 4);
  // A text holding NUL bytes is a text of its own, not a longer style.
  cache.Get("sans", std::string_view("12\0Camera 1", 11), std::ref(make));
  EXPECT_EQ(make.made, 5);
}

HFONT Font(int height, int weight, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  std::strcpy(lf.lfFaceName, "Arial");
  return CreateFontIndirect(&lf);
}

int Width(HFONT font, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

// Fonts that differ only in what shapes the text measure apart although
// their lines are kept side by side; a font made again finds the same
// widths; threads measuring with one font at once each get the right one.
TEST(LayoutCache, FontsMeasureAlikeFromCacheAndThreads) {
  const char* text = "Motion detection WWW";
  HFONT normal = Font(-20, FW_NORMAL, false), bold = Font(-20, FW_BOLD, false), italic = Font(-20, FW_NORMAL, true);
  const int plain = Width(normal, text);
  EXPECT_NE(Width(bold, text), plain);
  EXPECT_EQ(Width(normal, text), plain);
  HFONT again = Font(-20, FW_NORMAL, false);
  EXPECT_EQ(Width(again, text), plain);
  const int slanted = Width(italic, text);

  std::vector<int> seen(4 * 50);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) seen[static_cast<size_t>(t * 50 + i)] = Width(i % 2 ? italic : normal, text);
    });
  for (auto& th : threads) th.join();
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 ? slanted : plain) << i;
  for (HFONT f : {normal, bold, italic, again}) DeleteObject(f);
}

// Text drawn from the kept glyphs looks exactly as pango draws the layout:
// Latin, accents, right-to-left, glyphs no font has, italic, turned.
TEST(LayoutCache, KeptGlyphsDrawAsPangoDraws) {
  struct {
    const char* face;
    int height;
    bool italic;
    int escapement;
    const char* text;
  } cases[] = {
      {"Arial", -12, false, 0, "Camera 1 [00:00:00]"},
      {"Tahoma", -11, false, 0, "Motion detection"},
      {"Courier New", -13, false, 0, "a\tb"},
      {"Times New Roman", 20, true, 0, "Wolf & Vase"},
      {"Arial", -14, false, 0, "\xC3\x9C" "ber a\xCC\x81 \xC5\xBD q\xCC\x81 x\xCC\xA3\xCC\x81"},
      {"Tahoma", -16, false, 0, "q\xCC\x81 x\xCC\xA3\xCC\x81 \xD7\xA9\xD6\xB8"},
      {"Arial", -14, false, 0, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12"},
      {"Arial", -14, false, 0, "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"Arial", -14, false, 900, "Up 1"},
  };
  constexpr int kW = 160, kH = 120, kLeft = 20, kTop = 90;
  for (const auto& t : cases) {
    LOGFONT lf{};
    lf.lfHeight = t.height;
    lf.lfItalic = t.italic;
    lf.lfEscapement = t.escapement;
    std::strcpy(lf.lfFaceName, t.face);
    const dvr::FontObject font(lf);

    // Through the drawing API.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kW, kH);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT hfont = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, hfont);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, kLeft, kTop, t.text, static_cast<int>(std::strlen(t.text)));

    // Straight through pango, as the drawing core did before it kept glyphs.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, kLeft, kTop);
    if (t.escapement) cairo_rotate(cr, -t.escapement * M_PI / 1800.0);
    PangoLayout* layout = font.NewLayout(t.text);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, font.Ascent() - pango_layout_get_baseline(layout) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    SelectObject(dc, oldFont);
    DeleteObject(hfont);
    SelectObject(dc, oldBitmap);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> drawn(static_cast<size_t>(kW) * kH);
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, kH, drawn.data(), &bi, DIB_RGB_COLORS), kH);
    DeleteObject(bitmap);
    DeleteDC(dc);

    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int ink = 0, differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t want = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
        ink += want != 0xFFFFFF;
        differ += (drawn[static_cast<size_t>(y * kW + x)] & 0xFFFFFF) != want;
      }
    EXPECT_GT(ink, 10) << t.text;
    EXPECT_EQ(differ, 0) << t.text;
    cairo_surface_destroy(surface);
  }
  // The common case takes the kept glyphs (else this test proves nothing).
  LOGFONT lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Arial");
  EXPECT_TRUE(dvr::FontObject(lf).Shaped("Camera 1").plain);
}

}  // namespace
