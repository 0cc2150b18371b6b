/*
 * Tests loading and saving pictures through real files under the mapped Windows paths. BMP
 * fixtures are built byte by byte from one small picture, so the loader is checked against data it
 * did not produce, while the PNG test saves a canvas and loads it back. Pixels are compared
 * through a memory DC, which covers the drawing path as well as the file code. Damaged, missing
 * and unsupported input is checked for both a null result and, in most cases, the exact error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/test_canvas.h"

namespace {

// The 3 x 2 picture every fixture holds, top row first.
const COLORREF kPicture[2][3] = {{RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)},
                                 {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)}};

// Also creates the parent folder, which the save functions do not do. Some calls below use it for
// that alone.
std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path p;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &p));
  std::filesystem::create_directories(p.parent_path());
  return p;
}

// Writes the picture as a BMP of `bitCount` bits (a palette of the four
// colours for 1/4/8 bits; 1 bit can only show black and white, so its
// fixture maps every colour but black to white).
void WriteBmp(const char* windowsPath, int bitCount, bool topDown) {
  const std::vector<COLORREF> palette = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  const int colours = bitCount == 1 ? 2 : bitCount <= 8 ? 1 << bitCount : 0;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, rounded up to 3 words or 12
  // bytes, while 1 bit per pixel still takes 4.
  const int stride = ((3 * bitCount + 31) / 32) * 4;
  std::vector<std::uint8_t> rows(static_cast<size_t>(stride) * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const COLORREF c = kPicture[y][x];
      // In a bottom-up file the picture's top row is stored last, so y 0 goes to row 1.
      std::uint8_t* row = rows.data() + (topDown ? y : 1 - y) * stride;
      unsigned index = 0;
      for (unsigned i = 0; i < palette.size(); ++i)
        if (palette[i] == c) index = i;
      switch (bitCount) {
        // The leftmost pixel is the highest bit. The top row, black, white and red, gives 0, 1, 1
        // and so 0x60.
        case 1: row[0] |= static_cast<std::uint8_t>((c == RGB(0, 0, 0) ? 0 : 1) << (7 - x)); break;
        // The left pixel of each pair takes the high half: indexes 0, 1, 2 become bytes 0x01 and
        // 0x20.
        case 4: row[x / 2] |= static_cast<std::uint8_t>(index << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = static_cast<std::uint8_t>(index); break;
        default:
          // Stored as blue, green, red. At 32 bits the fourth byte stays 0.
          row[x * (bitCount / 8)] = GetBValue(c);
          row[x * (bitCount / 8) + 1] = GetGValue(c);
          row[x * (bitCount / 8) + 2] = GetRValue(c);
      }
    }
  BITMAPINFOHEADER ih{sizeof(BITMAPINFOHEADER), 3, topDown ? -2 : 2, 1, static_cast<WORD>(bitCount), BI_RGB,
                      static_cast<DWORD>(rows.size()), 0, 0, static_cast<DWORD>(colours), 0};
  // 54 for 24 and 32 bits, which have no colour table; 54 + 256 * 4 = 1078 for 8 bits.
  const DWORD offset = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof ih + colours * sizeof(RGBQUAD));
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(offset + rows.size()), 0, 0, offset};
  std::ofstream out(Host(windowsPath), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  for (int i = 0; i < colours; ++i) {
    // The palette repeats to fill the table, so its length matches biClrUsed; the pixels use only
    // the first entries.
    const COLORREF c = palette[static_cast<size_t>(i) % palette.size()];
    const RGBQUAD q{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    out.write(reinterpret_cast<const char*>(&q), sizeof q);
  }
  out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  // The old bitmap goes back before the DC is deleted, because DeleteObject refuses an object that
  // is still selected and the callers delete theirs next.
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(LoadImage, BmpOfEachDepth) {
  struct {
    int bits;
    bool topDown;
  } cases[] = {{1, false}, {4, false}, {8, false}, {24, false}, {32, false}, {24, true}};
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.bits << " bits" << (t.topDown ? " top-down" : ""));
    WriteBmp("C:\\Pictures\\Test.bmp", t.bits, t.topDown);
    for (UINT flags : {LR_LOADFROMFILE, LR_LOADFROMFILE | LR_CREATEDIBSECTION}) {
      // The case and slashes differ from the name the file was written under, so this also checks
      // that the path mapping ignores both.
      HBITMAP b = static_cast<HBITMAP>(LoadImage(nullptr, "c:/pictures/test.BMP", IMAGE_BITMAP, 0, 0, flags));
      ASSERT_NE(b, nullptr);
      BITMAP bm{};
      ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
      EXPECT_EQ(bm.bmWidth, 3);
      EXPECT_EQ(bm.bmHeight, 2);
      EXPECT_EQ(bm.bmBits != nullptr, (flags & LR_CREATEDIBSECTION) != 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          // The 1-bit fixture stores every colour except black as white, so that is what must come
          // back.
          const COLORREF want = t.bits == 1 && kPicture[y][x] != RGB(0, 0, 0) ? RGB(255, 255, 255) : kPicture[y][x];
          EXPECT_EQ(PixelOf(b, x, y), want) << x << "," << y;
        }
      DeleteObject(b);
    }
  }
  // A requested size stretches the picture.
  HBITMAP big = static_cast<HBITMAP>(LoadImage(nullptr, "C:\\Pictures\\Test.bmp", IMAGE_BITMAP, 6, 4, LR_LOADFROMFILE));
  ASSERT_NE(big, nullptr);
  // The file left by the last case is doubled, so each source pixel covers 2 x 2: (5, 0) comes
  // from (2, 0), red, and (2, 3) from (1, 1), blue.
  EXPECT_EQ(PixelOf(big, 5, 0), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(big, 2, 3), RGB(0, 0, 255));
  DeleteObject(big);
}

TEST(LoadImage, MissingAndDamagedFilesAreRefused) {
  EXPECT_EQ(LoadImage(nullptr, "C:\\Pictures\\None.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  // Either error will do, since the folder exists only if an earlier test or run made it.
  EXPECT_TRUE(GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
  WriteBmp("C:\\Pictures\\Cut.bmp", 24, false);
  const auto host = Host("C:\\Pictures\\Cut.bmp");
  // The headers stay valid and 19 of the 24 row bytes remain, so only the check on the rows can
  // refuse the file.
  std::filesystem::resize_file(host, std::filesystem::file_size(host) - 5);  // rows cut short
  EXPECT_EQ(LoadBitmap(nullptr, "C:\\Pictures\\Cut.bmp"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // Starts with the right letters but has just 22 bytes, too few for the two headers.
  std::ofstream(Host("C:\\Pictures\\Text.bmp")) << "BM not really a bitmap";
  EXPECT_EQ(LoadBitmap(nullptr, "C:\\Pictures\\Text.bmp"), nullptr);
  EXPECT_EQ(LoadImage(nullptr, "C:\\Pictures\\Cut.bmp", IMAGE_BITMAP, 0, 0, 0), nullptr);  // no resources
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(Png, SavedBitmapLoadsBackWithTheSamePixels) {
  dvr::testing::Canvas c(4, 3, RGB(10, 20, 30));
  SetPixel(c.dc, 3, 2, RGB(200, 100, 50));
  // Covers 3 x 2 pixels, so the marked pixel (3, 2) ends up at (2, 1) of the saved part.
  RECT area{1, 1, 4, 3};
  EXPECT_FALSE(dvr::SaveDCAreaPng(c.dc, area, "C:\\NoFolder\\area.png"));  // folders are not made
  // Called only to create the folder, after which the same kind of save succeeds.
  Host("C:\\Shots\\area.png");
  ASSERT_TRUE(dvr::SaveDCAreaPng(c.dc, area, "C:\\Shots\\area.png"));
  // The bitmap is out of the DC while it is saved by handle, then selected again so that the
  // canvas is back in its starting state.
  SelectObject(c.dc, c.old);
  ASSERT_TRUE(dvr::SaveBitmapPng(c.bitmap, "C:\\Shots\\whole.png"));
  c.old = SelectObject(c.dc, c.bitmap);

  HBITMAP whole = dvr::LoadPngBitmap("C:\\Shots\\whole.png");
  ASSERT_NE(whole, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(whole, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 4);
  // Negative because PNGs load as top-down DIB sections.
  EXPECT_EQ(ds.dsBmih.biHeight, -3);
  // The saved PNG has no alpha, so this 255 was filled in by the loader.
  EXPECT_EQ(static_cast<const std::uint32_t*>(ds.dsBm.bmBits)[0] >> 24, 0xFFu);  // opaque
  EXPECT_EQ(PixelOf(whole, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(PixelOf(whole, 3, 2), RGB(200, 100, 50));
  DeleteObject(whole);

  HBITMAP part = dvr::LoadPngBitmap("C:\\Shots\\area.png");
  ASSERT_NE(part, nullptr);
  BITMAP bm{};
  GetObject(part, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(PixelOf(part, 2, 1), RGB(200, 100, 50));
  DeleteObject(part);

  std::ofstream(Host("C:\\Shots\\bad.png")) << "not a png";
  EXPECT_EQ(dvr::LoadPngBitmap("C:\\Shots\\bad.png"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
