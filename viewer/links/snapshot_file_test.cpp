// Snapshot files: the JPEG writer (decoded again with libjpeg) and the
// information trailer, byte for byte.
#include "viewer/links/snapshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/ijl/ijl.h"
#include "platform/base/clock.h"
#include "platform/files/host_path.h"
#include "platform/testing/guard_page.h"
#include "viewer/main/test_support.h"

namespace {

namespace fs = std::filesystem;
using lyskor::testing::DecodeJpeg;
using lyskor::testing::Host;
using lyskor::testing::ReadRootFile;
using lyskor::testing::WriteRootFile;

// The reverse of PutInt, from the highest byte down. The cast to unsigned char keeps bytes of 0x80
// and above from spreading their sign over the bits already gathered.
int IntAt(const std::string& bytes, std::size_t at) {
  unsigned v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int>(v);
}

// Decodes a JPEG file to B, G, R rows, top row first.
std::vector<BYTE> Decode(const char* windowsPath, int width, int height) {
  const std::string jpeg = ReadRootFile(windowsPath);
  return DecodeJpeg(jpeg, jpeg.size(), width, height);
}

// Rows have no padding, so in a picture 4 wide the pixel (3, 1) starts at (1 * 4 + 3) * 3 = 21.
// JPEG is lossy, hence a tolerance instead of equality.
void ExpectNear(const std::vector<BYTE>& picture, int width, int x, int y, std::array<int, 3> bgr, int tolerance) {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(picture[at + c], bgr[c], tolerance) << "(" << x << "," << y << ") " << c;
}

// The colours lie far enough apart for the wide tolerance of 40: swapped rows would exchange white
// and black in the first column, and swapped channels would exchange 200 and 20 in the blue
// pixels.
TEST(SnapshotJpeg, APictureDecodesToItsColoursTopRowFirst) {
  // 4 x 2, top row first: white, white, blue, blue / black, black, blue, blue.
  const std::array<BYTE, 3> white{255, 255, 255}, black{0, 0, 0}, blue{200, 40, 20};
  std::vector<BYTE> pixels;
  for (const auto& p : {white, white, blue, blue, black, black, blue, blue}) pixels.insert(pixels.end(), p.begin(), p.end());
  // The caller's pixels end at a guard page: nothing past them is read.
  dvr::testing::GuardedBuffer guarded(pixels.size());
  std::copy(pixels.begin(), pixels.end(), guarded.data());
  ASSERT_EQ(WriteJpegFile(guarded.data(), static_cast<int>(guarded.size()), 4, 2, 0, "c:\\shot.jpg"), 0);
  const std::vector<BYTE> decoded = Decode("c:\\shot.jpg", 4, 2);
  ExpectNear(decoded, 4, 0, 0, {255, 255, 255}, 40);
  ExpectNear(decoded, 4, 0, 1, {0, 0, 0}, 40);
  ExpectNear(decoded, 4, 3, 0, {200, 40, 20}, 40);
  ExpectNear(decoded, 4, 3, 1, {200, 40, 20}, 40);
}

// Cb and Cr of 128 are neutral, so each pixel decodes to grey 200. The three leading zeros are as
// long as one pixel; if they were not skipped, they would be taken for a pixel and shift the rest
// by one. A flat picture loses little in coding, which allows the tight tolerance of 8.
TEST(SnapshotJpeg, ModeOneSkipsItsFirstThreeBytes) {
  // Three leading bytes, then grey Y, Cb, Cr pixels.
  std::string bytes(3, '\0');
  for (int i = 0; i < 4 * 2; ++i) bytes += std::string{char(200), char(128), char(128)};
  ASSERT_EQ(WriteJpegFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()), 4, 2, 1,
                          "c:\\yuv.jpg"),
            0);
  const std::vector<BYTE> decoded = Decode("c:\\yuv.jpg", 4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) ExpectNear(decoded, 4, x, y, {200, 200, 200}, 8);
}

