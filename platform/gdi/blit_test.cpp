/*
 * Checks drawing, DIB, object and mapping calls by making them on small canvases and comparing
 * exact pixels or return values. Most drawing cases use a Canvas, which gives a DC with a bitmap
 * selected, and read back single pixels with At or the whole image as text with Picture. Several
 * cases run the same picture through two routes and require equal results. Objects are selected
 * out of their DC before being deleted, because deletion is refused while they are in use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

namespace {

using dvr::testing::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255);

// Every blit mode against its definition on three distinct colours.
TEST(Blit, RasterOperationsAreExact) {
  // The bits of the three colours overlap only in part, so the listed operations give results that
  // can be told apart.
  const COLORREF D = RGB(0x12, 0x34, 0x56), S = RGB(0xF0, 0x0F, 0x5A), P = RGB(0x3C, 0xC3, 0x99);
  // Inverting a COLORREF also sets its top byte, which a pixel read back does not have, so the
  // complement is cut to 24 bits.
  auto c = [](DWORD v) { return static_cast<COLORREF>(v & 0xFFFFFF); };
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expected;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},          {"SRCAND", SRCAND, S & D},
      {"SRCPAINT", SRCPAINT, S | D},    {"SRCINVERT", SRCINVERT, S ^ D},
      {"NOTSRCCOPY", NOTSRCCOPY, c(~S)}, {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},  {"DSTINVERT", DSTINVERT, c(~D)},
      {"BLACKNESS", BLACKNESS, kBlack}, {"WHITENESS", WHITENESS, kWhite},
      {"MERGECOPY", MERGECOPY, P & S},  {"SRCERASE", SRCERASE, S & c(~D)},
  };
  // One source serves all the cases, while each case gets a fresh destination so that no result
  // builds on the one before.
  Canvas src(4, 4, S);
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Canvas dst(4, 4, D);
    HBRUSH brush = CreateSolidBrush(P);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    // A 2 x 2 blit at (1, 1) leaves a one-pixel border. The checks below read its first and last
    // pixels and the diagonal neighbours just outside. SRCERASE has no case of its own in ApplyRop
    // and so exercises the Rop3 fallback.
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, t.rop));
    EXPECT_EQ(dst.At(1, 1), t.expected);
    EXPECT_EQ(dst.At(2, 2), t.expected);
    EXPECT_EQ(dst.At(0, 0), D);  // outside the blit
    EXPECT_EQ(dst.At(3, 3), D);
    // The old brush goes back first, since a brush still selected could not be deleted.
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}

TEST(Blit, OverlappingBlitWithinOneBitmapMovesWholeArea) {
  Canvas c(6, 1, kWhite);
  for (int x = 0; x < 4; ++x) SetPixel(c.dc, x, 0, RGB(x * 10, 0, 0));
  // Source columns 0..3 and destination columns 2..5 share 2 and 3. A plain left-to-right copy in
  // place would overwrite column 2 before reading it, and column 4 would get red 0 instead of 20.
  ASSERT_TRUE(BitBlt(c.dc, 2, 0, 4, 1, c.dc, 0, 0, SRCCOPY));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

// A copy of equal sizes lands exactly where the general path puts it (the
// same copy as "pattern AND source" under a white brush): with the source
// partly outside its bitmap, the destination partly outside the canvas and
// a clip with a hole.
TEST(Blit, OneToOneCopyMatchesTheGeneralPath) {
  // Blue is 7 in every source pixel set below, so even the one at (0, 0) differs from the black
  // canvas and can be counted as copied.
  Canvas src(6, 4, kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) SetPixel(src.dc, x, y, RGB(x * 40, y * 60, 7));
  struct {
    // The second case starts one column left of the source, the third overhangs the canvas at the
    // top and right and starts two rows above the source, and the fourth begins three columns left
    // of the canvas.
    int dx, dy, w, h, sx, sy;
  } cases[] = {{0, 0, 6, 4, 0, 0}, {1, 1, 6, 4, -1, 1}, {5, -1, 6, 4, 2, -2}, {-3, 2, 5, 5, 0, 0}};
  for (const auto& t : cases) {
    Canvas a(8, 6, kBlack), b(8, 6, kBlack);
    // Both canvases get the same hole, columns 1 and 2 of row 1, so the copy has to be split
    // around it.
    for (Canvas* c : {&a, &b}) ExcludeClipRect(c->dc, 1, 1, 3, 2);
    ASSERT_TRUE(BitBlt(a.dc, t.dx, t.dy, t.w, t.h, src.dc, t.sx, t.sy, SRCCOPY));
    // White as the pattern makes P & S equal to S, but MERGECOPY is not SRCCOPY and therefore
    // takes the pixel-by-pixel loop instead of the row copy.
    HGDIOBJ old = SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(BitBlt(b.dc, t.dx, t.dy, t.w, t.h, src.dc, t.sx, t.sy, MERGECOPY));
    SelectObject(b.dc, old);
    int copied = 0;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(a.At(x, y), b.At(x, y)) << t.dx << "," << t.dy << " at " << x << "," << y;
        copied += a.At(x, y) != kBlack;
      }
    // Two untouched canvases would also match, so at least one pixel must have been copied.
    EXPECT_GT(copied, 0) << t.dx << "," << t.dy;
  }
}

TEST(Blit, PatternAndHatchBrushesTileFromTheBrushOrigin) {
  Canvas tile(2, 2, kWhite);
  SetPixel(tile.dc, 0, 0, kRed);
  SetPixel(tile.dc, 1, 1, kRed);
  SelectObject(tile.dc, tile.old);  // the brush copies the pixels; the bitmap may go
  HBRUSH checker = CreatePatternBrush(tile.bitmap);
  // Selecting the bitmap again puts the canvas back as it was, with tile.old holding the object
  // displaced.
  tile.old = SelectObject(tile.dc, tile.bitmap);
  Canvas c(4, 2, kBlack);
  RECT all{0, 0, 4, 2};
  FillRect(c.dc, &all, checker);
  EXPECT_EQ(c.Picture({{kRed, 'r'}, {kWhite, '.'}}), "r.r.|.r.r");
  // With the origin at x = 1, destination column 0 falls at tile column -1, which At wraps to 1.
  // The pattern therefore moves one pixel to the right.
  SetBrushOrgEx(c.dc, 1, 0, nullptr);
  FillRect(c.dc, &all, checker);
  EXPECT_EQ(c.Picture({{kRed, 'r'}, {kWhite, '.'}}), ".r.r|r.r.");
  DeleteObject(checker);

  Canvas h(8, 8, kWhite);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
  // Set before the fill, because the hatch tile takes its background from the DC at the time of
  // drawing.
  SetBkColor(h.dc, kBlack);
  RECT box{0, 0, 8, 8};
  FillRect(h.dc, &box, hatch);
  // The horizontal line of HS_CROSS is row 7 and the vertical one column 7, so these two pixels
  // each lie on just one line.
  EXPECT_EQ(h.At(7, 0), kBlue);
  EXPECT_EQ(h.At(0, 7), kBlue);
  EXPECT_EQ(h.At(3, 3), kBlack);  // the gaps take the background colour
  DeleteObject(hatch);
}

TEST(Blit, ClipRegionWithHoleKeepsTheHole) {
  Canvas c(6, 6, kWhite);
  HRGN outer = CreateRectRgn(0, 0, 6, 6), hole = CreateRectRgn(2, 2, 4, 4);
  // The destination region is also the first operand, so this covers combining in place as well.
  CombineRgn(outer, outer, hole, RGN_DIFF);
  EXPECT_EQ(SelectClipRgn(c.dc, outer), COMPLEXREGION);
  PatBlt(c.dc, 0, 0, 6, 6, BLACKNESS);
  // Rectangles exclude their right and bottom edges, so the hole covers columns and rows 2 and 3.
  EXPECT_EQ(c.Picture({{kBlack, '#'}, {kWhite, '.'}}), "######|######|##..##|##..##|######|######");
  // The region was copied: changing it afterwards changes nothing.
  OffsetRgn(outer, 1, 1);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 6);
  // Clip rectangles are logical and combine with the region.
  SetWindowOrgEx(c.dc, -1, 0, nullptr);
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 2, 6), COMPLEXREGION);  // device columns 1..2 less the hole
  // Logical -1 is device 0, so the fill spans the whole canvas and the clip alone limits it. In
  // rows 2 and 3 just column 1 is newly whitened, as the hole was white already.
  PatBlt(c.dc, -1, 0, 6, 6, WHITENESS);
  EXPECT_EQ(c.Picture({{kBlack, '#'}, {kWhite, '.'}}), "#..###|#..###|#...##|#...##|#..###|#..###");
  // Excluding the rectangle that was just intersected leaves nothing to draw on.
  EXPECT_EQ(ExcludeClipRect(c.dc, 0, 0, 2, 6), NULLREGION);
  // A null region removes the clip, and the box becomes the full canvas again.
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -1);  // device 0 seen through the window origin
  DeleteObject(outer);
  DeleteObject(hole);
}

TEST(Blit, StretchModesAndMirroring) {
  Canvas src(2, 1, kWhite);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kBlue);
  Canvas dst(4, 2, kBlack);
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  // Pixel centres of the four columns fall on source columns 0, 0, 1, 1, and both rows read the
  // single source row.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.Picture({{kRed, 'r'}, {kBlue, 'b'}}), "rrbb|rrbb");
  // A width of -4 from x = 4 covers the same columns 0..3 but reads the source from right to left.
  ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.Picture({{kRed, 'r'}, {kBlue, 'b'}}), "bbrr|bbrr");
  // Halftone averages when shrinking.
  Canvas one(1, 1, kBlack);
  SetStretchBltMode(one.dc, HALFTONE);
  // Two pixels fall into one box: red and blue each average (255 + 0 + 1) / 2 = 128.
  StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(one.At(0, 0), RGB(128, 0, 128));
}

TEST(Blit, TransparentAndAlphaBlend) {
  Canvas src(2, 1, kRed);
  SetPixel(src.dc, 1, 0, RGB(255, 0, 255));
  Canvas dst(2, 1, kBlue);
  // The second source pixel has the key colour, so the blue beneath it must survive.
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dst.At(0, 0), kRed);
  EXPECT_EQ(dst.At(1, 0), kBlue);

  // Constant alpha: half of red over blue.
  Canvas half(1, 1, kBlue);
  // Red becomes 255 * 128 / 255 = 128 and the blue below keeps 255 * (255 - 128) / 255 = 127. The
  // last field is 0, so the source's top byte plays no part.
  AlphaBlend(half.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
  EXPECT_EQ(half.At(0, 0), RGB(128, 0, 127));

  // Per-pixel premultiplied alpha from a 32-bit DIB section.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  auto* px = static_cast<std::uint32_t*>(bits);
  px[0] = 0xFF00FF00;  // opaque green
  px[1] = 0x00000000;  // fully transparent
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, dib);
  Canvas out(2, 1, kBlue);
  // The opaque pixel leaves the destination a weight of 0. The transparent one adds nothing and
  // leaves a weight of 255, so blue comes through unchanged.
  AlphaBlend(out.dc, 0, 0, 2, 1, mem, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  EXPECT_EQ(out.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(out.At(1, 0), kBlue);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
}

// A 3 x 2 picture with distinct pixels, in each DIB layout.
std::vector<std::uint8_t> Picture(int bitCount, bool bottomUp, BITMAPINFO* bi) {
  const COLORREF colours[2][3] = {{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}, {RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)}};
  // DIB rows are padded to 4 bytes: three 24-bit pixels need 9 bytes and take 12, the same as
  // three 32-bit pixels.
  const int stride = ((3 * bitCount + 31) / 32) * 4;
  std::vector<std::uint8_t> bits(static_cast<size_t>(stride) * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Bottom-up pictures store the last row first, so row 0 is written to the second stride.
      std::uint8_t* p = bits.data() + (bottomUp ? 1 - y : y) * stride + x * (bitCount / 8);
      // DIB pixels are stored blue, green, red. At 32 bits the fourth byte stays 0 from the
      // vector's initialisation.
      p[0] = GetBValue(colours[y][x]);
      p[1] = GetGValue(colours[y][x]);
      p[2] = GetRValue(colours[y][x]);
    }
  // A negative height is how a DIB header marks rows stored from the top down.
  bi->bmiHeader = {sizeof(BITMAPINFOHEADER), 3, bottomUp ? 2 : -2, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
  return bits;
}

TEST(StretchDIBits, BottomUpAndTopDownPicturesLandUpright) {
  for (int bitCount : {24, 32})
    for (bool bottomUp : {true, false}) {
      SCOPED_TRACE(testing::Message() << bitCount << (bottomUp ? " bottom-up" : " top-down"));
      BITMAPINFO bi{};
      auto bits = Picture(bitCount, bottomUp, &bi);
      Canvas c(6, 4, kBlack);
      SetStretchBltMode(c.dc, COLORONCOLOR);
      // The answer is the number of source scan lines, 2, not the 4 rows drawn.
      EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 6, 4, 0, 0, 3, 2, bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY), 2);
      EXPECT_EQ(c.At(0, 0), RGB(1, 2, 3));
      // Each source pixel covers a 2 x 2 block, so (1, 1) still shows the top-left one. The
      // corners checked next would swap if the rows were read in the wrong order.
      EXPECT_EQ(c.At(1, 1), RGB(1, 2, 3));
      EXPECT_EQ(c.At(5, 0), RGB(7, 8, 9));
      EXPECT_EQ(c.At(0, 3), RGB(10, 11, 12));
      EXPECT_EQ(c.At(5, 3), RGB(16, 17, 18));
      // SetDIBitsToDevice copies 1:1.
      Canvas d(3, 2, kBlack);
      EXPECT_EQ(SetDIBitsToDevice(d.dc, 0, 0, 3, 2, 0, 0, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
      EXPECT_EQ(d.At(2, 0), RGB(7, 8, 9));
      EXPECT_EQ(d.At(0, 1), RGB(10, 11, 12));
    }
}

// The 24-bit fast path samples exactly as the general path does (a 32-bit
// picture of the same pixels), for odd sizes both ways.
TEST(StretchDIBits, FastPathMatchesGeneralPath) {
  // Seven 24-bit pixels take 21 bytes in a 24-byte row, so a path that ignored the padding would
  // drift from row to row.
  const int w = 7, h = 5;
  std::vector<std::uint8_t> p24(static_cast<size_t>(((w * 24 + 31) / 32) * 4) * h), p32(static_cast<size_t>(w) * 4 * h);
  const int s24 = ((w * 24 + 31) / 32) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The largest values are 184, 160 and 34, so no cast truncates and every pixel keeps its own
      // colour.
      const std::uint8_t b = static_cast<std::uint8_t>(x * 30 + y), g = static_cast<std::uint8_t>(y * 40), r = static_cast<std::uint8_t>(x + y * 7);
      std::uint8_t* a = &p24[static_cast<size_t>(y * s24 + x * 3)];
      a[0] = b, a[1] = g, a[2] = r;
      std::uint8_t* c = &p32[static_cast<size_t>((y * w + x) * 4)];
      c[0] = b, c[1] = g, c[2] = r, c[3] = 0;
    }
  BITMAPINFO b24{}, b32{};
  b24.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  b32.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // The sizes enlarge both axes, shrink both, copy 1:1, and widen while flattening.
  for (SIZE target : {SIZE{13, 11}, SIZE{3, 2}, SIZE{7, 5}, SIZE{20, 3}}) {
    Canvas a(target.cx, target.cy), b(target.cx, target.cy);
    StretchDIBits(a.dc, 0, 0, target.cx, target.cy, 0, 0, w, h, p24.data(), &b24, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(b.dc, 0, 0, target.cx, target.cy, 0, 0, w, h, p32.data(), &b32, DIB_RGB_COLORS, SRCCOPY);
    for (int y = 0; y < target.cy; ++y)
      for (int x = 0; x < target.cx; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << target.cx << "x" << target.cy << " at " << x << "," << y;
  }
}

TEST(DibSection, BitsAndDrawingStayInStep) {
  for (int bitCount : {24, 32})
    for (LONG height : {2, -2}) {
      SCOPED_TRACE(testing::Message() << bitCount << " bits, height " << height);
      BITMAPINFO bi{};
      bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, height, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(dib, nullptr);
      // Two pixels fill 8 bytes a row at either depth: 6 bytes padded at 24 bits, exactly 8 at 32.
      const int stride = ((2 * bitCount + 31) / 32) * 4;
      auto* bytes = static_cast<std::uint8_t*>(bits);
      // The caller writes the top-left pixel red through the bits.
      std::uint8_t* topLeft = bytes + (height > 0 ? stride : 0);
      // Byte 2 is red in the blue, green, red order.
      topLeft[2] = 255;
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, dib);
      // The write through the pointer must show without any call in between to announce it.
      EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
      EXPECT_EQ(GetPixel(dc, 0, 1), kBlack);
      // GDI draws the bottom-right pixel blue; the bits show it.
      SetPixel(dc, 1, 1, kBlue);
      // In a bottom-up section the bottom row is stored first; one pixel further on is the
      // right-hand column.
      const std::uint8_t* bottomRight = bytes + (height > 0 ? 0 : stride) + bitCount / 8;
      EXPECT_EQ(bottomRight[0], 255);
      EXPECT_EQ(bottomRight[2], 0);
      DIBSECTION ds{};
      EXPECT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
      EXPECT_EQ(ds.dsBm.bmBits, bits);
      EXPECT_EQ(ds.dsBm.bmBitsPixel, bitCount);
      // The header reports the height with its sign, so a caller can still tell the row order.
      EXPECT_EQ(ds.dsBmih.biHeight, height);
      EXPECT_FALSE(DeleteObject(dib));  // still selected
      SelectObject(dc, old);
      DeleteDC(dc);
      EXPECT_TRUE(DeleteObject(dib));
    }
}

TEST(DibBits, GetAndSetDIBitsRoundTrip) {
  Canvas c(3, 2, kBlack);
  SetPixel(c.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(c.dc, 2, 1, RGB(4, 5, 6));
  // The bitmap is taken out of the DC while its bits are read and written through the handle.
  SelectObject(c.dc, c.old);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // Null bits with a bit count of 0 ask for the header to be filled in; the filled header is then
  // reused for a 24-bit read.
  EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 0, nullptr, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi.bmiHeader.biWidth, 3);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  bi.bmiHeader.biBitCount = 24;
  // Three 24-bit pixels take 9 bytes, padded to 12, for two rows.
  std::vector<std::uint8_t> bits(12 * 2);
  ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits[12 + 0], 3);  // bottom-up: the top row is stored second
  // The first stored row is the bottom one; its third pixel starts at byte 6 and red is byte 8.
  EXPECT_EQ(bits[2 * 3 + 2], 4);
  bits[12 + 2] = 200;  // top-left red channel
  ASSERT_EQ(SetDIBits(c.dc, c.bitmap, 0, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
  c.old = SelectObject(c.dc, c.bitmap);
  // Only red was edited, so green and blue show that the rest made the round trip.
  EXPECT_EQ(c.At(0, 0), RGB(200, 2, 3));
}

TEST(Objects, SelectionRulesAndSavedStates) {
  Canvas a(2, 2);
  HDC other = CreateCompatibleDC(a.dc);
  EXPECT_EQ(SelectObject(other, a.bitmap), nullptr);  // already selected into a
  HPEN pen = CreatePen(PS_DASH, 1, kRed);
  HGDIOBJ stockPen = SelectObject(a.dc, pen);
  EXPECT_EQ(stockPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(a.dc, OBJ_PEN), pen);
  EXPECT_FALSE(DeleteObject(pen));
  LOGPEN lp{};
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, kRed);

  // From here the pen is held twice, by the current state and by the saved copy.
  const int level = SaveDC(a.dc);
  EXPECT_EQ(level, 1);
  SelectObject(a.dc, stockPen);
  SetTextColor(a.dc, kBlue);
  SetMapMode(a.dc, MM_ANISOTROPIC);
  EXPECT_FALSE(DeleteObject(pen));  // kept by the saved state
  // With one state saved, -1 leads back to level 1 and uses it up, which is why the second restore
  // below fails.
  ASSERT_TRUE(RestoreDC(a.dc, -1));
  EXPECT_EQ(GetCurrentObject(a.dc, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(a.dc), kBlack);
  EXPECT_EQ(GetMapMode(a.dc), MM_TEXT);
  EXPECT_FALSE(RestoreDC(a.dc, -1));  // nothing left to restore
  // The restore selected the pen again, so it has to be replaced once more before it can be
  // deleted.
  SelectObject(a.dc, stockPen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // ignored
  // The stock brush must still be usable after the deletion that answered TRUE.
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  DeleteDC(other);
}

TEST(Mapping, AnisotropicScalingAndMulDiv) {
  // 30 / 4 is 7.5 and 7 / 2 is 3.5, both rounded away from zero on either side. The last two
  // cannot be answered: a zero divisor, and a result beyond int.
  struct {
    int a, b, c, expected;
  } muldiv[] = {{10, 3, 4, 8}, {-10, 3, 4, -8}, {7, 1, 2, 4}, {-7, 1, 2, -4}, {5, 5, 0, -1}, {0x7FFFFFFF, 2, 1, -1}};
  for (const auto& m : muldiv) EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;

  Canvas c(20, 20, kWhite);
  // The mode comes first, because extents set in MM_TEXT have no effect.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 100, 100, nullptr);
  SetViewportExtEx(c.dc, 20, 10, nullptr);
  SetWindowOrgEx(c.dc, 50, 0, nullptr);
  SetViewportOrgEx(c.dc, 2, 3, nullptr);
  POINT pts[] = {{50, 0}, {100, 100}};
  ASSERT_TRUE(LPtoDP(c.dc, pts, 2));
  EXPECT_EQ(pts[0].x, 2);
  EXPECT_EQ(pts[0].y, 3);
  // x scales by 20 / 100 and y by 10 / 100: (100 - 50) * 0.2 + 2 = 12 and 100 * 0.1 + 3 = 13.
  EXPECT_EQ(pts[1].x, 12);
  EXPECT_EQ(pts[1].y, 13);
  ASSERT_TRUE(DPtoLP(c.dc, pts, 2));
  EXPECT_EQ(pts[1].x, 100);
  PatBlt(c.dc, 50, 0, 50, 100, BLACKNESS);  // device 2..12 x 3..13
  EXPECT_EQ(c.At(2, 3), kBlack);
  // The last pixel inside the rectangle; column 12, checked next, is the first one past its right
  // edge.
  EXPECT_EQ(c.At(11, 12), kBlack);
  EXPECT_EQ(c.At(12, 12), kWhite);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
}

}  // namespace
