// The snapshot window: the frame it takes, the JPEG it saves (decoded
// again), and the ways a save ends without one.
#include "viewer/live/dlg_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/ijl/ijl.h"
#include "platform/files/host_path.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "viewer/links/snapshot_file.h"
#include "viewer/main/test_support.h"

namespace {

namespace fs = std::filesystem;
using dvr::script::Kind;
using lyskor::testing::DecodeJpeg;
using lyskor::testing::Host;
using lyskor::testing::ReadRootFile;

// 64 x 48 at 3 bytes a pixel is 9216 bytes, and its 192-byte rows need no DIB padding.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Midway between black and white, so both caption colours stand out against it.
constexpr BYTE kGrey = 128;

class SnapshotWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dvr::script::Reset();
    pixels.assign(kWidth * kHeight * 3, kGrey);
    frame = SnapshotFrame{};
    frame.width = kWidth;
    frame.height = kHeight;
    std::snprintf(frame.caption, sizeof frame.caption, "%s", "CAM 01");
    frame.pixels = pixels.data();
    frame.frameTime.wYear = 2024;
    frame.frameTime.wMonth = 7;
    frame.frameTime.wDay = 1;
    // Zero-based; the trailer is expected to hold 5.
    frame.camera = 4;
  }

  // A shown window holding the frame; the window owns its object.
  HWND Open() {
    // On the heap because PostNcDestroy deletes it; the tests hold only the handle, which can
    // still be tested after the object is gone.
    auto* window = new CDlgSnapshot;
    EXPECT_TRUE(window->Create(nullptr));
    EXPECT_TRUE(window->SetFrame(&frame, pixels.size()));
    return window->GetSafeHwnd();
  }
  // The operator's double click on the picture, handled.
  static void DoubleClickOnPicture(HWND window) {
    CRect picture;
    ::GetClientRect(window, &picture);
    dvr::testing::DoubleClickOn(CWnd::FromHandle(window), picture.CenterPoint());
    dvr::testing::PumpPending();
  }

  std::vector<BYTE> pixels;
  SnapshotFrame frame{};
};

// One window takes all the bad frames, then a good one, which shows that a refusal leaves it
// usable.
TEST_F(SnapshotWindowTest, FramesThatDoNotFitThePixelsAreRefused) {
  auto* window = new CDlgSnapshot;
  ASSERT_TRUE(window->Create(nullptr));
  struct Case {
    int width, height;
    // The third case is one byte short, and the last has one row too many: 9216 / 49 is 188, less
    // than the 192 bytes a row needs. The fourth exceeds what a DIB can describe.
    std::size_t bytes;
  } refused[] = {{0, 48, 9216}, {64, 0, 9216}, {64, 48, 9215}, {0x7FFFFFFF, 0x7FFFFFFF, 9216}, {64, -49, 9216}};
  for (const Case& c : refused) {
    frame.width = c.width;
    frame.height = c.height;
    EXPECT_FALSE(window->SetFrame(&frame, c.bytes)) << c.width << "x" << c.height;
  }
  // SetFrame is what shows the window, so after refusals alone it must still be hidden.
  EXPECT_FALSE(window->IsWindowVisible());
  frame.width = kWidth;
  frame.height = -kHeight;  // top-down rows are a picture as well
  EXPECT_TRUE(window->SetFrame(&frame, pixels.size()));
  EXPECT_TRUE(window->IsWindowVisible());
  CRect client;
  window->GetClientRect(&client);
  EXPECT_EQ(client.Width(), kWidth);
  EXPECT_EQ(client.Height(), kHeight);
  window->DestroyWindow();
}

