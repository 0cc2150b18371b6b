#include "platform/gdi/layout_cache.h"

#include <gtest/gtest.h>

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

}  // namespace
