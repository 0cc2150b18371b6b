// The engine's own pictures of every control kind, drawn headless and
// compared pixel for pixel with the PNGs in testdata/. After a deliberate
// change of the look, run the test once with VIZEDOD_REGENERATE=1 to
// write new PNGs, look at them, and commit them.
#include "outside/vizedod/flat_look.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/host_path.h"

namespace vizedod {
namespace {

std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  *width = info.bmWidth;
  *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = *width;
  request.bmiHeader.biHeight = -*height;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(*width) * *height);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, *height, pixels.data(), &request, DIB_RGB_COLORS);
  DeleteDC(dc);
  for (auto& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

TEST(FlatLook, EveryKindMatchesItsStoredPicture) {
  const bool regenerate = std::getenv("VIZEDOD_REGENERATE") != nullptr;
  for (int kind : {0, 1, 2, 4, 5, 6, 7, 11, 12, 13}) {
    auto strip = DrawKindStrip(kind);
    ASSERT_TRUE(strip) << kind;
    const std::filesystem::path stored =
        std::filesystem::path(VIZEDOD_TESTDATA) / ("kind_" + std::to_string(kind) + ".png");
    // The PNG calls take Windows paths, and the source folder has none:
    // the stored picture goes through a file of the test's own root.
    const std::string windowsPath = "C:\\pictures\\kind_" + std::to_string(kind) + ".png";
    std::filesystem::path host;
    ASSERT_TRUE(dvr::HostPath(windowsPath.c_str(), &host));
    std::filesystem::create_directories(host.parent_path());
    if (regenerate) {
      ASSERT_TRUE(dvr::SaveBitmapPng(strip->bitmap, windowsPath.c_str())) << stored;
      std::filesystem::copy_file(host, stored, std::filesystem::copy_options::overwrite_existing);
    } else if (std::filesystem::exists(stored)) {
      std::filesystem::copy_file(stored, host, std::filesystem::copy_options::overwrite_existing);
    }
    HBITMAP expected = dvr::LoadPngBitmap(windowsPath.c_str());
    ASSERT_NE(expected, nullptr) << "missing " << stored << " (run once with VIZEDOD_REGENERATE=1)";
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto got = Pixels(strip->bitmap, &w1, &h1);
    const auto want = Pixels(expected, &w2, &h2);
    EXPECT_EQ(w1, w2) << kind;
    EXPECT_EQ(h1, h2) << kind;
    EXPECT_TRUE(got == want) << "kind " << kind << " differs from " << stored;
    for (const RECT& r : strip->states) {
      EXPECT_TRUE(r.left >= 0 && r.right <= w1 && r.bottom <= h1 && r.right > r.left) << kind;
    }
    DeleteObject(expected);
    DeleteObject(strip->bitmap);
  }
  EXPECT_FALSE(DrawKindStrip(3));
}

TEST(FlatLook, MasksMarkTheShapeInBlackOnWhite) {
  auto button = DrawKindStrip(0);
  ASSERT_TRUE(button);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, button->bitmap);
  const RECT mask = button->states[3];
  EXPECT_EQ(GetPixel(dc, mask.left, mask.top), RGB(255, 255, 255)) << "corners are outside the shape";
  EXPECT_EQ(GetPixel(dc, mask.left + 10, mask.top + 10), RGB(0, 0, 0));
  const RECT normal = button->states[0], disabled = button->states[2];
  EXPECT_NE(GetPixel(dc, normal.left + 10, normal.top + 10), GetPixel(dc, disabled.left + 10, disabled.top + 10));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(button->bitmap);
}

}  // namespace
}  // namespace vizedod