// A 4 x 2 picture takes 24 bytes, or 27 in mode 1. So 23 and 26 are each one byte short, 2 and 0
// do not even cover the three skipped bytes, and the last two cases have enough bytes but a zero
// width or a negative height.
TEST(SnapshotJpeg, SizesThatDoNotHoldThePictureAreRefused) {
  const std::vector<BYTE> pixels(4 * 2 * 3 + 3, 100);
  struct Case {
    int size, width, height, mode;
  } refused[] = {{23, 4, 2, 0}, {2, 1, 1, 1}, {0, 1, 1, 1}, {26, 4, 2, 1}, {24, 0, 2, 0}, {24, 4, -2, 0}};
  for (const Case& c : refused) {
    EXPECT_EQ(WriteJpegFile(pixels.data(), c.size, c.width, c.height, c.mode, "c:\\no.jpg"), 1) << c.size;
    // The sizes are checked before the library is started, so a refusal must not leave a file
    // behind.
    EXPECT_FALSE(fs::exists(Host("c:\\no.jpg"))) << c.size;
  }
  // Here the size fits, so the 1 comes from the write itself, into a folder that does not exist.
  EXPECT_EQ(WriteJpegFile(pixels.data(), 24, 4, 2, 0, "q:\\missing\\folder\\x.jpg"), 1);
}

// A time whose generator run gives key 3 (a drawn 3, or a drawn 0 made 3).
std::time_t TimeWithKeyThree(int* i1, int* i2) {
  // Tries one second after another as the seed. The draws must come in the order
  // AppendSnapshotInfo makes them (first index, second index, key), or the indexes handed back
  // would not match the trailer. Two of the ten possible draws fit, so the search is short.
  for (std::time_t t = 1720000000;; ++t) {
    std::srand(static_cast<unsigned>(t));
    *i1 = std::rand() % 20;
    *i2 = std::rand() % 20;
    const int k = std::rand() % 10;
    if (k == 3 || k == 0) return t;
  }
}

// Fixes the clock, and with it the seed, the key and the saved time, so that the trailer can be
// checked against values worked out beforehand. The data has two end markers, because the sums
// stop at the first and the trailer goes behind the last.
TEST(SnapshotTrailer, GoldenBytesBehindTheLastEndMarker) {
  int i1 = 0, i2 = 0;
  const std::time_t when = TimeWithKeyThree(&i1, &i2);
  // Seconds become microseconds here. With the clock held at this time, AppendSnapshotInfo seeds
  // its generator with the same value the search above found.
  dvr::clock::UseVirtualTime(static_cast<std::int64_t>(when) * 1000000);
  std::tm local{};
  localtime_r(&when, &local);

  // Data with an end marker inside, then the last one and bytes behind it.
  std::string data = "\xFF\xD8";
  // None of these 60 bytes is 0xFF, so the pair appended next is the first end marker, at position
  // 62.
  for (int i = 0; i < 60; ++i) data += static_cast<char>(i * 7 + 1);
  data += "\xFF\xD9";
  const std::size_t firstEnd = data.size() - 2;
  data += "tail\xFF\xD9" "old";
  // Steps back over the three bytes of "old" and the two of the marker.
  const std::size_t lastEnd = data.size() - 5;
  WriteRootFile("c:\\golden.jpg", data);
  ASSERT_EQ(AppendSnapshotInfo("c:\\golden.jpg", 5, "A", "2024,7,1,12,30,0", ""), 1);

  const std::string file = ReadRootFile("c:\\golden.jpg");
  // The trailer is longer than "old" and replaces it, so the file ends exactly where the trailer
  // does.
  ASSERT_EQ(file.size(), lastEnd + 2 + kSnapshotTrailerSize);
  EXPECT_EQ(file.substr(0, lastEnd + 2), data.substr(0, lastEnd + 2));
  const std::string t = file.substr(lastEnd + 2);
  EXPECT_EQ(t.substr(0, 2), "XX");
  EXPECT_EQ(t[2], i1);
  EXPECT_EQ(t[3], i2);
  // The strides are written out again, so that a change to the tables in the writer fails here:
  // readers of existing files depend on them.
  const int strides1[20] = {13, 17, 16, 15, 14, 13, 11, 19, 18, 17, 16, 15, 11, 14, 16, 16, 12, 11, 12, 15};
  const int strides2[20] = {23, 22, 25, 22, 21, 24, 28, 21, 27, 29, 24, 22, 24, 21, 28, 23, 25, 24, 25, 22};
  int sum1 = 0, sum2 = 0;
  for (std::size_t p = 0; p < firstEnd; ++p) {
    const int b = static_cast<unsigned char>(data[p]);
    if (p % strides1[i1] == 0) sum1 = ((sum1 + b) % 256) % 255;
    if (p % strides2[i2] == 0) sum2 = ((sum2 + b) % 256) % 255;
  }
  EXPECT_EQ(static_cast<unsigned char>(t[4]), sum1);
  EXPECT_EQ(static_cast<unsigned char>(t[5]), sum2);

  const std::string r = t.substr(6);
  EXPECT_EQ(IntAt(r, 0), 3);                                  // the key, plain
  EXPECT_EQ(IntAt(r, 4), local.tm_year + 1900 + 3333);        // saved: year, 4 digits
  EXPECT_EQ(IntAt(r, 8), local.tm_mon + 1 + 33);
  // The frame's year is number 6, at 4 + 4 * 6 = 28, and becomes 2024 + 3 * 1111. The other frame
  // numbers take two digits, such as 7 + 33 = 40 for the month.
  EXPECT_EQ(IntAt(r, 28), 5357);                              // frame year 2024
  EXPECT_EQ(IntAt(r, 32), 40);                                // frame month 7
  EXPECT_EQ(IntAt(r, 44), 63);                                // minute 30
  EXPECT_EQ(IntAt(r, 48), 0);                                 // second 0 is not spread
  EXPECT_EQ(IntAt(r, 52), 38);                                // camera 5
  // The mask is 10 - 3 = 7, which turns 0x41 into 0x46.
  EXPECT_EQ(r[56], 'F');                                      // 'A' ^ 7
  EXPECT_EQ(r.substr(57, 9), std::string(9, '\0'));           // zero bytes stay zero
  EXPECT_EQ(r.substr(66, 255), std::string(255, '\0'));
  EXPECT_EQ(r.substr(321, 120), std::string(120, '\0'));      // no Windows facts in a fresh system
}

