#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace text_test {
namespace {

using dvr::testing::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strcpy(lf.lfFaceName, face);
  return CreateFontIndirect(&lf);
}

// A canvas with `font` selected; the font is deleted with it.
struct TextCanvas : Canvas {
  TextCanvas(int w, int h, HFONT f) : Canvas(w, h), font(f) { oldFont = SelectObject(dc, font); }
  ~TextCanvas() {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SIZE Extent(const char* s) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32(dc, s, static_cast<int>(std::strlen(s)), &size));
    return size;
  }
  // Smallest rectangle holding every pixel that is not `background`.
  RECT Ink(COLORREF background = kWhite) {
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != background) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  HFONT font;
  HGDIOBJ oldFont;
};

TEST(Fonts, HeightsAndMetricsFollowTheLogFont) {
  TextCanvas c(10, 10, Font("Arial", -12));
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 12);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_EQ(c.Extent("Hello").cy, tm.tmHeight);

  // A positive height asks for the cell: the largest font whose cell fits.
  for (int cell : {10, 16, 24, 40}) {
    TextCanvas p(1, 1, Font("Tahoma", cell));
    TEXTMETRIC ptm{};
    GetTextMetrics(p.dc, &ptm);
    EXPECT_LE(ptm.tmHeight, cell);
    EXPECT_GE(ptm.tmHeight, cell - 2) << cell;
  }

  TextCanvas bold(1, 1, Font("Arial", -12, FW_BOLD));
  EXPECT_GT(bold.Extent("Hello world").cx, c.Extent("Hello world").cx);
  TextCanvas mono(1, 1, Font("Courier New", -12));
  EXPECT_EQ(mono.Extent("iiii").cx, mono.Extent("WWWW").cx);
  EXPECT_NE(c.Extent("iiii").cx, c.Extent("WWWW").cx);
  LOGFONT back{};
  ASSERT_EQ(GetObject(c.font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_STREQ(back.lfFaceName, "Arial");
  EXPECT_EQ(back.lfHeight, -12);
}

// Extents depend only on the installed font files (fonts-liberation and
// fonts-dejavu from Debian): the same text measures the same in every run.
TEST(Fonts, ExtentsAreStable) {
  struct {
    const char* face;
    int height;
    const char* text;
  } cases[] = {{"Arial", -12, "Camera 1"}, {"Tahoma", -11, "Motion detection"}, {"Courier New", -13, "00:00:00"}};
  for (const auto& t : cases) {
    TextCanvas a(1, 1, Font(t.face, t.height)), b(1, 1, Font(t.face, t.height));
    const SIZE first = a.Extent(t.text);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a.Extent(t.text).cx, first.cx);
      EXPECT_EQ(b.Extent(t.text).cx, first.cx);
    }
    // Whole pixels per glyph: text measures as the sum of its halves.
    const std::string s = t.text;
    const std::string l = s.substr(0, s.size() / 2), r = s.substr(s.size() / 2);
    EXPECT_NEAR(a.Extent(l.c_str()).cx + a.Extent(r.c_str()).cx, first.cx, 1) << t.text;
  }
}

TEST(Text, TextOutAlignmentAndBackground) {
  TextCanvas c(120, 40, Font("Arial", -14));
  const SIZE ext = c.Extent("Wxyz");
  SetTextColor(c.dc, kRed);
  SetBkColor(c.dc, kBlue);
  ASSERT_TRUE(TextOut(c.dc, 10, 5, "Wxyz", 4));
  // OPAQUE: the whole cell takes the background colour around the glyphs.
  RECT ink = c.Ink();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 5);
  EXPECT_EQ(ink.right, 10 + ext.cx);
  EXPECT_EQ(ink.bottom, 5 + ext.cy);
  EXPECT_EQ(c.At(10, 5), kBlue);

  struct {
    UINT align;
    LONG right, bottom;  // where the cell must end for reference point (100, 30)
  } cases[] = {{TA_RIGHT | TA_TOP, 100, 30 + ext.cy}, {TA_LEFT | TA_BOTTOM, 100 + ext.cx, 30}};
  for (const auto& t : cases) {
    c.Fill(kWhite);
    SetTextAlign(c.dc, t.align);
    TextOut(c.dc, 100, 30, "Wxyz", 4);
    ink = c.Ink();
    EXPECT_EQ(std::min<LONG>(ink.right, 120), std::min<LONG>(t.right, 120)) << t.align;
    EXPECT_EQ(std::min<LONG>(ink.bottom, 40), std::min<LONG>(t.bottom, 40)) << t.align;
  }
  // TRANSPARENT leaves the background; the glyphs alone are in the text colour.
  c.Fill(kWhite);
  SetTextAlign(c.dc, TA_CENTER | TA_BASELINE);
  SetBkMode(c.dc, TRANSPARENT);
  TextOut(c.dc, 60, 25, "Wxyz", 4);
  ink = c.Ink();
  EXPECT_LE(ink.bottom, 25 + 4);  // only descenders below the baseline
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) EXPECT_NE(c.At(x, y), kBlue);
}