TEST_F(SnapshotWindowTest, TheSavedPictureCarriesTheOutlinedCaptionAndTheTrailer) {
  const HWND window = Open();
  // The answer has no extension; the file is looked for below under the one the chooser adds.
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\snap");
  DoubleClickOnPicture(window);
  EXPECT_FALSE(::IsWindow(window));  // saved: the window is gone
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, "*.JPG");
  EXPECT_TRUE(dvr::script::Asked()[0].flags & OFN_OVERWRITEPROMPT);

  const std::string file = ReadRootFile("c:\\snap.JPG");
  // FF D9 ends a JPEG stream, so what follows the last one must be exactly one trailer.
  const std::size_t end = file.rfind("\xFF\xD9");
  ASSERT_NE(end, std::string::npos);
  ASSERT_EQ(file.size(), end + 2 + kSnapshotTrailerSize);
  EXPECT_EQ(file.substr(end + 2, 2), "XX");
  // The trailer's byte 6 is the key and byte 58 holds the camera number plus 11 times that key: a
  // key of 3 would give 38.
  const int key = file[end + 2 + 6];
  EXPECT_EQ(static_cast<unsigned char>(file[end + 2 + 6 + 52]), 5 + 11 * key);  // camera 4 + 1, spread

  const std::vector<BYTE> picture = DecodeJpeg(file, end + 2, kWidth, kHeight);
  auto luminance = [&](int x, int y) {
    // The mean of the three channels, so their order does not matter.
    const BYTE* p = &picture[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    return (p[0] + p[1] + p[2]) / 3;
  };
  // Near the top left both the white text and its black outline show ...
  int brightest = 0, darkest = 255;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 48; ++x) {
      brightest = std::max(brightest, luminance(x, y));
      darkest = std::min(darkest, luminance(x, y));
    }
  // The limits leave room for JPEG loss, yet the grey of 128 alone could reach neither.
  EXPECT_GT(brightest, 200);
  EXPECT_LT(darkest, 60);
  // ... while the bottom half is the frame's grey.
  for (int y = kHeight / 2 + 4; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_NEAR(luminance(x, y), kGrey, 12) << x << "," << y;
}

TEST_F(SnapshotWindowTest, AWidthOfUnalignedRowsSavesUnskewed) {
  // 10 x 8 (30-byte rows, DIB rows of 32): left half white, right half black,
  // bottom row first as the tiles hand pictures over.
  constexpr int kW = 10, kH = 8;
  pixels.assign(kW * kH * 3, 0);
  // Rows are packed at 30 bytes here, without the DIB padding.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2; ++x)
      for (int c = 0; c < 3; ++c) pixels[(y * kW + x) * 3 + c] = 255;
  frame.width = kW;
  frame.height = kH;
  // No caption, as text would cover much of so small a picture.
  frame.caption[0] = '\0';
  const HWND window = Open();
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\odd.jpg");
  DoubleClickOnPicture(window);
  const std::string file = ReadRootFile("c:\\odd.jpg");
  const std::vector<BYTE> picture = DecodeJpeg(file, file.rfind("\xFF\xD9") + 2, kW, kH);
  // Reading 32-byte rows as 30 would shift the picture by 2 more bytes on each row, about 5 pixels
  // by the last, and the edge columns would lose their colour.
  for (int y = 0; y < kH; ++y) {
    EXPECT_GT(picture[(y * kW + 0) * 3], 200) << y;
    EXPECT_LT(picture[(y * kW + kW - 1) * 3], 55) << y;
  }
}

TEST_F(SnapshotWindowTest, ACancelledChooserWritesNothingAndKeepsTheWindow) {
  const HWND window = Open();
  // Lists the whole drive, so a file written under an unexpected name is noticed too.
  auto files = [] {
    std::vector<fs::path> all;
    for (const auto& entry : fs::recursive_directory_iterator(Host("c:\\"))) all.push_back(entry.path());
    return all;
  };
  const auto before = files();
  dvr::script::CancelNext(Kind::kSaveFile);
  DoubleClickOnPicture(window);
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_EQ(files(), before);
  ::DestroyWindow(window);
}

TEST_F(SnapshotWindowTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  std::ofstream(Host("c:\\old.jpg"), std::ios::binary) << "keep me";
  const HWND window = Open();
  // The answers are used in turn: the existing file is picked, replacing it is declined, and the
  // chooser, open again, is cancelled.
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\old.jpg");
  dvr::script::AnswerMessageBox(IDNO);
  dvr::script::CancelNext(Kind::kSaveFile);
  DoubleClickOnPicture(window);
  EXPECT_EQ(ReadRootFile("c:\\old.jpg"), "keep me");
  EXPECT_TRUE(::IsWindow(window));

  // The same window saves now, since a cancelled save keeps its picture.
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\old.jpg");
  dvr::script::AnswerMessageBox(IDYES);
  DoubleClickOnPicture(window);
  // FF D8 starts a JPEG stream, so the old text has been replaced.
  EXPECT_EQ(ReadRootFile("c:\\old.jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_FALSE(::IsWindow(window));
}

// The window closes after a failed write as well; a file here would mean that the trailer had been
// written on its own.
TEST_F(SnapshotWindowTest, AFailedJpegWriteAppendsNoTrailerAndTheWindowCloses) {
  const HWND window = Open();
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\no such folder\\snap.jpg");
  DoubleClickOnPicture(window);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(fs::exists(Host("c:\\no such folder\\snap.jpg")));
}

}  // namespace
