// Image lists: adding with masks, drawing transparently, removing.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/files/host_path.h"
#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::MfcTest;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A strip of `count` 4 x 4 images: image i is filled with colours[i] and
// has a white dot at (1, 1).
void MakeStrip(CBitmap& strip, const std::vector<COLORREF>& colours) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  strip.CreateCompatibleBitmap(&dc, 4 * static_cast<int>(colours.size()), 4);
  CBitmap* old = dc.SelectObject(&strip);
  for (size_t i = 0; i < colours.size(); ++i) {
    dc.FillSolidRect(4 * static_cast<int>(i), 0, 4, 4, colours[i]);
    dc.SetPixel(4 * static_cast<int>(i) + 1, 1, kWhite);
  }
  dc.SelectObject(old);
}

class ImageLists : public MfcTest {
 protected:
  void SetUp() override {
    target.CreateCompatibleDC(nullptr);
    surface.CreateCompatibleBitmap(&target, 20, 10);
    // The handle, not the wrapper: a test below frees the temporaries.
    old = target.SelectObject(&surface)->GetSafeHandle();
    target.FillSolidRect(0, 0, 20, 10, kGrey);
  }
  void TearDown() override {
    target.SelectObject(old);
    MfcTest::TearDown();
  }
  CDC target;
  CBitmap surface;
  HGDIOBJ old = nullptr;
};

TEST_F(ImageLists, MaskColourMakesPixelsTransparent) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1));
  CBitmap strip;
  MakeStrip(strip, {kRed, kBlue});
  EXPECT_EQ(list.Add(&strip, kWhite), 0);  // grows past its one place
  EXPECT_EQ(list.Add(&strip, kWhite), 2);
  EXPECT_EQ(list.GetImageCount(), 4);

  EXPECT_TRUE(list.Draw(&target, 1, CPoint(0, 0), ILD_NORMAL));
  EXPECT_EQ(target.GetPixel(0, 0), kBlue);
  EXPECT_EQ(target.GetPixel(1, 1), kGrey);  // the mask colour lets the target through
  EXPECT_EQ(target.GetPixel(4, 0), kGrey);  // nothing beyond the image

  // With a background colour the masked pixels take it, unless the draw
  // asks for transparency.
  EXPECT_EQ(list.SetBkColor(RGB(0, 90, 0)), CLR_NONE);
  EXPECT_TRUE(list.Draw(&target, 0, CPoint(5, 0), ILD_NORMAL));
  EXPECT_EQ(target.GetPixel(5, 0), kRed);
  EXPECT_EQ(target.GetPixel(6, 1), RGB(0, 90, 0));
  EXPECT_TRUE(list.Draw(&target, 0, CPoint(10, 0), ILD_TRANSPARENT));
  EXPECT_EQ(target.GetPixel(11, 1), kGrey);
  EXPECT_TRUE(list.Draw(&target, 0, CPoint(15, 0), ILD_MASK));
  EXPECT_EQ(target.GetPixel(16, 1), kWhite);
  EXPECT_EQ(target.GetPixel(15, 0), RGB(0, 0, 0));

  EXPECT_FALSE(list.Draw(&target, 4, CPoint(0, 0), ILD_NORMAL));
  EXPECT_FALSE(list.Draw(&target, -1, CPoint(0, 0), ILD_NORMAL));
}