TEST(SnapshotTrailer, FilesThatGetNoTrailerAndOneWithoutMarker) {
  // 22 bytes follow the marker and the first is 'X'. That is enough to count as a trailer; the
  // rest is not looked at.
  const std::string carrying = std::string("\xFF\xD9") + "XX" + std::string(20, 'z');
  WriteRootFile("c:\\carrying.jpg", carrying);
  AppendSnapshotInfo("c:\\carrying.jpg", 1, "", "2024,1,1,1,1,1", "");
  EXPECT_EQ(ReadRootFile("c:\\carrying.jpg"), carrying);

  WriteRootFile("c:\\empty.jpg", "");
  AppendSnapshotInfo("c:\\empty.jpg", 1, "", "2024,1,1,1,1,1", "");
  EXPECT_EQ(ReadRootFile("c:\\empty.jpg"), "");
  AppendSnapshotInfo("c:\\missing.jpg", 1, "", "2024,1,1,1,1,1", "");
  EXPECT_FALSE(fs::exists(Host("c:\\missing.jpg")));

  WriteRootFile("c:\\bare.jpg", "abcdef");  // no end marker: the trailer goes at length + 2
  AppendSnapshotInfo("c:\\bare.jpg", 1, "", "2024,1,1,1,1,1", "");
  const std::string bare = ReadRootFile("c:\\bare.jpg");
  // Six bytes of data, two of gap, then the trailer.
  ASSERT_EQ(bare.size(), 8u + kSnapshotTrailerSize);
  EXPECT_EQ(bare.substr(0, 8), std::string("abcdef\0\0", 8));
  EXPECT_EQ(bare.substr(8, 2), "XX");

  // Eight bytes behind the marker are not yet a trailer.
  const std::string short8 = std::string("\xFF\xD9") + "XXXXXXXX";
  WriteRootFile("c:\\short.jpg", short8);
  AppendSnapshotInfo("c:\\short.jpg", 1, "", "2024,1,1,1,1,1", "");
  // Eight is not more than eight, so the run of 'X' is overwritten and the file grows to 2 + 450
  // bytes.
  EXPECT_EQ(ReadRootFile("c:\\short.jpg").size(), 2u + kSnapshotTrailerSize);
}

}  // namespace