TEST(Text, ExtTextOutOpaqueAndClipped) {
  TextCanvas c(40, 20, Font("Arial", -14));
  SetBkColor(c.dc, kBlue);
  RECT r{5, 5, 15, 15};
  ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(c.Ink(), (RECT{5, 5, 15, 15}));
  c.Fill(kWhite);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, kRed);
  ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_CLIPPED, &r, "WWWWWW", 6, nullptr));
  const RECT ink = c.Ink();
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 15);
  EXPECT_LE(ink.bottom, 15);
}

TEST(DrawText, CalcRectBreaksWordsAndMeasuresPrefixes) {
  TextCanvas c(200, 100, Font("Arial", -12));
  const int h = c.Extent("x").cy;
  const int threeFour = c.Extent("three four").cx;
  struct {
    const char* text;
    int width;
    UINT format;
    int lines;
    const char* widestLine;
  } cases[] = {
      {"one two three four", threeFour, DT_WORDBREAK, 2, "three four"},
      {"one two three four", threeFour - 1, DT_WORDBREAK, 3, "one two"},
      {"one two three four", 1000, DT_WORDBREAK, 1, "one two three four"},
      {"one two\nthree", 1000, DT_WORDBREAK, 2, "one two"},
      {"one two\r\nthree", 1000, DT_SINGLELINE, 1, "one twothree"},
      {"&File", 1000, DT_SINGLELINE, 1, "File"},
      {"&File", 1000, DT_SINGLELINE | DT_NOPREFIX, 1, "&File"},
      {"A&&B", 1000, DT_SINGLELINE, 1, "A&B"},
      {"abcdefghijklmnop", 30, DT_WORDBREAK, 1, "abcdefghijklmnop"},  // a long word stands alone
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    RECT r{10, 20, 10 + t.width, 20};
    const int height = DrawText(c.dc, t.text, -1, &r, t.format | DT_CALCRECT);
    EXPECT_EQ(height, t.lines * h);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 20 + t.lines * h);
    EXPECT_EQ(r.right - r.left, c.Extent(t.widestLine).cx);
  }
  // With DT_EDITCONTROL a long word is cut between characters.
  RECT r{0, 0, 30, 0};
  const int height = DrawText(c.dc, "abcdefghijklmnop", -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_GT(height, h);
  EXPECT_LE(r.right, 30);
  // Nothing was drawn by the measuring calls.
  EXPECT_EQ(c.Ink().right, 0);
}

TEST(DrawText, AlignmentEllipsisAndClipping) {
  TextCanvas c(100, 30, Font("Arial", -12));
  SetBkMode(c.dc, TRANSPARENT);
  const SIZE ext = c.Extent("Hi");
  RECT box{0, 0, 100, 30};
  struct {
    UINT format;
    LONG left, top;
  } cases[] = {
      {DT_SINGLELINE | DT_LEFT | DT_TOP, 0, 0},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 100 - ext.cx, 30 - ext.cy},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, (100 - ext.cx) / 2, (30 - ext.cy) / 2},
  };
  for (const auto& t : cases) {
    c.Fill(kWhite);
    RECT r = box;
    const int result = DrawText(c.dc, "Hi", -1, &r, t.format);
    EXPECT_EQ(result, t.top + ext.cy) << t.format;
    const RECT ink = c.Ink();
    // The glyph ink lies inside the text cell placed as asked.
    EXPECT_GE(ink.left, t.left) << t.format;
    EXPECT_LE(ink.right, t.left + ext.cx) << t.format;
    EXPECT_GE(ink.top, t.top) << t.format;
    EXPECT_LE(ink.bottom, t.top + ext.cy) << t.format;
  }
  // A line too long for its rectangle ends in "..." inside the rectangle.
  c.Fill(kWhite);
  RECT narrow{0, 0, 40, 30};
  DrawText(c.dc, "A long camera title", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(c.Ink().right, 40);
  // Without DT_NOCLIP text is cut at the rectangle; with it, it runs on.
  c.Fill(kWhite);
  RECT clip{0, 0, 20, 30};
  DrawText(c.dc, "WWWWWW", -1, &clip, DT_SINGLELINE);
  EXPECT_LE(c.Ink().right, 20);
  c.Fill(kWhite);
  DrawText(c.dc, "WWWWWW", -1, &clip, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.Ink().right, 20);
}

TEST(Text, BadHandlesAndArguments) {
  SIZE s;
  EXPECT_FALSE(GetTextExtentPoint32(reinterpret_cast<HDC>(0x99), "x", 1, &s));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  Canvas c(4, 4);
  EXPECT_FALSE(GetTextExtentPoint32(c.dc, "x", 1, nullptr));
  EXPECT_EQ(DrawText(c.dc, "x", 1, nullptr, 0), 0);
  // Invalid UTF-8 is measured and drawn, not refused or crashed on.
  EXPECT_TRUE(GetTextExtentPoint32(c.dc, "\xff\xfe", 2, &s));
  EXPECT_GT(s.cx, 0);
}

}  // namespace
}  // namespace text_test

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