// A 24-bit BMP file of 4 x 4 images side by side, image i in colours[i]
// with a white dot at (1, 1), as a program ships its tree pictures.
void WriteStripBmp(const std::filesystem::path& file, const std::vector<COLORREF>& colours) {
  const int width = 4 * static_cast<int>(colours.size()), height = 4, stride = (width * 3 + 3) & ~3;
  std::string bytes;
  auto put = [&](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bytes += "BM";
  put(54 + stride * height, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(width, 4);
  put(height, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = height - 1; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < width; ++x) {
      COLORREF c = (x % 4 == 1 && y == 1) ? kWhite : colours[x / 4];
      put(GetBValue(c), 1);
      put(GetGValue(c), 1);
      put(GetRValue(c), 1);
    }
    bytes.append(stride - width * 3, '\0');
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The tree's pictures: a bitmap of the program's resources cut into images,
// white as the mask colour.
TEST_F(ImageLists, FromABitmapResourceWithAMaskColour) {
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath("C:\\Skins\\tree.bmp", &host));
  WriteStripBmp(host, {kRed, kBlue, kRed});
  dvr::ResourceTable table;
  table.bitmaps = {{131, "C:\\Skins\\tree.bmp"}};
  dvr::RegisterResources(table);
  CImageList list;
  ASSERT_TRUE(list.Create(131, 4, 1, kWhite));
  EXPECT_EQ(list.GetImageCount(), 3);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  EXPECT_TRUE(list.Draw(&target, 1, CPoint(0, 0), ILD_TRANSPARENT));
  EXPECT_EQ(target.GetPixel(0, 0), kBlue);
  EXPECT_EQ(target.GetPixel(1, 1), kGrey) << "white is the mask";

  CImageList missing;
  EXPECT_FALSE(missing.Create(132, 4, 1, kWhite));
  EXPECT_EQ(missing.GetSafeHandle(), nullptr);
  dvr::ClearResources();
}

TEST_F(ImageLists, RemovingMovesLaterImagesDown) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32, 4, 4));
  CBitmap strip;
  MakeStrip(strip, {kRed, kBlue, kGrey});
  ASSERT_EQ(list.Add(&strip, static_cast<CBitmap*>(nullptr)), 0);
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.GetImageCount(), 2);
  target.FillSolidRect(0, 0, 20, 10, kWhite);
  list.Draw(&target, 0, CPoint(0, 0), ILD_NORMAL);
  EXPECT_EQ(target.GetPixel(0, 0), kBlue);
  EXPECT_EQ(target.GetPixel(1, 1), kWhite);  // no mask: the white dot is drawn as it is
  IMAGEINFO info{};
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_EQ(CRect(info.rcImage), CRect(4, 0, 8, 4));
  EXPECT_EQ(info.hbmMask, nullptr);
  BITMAP bm{};
  ASSERT_GT(::GetObject(info.hbmImage, sizeof bm, &bm), 0);
  EXPECT_GE(bm.bmWidth, 8);
  EXPECT_FALSE(list.GetImageInfo(2, &info));
  EXPECT_TRUE(list.Remove(-1));
  EXPECT_EQ(list.GetImageCount(), 0);
  EXPECT_FALSE(list.Remove(0));
}

TEST_F(ImageLists, AnExplicitMaskAndTheCallersBitmapsStayTheirs) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_MASK, 1, 1));
  CBitmap image, mask;
  MakeStrip(image, {kRed});
  MakeStrip(mask, {RGB(0, 0, 0)});  // black (opaque) with a white (transparent) dot
  // A bitmap still selected into a DC can be added.
  CDC holder;
  holder.CreateCompatibleDC(nullptr);
  CBitmap* held = holder.SelectObject(&image);
  EXPECT_EQ(list.Add(&image, &mask), 0);
  holder.SelectObject(held);
  image.DeleteObject();
  mask.DeleteObject();
  list.Draw(&target, 0, CPoint(2, 2), ILD_TRANSPARENT);
  EXPECT_EQ(target.GetPixel(2, 2), kRed);
  EXPECT_EQ(target.GetPixel(3, 3), kGrey);
}

TEST_F(ImageLists, HandlesAreCheckedAndOwned) {
  HIMAGELIST handle;
  {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_MASK, 4, 16));
    handle = list.m_hImageList;
    EXPECT_EQ(CImageList::FromHandle(handle), &list);
    EXPECT_FALSE(list.Create(16, 16, 0, 1, 1));
  }
  EXPECT_EQ(ImageList_GetImageCount(handle), 0);
  EXPECT_FALSE(ImageList_Destroy(handle));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ImageList_Create(0, 16, 0, 1, 1), nullptr);

  HIMAGELIST raw = ImageList_Create(8, 8, 0, 1, 1);
  CImageList* temp = CImageList::FromHandle(raw);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CImageList::FromHandle(raw), temp);
  AfxDeleteTempMaps();
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(raw, &cx, &cy));  // the temporary did not destroy it
  EXPECT_EQ(cx, 8);
  EXPECT_TRUE(ImageList_Destroy(raw));
}

}  // namespace
