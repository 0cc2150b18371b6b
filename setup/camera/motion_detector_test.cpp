// The motion test: cell values, the area mask, detection rules and the
// window grid the preview snaps to.
#include "setup/camera/motion_detector.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/message_box.h"

namespace corvane::camera::testing {
namespace {

constexpr int kWidth = 352;
constexpr int kHeight = 240;
constexpr int kAcross = kWidth / 4;
constexpr int kDown = kHeight / 4;
const RECT kWindow{0, 0, kWidth, kHeight};

// A three-byte picture whose 4 x 4 cells (as stored, bottom-up) are
// uniformly the grey `grey(col, row)`.
std::vector<BYTE> Picture(const std::function<int(int, int)>& grey, int width = kWidth, int height = kHeight) {
  std::vector<BYTE> p(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const BYTE g = static_cast<BYTE>(grey(x / 4, y / 4));
      BYTE* px = &p[(static_cast<size_t>(y) * width + x) * 3];
      px[0] = px[1] = px[2] = g;
    }
  }
  return p;
}

std::vector<BYTE> Flat(int grey) {
  return Picture([grey](int, int) { return grey; });
}

class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    cam_.MD_Base[0] = kWidth;
    cam_.MD_Base[1] = kHeight;
    cam_.MD_Compare = 1;  // whole picture
    cam_.MD_Value = 10;
    cam_.MD_Percent = 0;
  }
  void Configure(int format = 0) { detector_.Configure(0, format, kWidth, kHeight, &kWindow); }
  int Detect(const std::vector<BYTE>& p, std::vector<RECT>* cells = nullptr) {
    return detector_.Detect(0, p.data(), p.size(), cells);
  }
  CAMERAREC cam_{};
  CMotionDetector detector_{TRUE, &cam_, &kWindow};
};

TEST_F(Motion, TheFirstPictureOnlyPrimesAndAnUnchangedConfigurationKeepsIt) {
  Configure();
  EXPECT_EQ(Detect(Flat(200)), 0);  // primes, however different from nothing
  EXPECT_EQ(Detect(Flat(20)), 1);
  Configure();  // same size, format, mode: the previous picture stays
  EXPECT_EQ(Detect(Flat(200)), 1);
  detector_.Configure(0, 1, kWidth, kHeight, nullptr);  // another format primes again
  std::vector<BYTE> two(static_cast<size_t>(kWidth) * kHeight * 2, 20);
  EXPECT_EQ(detector_.Detect(0, two.data(), two.size(), nullptr), 0);
  std::fill(two.begin(), two.end(), 200);
  EXPECT_EQ(detector_.Detect(0, two.data(), two.size(), nullptr), 1);
}

TEST_F(Motion, CountAndThresholdRules) {
  struct Case {
    int percent;
    int value;
    int changedCells;
    int change;
    int motion;
  };
  const Case cases[] = {
      {3, 10, 6, 40, 0},   // 2 x MD_Percent cells is not motion
      {3, 10, 7, 40, 1},   // one more is
      {0, 10, 1, 10, 0},   // a change equal to MD_Value is not counted
      {0, 10, 1, 11, 1},
      {0, 100, 1, 150, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percent << " " << c.value << " " << c.changedCells << " " << c.change);
    cam_.MD_Percent = c.percent;
    cam_.MD_Value = c.value;
    CMotionDetector d(TRUE, &cam_, &kWindow);
    d.Configure(0, 0, kWidth, kHeight, nullptr);
    const auto before = Flat(50);
    // Changed cells three apart on row 10, so no neighbour rule applies.
    const auto after = Picture([&](int col, int row) {
      return row == 10 && col % 3 == 0 && col / 3 < c.changedCells ? 50 + c.change : 50;
    });
    EXPECT_EQ(d.Detect(0, before.data(), before.size(), nullptr), 0);
    std::vector<RECT> cells;
    EXPECT_EQ(d.Detect(0, after.data(), after.size(), &cells), c.motion);
    EXPECT_EQ(static_cast<int>(cells.size()), c.change > c.value ? c.changedCells : 0);
  }
}

TEST_F(Motion, ASmallChangeBesideABigOneIsItsEdge) {
  cam_.MD_Value = 4;
  struct Case {
    const char* what;
    int smallCol, smallRow, bigCol, bigRow;
    size_t reported;
  };
  const Case cases[] = {
      {"beside, in a row", 20, 5, 21, 5, 1},
      {"at a row's end, before the next row's first cell", kAcross - 1, 5, 0, 6, 1},
      {"apart", 20, 5, 40, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMotionDetector d(TRUE, &cam_, &kWindow);
    d.Configure(0, 0, kWidth, kHeight, nullptr);
    const auto before = Flat(100);
    const auto after = Picture([&](int col, int row) {
      if (col == c.smallCol && row == c.smallRow) return 105;
      if (col == c.bigCol && row == c.bigRow) return 120;
      return 100;
    });
    d.Detect(0, before.data(), before.size(), nullptr);
    std::vector<RECT> cells;
    d.Detect(0, after.data(), after.size(), &cells);
    EXPECT_EQ(cells.size(), c.reported);
  }
}

TEST_F(Motion, TheAreaDecidesWhichCellsAreTested) {
  const auto before = Flat(100);
  const auto corner = Picture([](int col, int row) { return col == kAcross - 1 && row == 0 ? 200 : 100; });
  Configure();  // whole picture
  Detect(before);
  EXPECT_EQ(Detect(corner), 1);

  cam_.MD_Compare = 0;
  cam_.MD_Count = 1;
  cam_.MD_POS[0] = {0, 0, 176, 120};  // top-left quarter: stored rows 30-59
  CMotionDetector quarter(TRUE, &cam_, &kWindow);
  quarter.Configure(0, 0, kWidth, kHeight, nullptr);
  quarter.Detect(0, before.data(), before.size(), nullptr);
  EXPECT_EQ(quarter.Detect(0, corner.data(), corner.size(), nullptr), 0);
  const auto inside = Picture([](int col, int row) { return col == 3 && row == 50 ? 200 : 100; });
  EXPECT_EQ(quarter.Detect(0, inside.data(), inside.size(), nullptr), 1);
}

TEST_F(Motion, TheMaskFollowsTheRowOrderOfTheFormat) {
  cam_.MD_Compare = 0;
  cam_.MD_Count = 1;
  cam_.MD_POS[0] = {0, 0, 176, 120};
  struct Case {
    int format;
    int firstRow;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 30}}) {
    SCOPED_TRACE(c.format);
    CMotionDetector d(TRUE, &cam_, &kWindow);
    d.Configure(0, c.format, kWidth, kHeight, nullptr);
    int marked = 0;
    for (int row = 0; row < kDown; ++row) {
      for (int col = 0; col < kAcross; ++col) {
        const bool expected = col < 45 && row >= c.firstRow && row < c.firstRow + 30;
        EXPECT_EQ(d.IsMasked(col, row), expected) << col << "," << row;
        marked += d.IsMasked(col, row);
      }
    }
    EXPECT_EQ(marked, 45 * 30);
  }
  // Grid mode 1: 16-pixel cells, a bit mask, and no detection.
  CMotionDetector coarse(TRUE, &cam_, &kWindow);
  coarse.Configure(1, 0, kWidth, kHeight, nullptr);
  EXPECT_EQ(coarse.GetCellSize(), 16);
  EXPECT_TRUE(coarse.IsMasked(0, 0));
  EXPECT_TRUE(coarse.IsMasked(10, 7));   // trunc(176/16 + 1.0) = 12 columns, rows 0.7.. to 8.2
  EXPECT_FALSE(coarse.IsMasked(12, 0));
  EXPECT_FALSE(coarse.IsMasked(0, 8));
  const auto p = Flat(1);
  EXPECT_EQ(coarse.Detect(0, p.data(), p.size(), nullptr), 0);
}

TEST_F(Motion, ChangedCellsOutsideTheWindowRangeAreNotReported) {
  struct Case {
    RECT window;
    size_t reported;
  };
  const Case cases[] = {
      {{0, 0, kWidth, kHeight}, 2},
      {{0, 0, 2 * 880, kHeight}, 1},         // the last column lies beyond 1000
      {{-100, 0, kWidth - 100, kHeight}, 1},  // the first column begins below 0
  };
  for (const Case& c : cases) {
    CMotionDetector d(TRUE, &cam_, &c.window);
    d.Configure(0, 0, kWidth, kHeight, nullptr);
    const auto before = Flat(100);
    const auto after = Picture([](int col, int row) { return (col == 0 || col == kAcross - 1) && row == 9 ? 200 : 100; });
    d.Detect(0, before.data(), before.size(), nullptr);
    std::vector<RECT> cells;
    d.Detect(0, after.data(), after.size(), &cells);
    EXPECT_EQ(cells.size(), c.reported);
  }
  // The reported cell is the window cell of its picture row: stored row 9
  // of a bottom-up picture is window row kDown - 1 - 9.
  CMotionDetector d(TRUE, &cam_, &kWindow);
  d.Configure(0, 0, kWidth, kHeight, nullptr);
  d.Detect(0, Flat(100).data(), Flat(100).size(), nullptr);
  std::vector<RECT> cells;
  const auto one = Picture([](int col, int row) { return col == 2 && row == 9 ? 200 : 100; });
  d.Detect(0, one.data(), one.size(), &cells);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].left, 8);
  EXPECT_EQ(cells[0].top, (kDown - 1 - 9) * 4);
  EXPECT_EQ(cells[0].right, 12);
}

TEST_F(Motion, PicturesItCannotReadAreRefused) {
  Configure();
  const auto p = Flat(100);
  EXPECT_EQ(detector_.Detect(0, p.data(), p.size() - 1, nullptr), 0);
  EXPECT_EQ(Detect(Flat(200)), 0);  // the short one primed nothing
  CMotionDetector unset(TRUE, nullptr, &kWindow);
  unset.Configure(0, 0, kWidth, kHeight, nullptr);
  EXPECT_EQ(unset.GetCellsAcross(), 0);
  EXPECT_EQ(unset.Detect(0, p.data(), p.size(), nullptr), 0);
}

TEST_F(Motion, ASizeOfZeroIsToldOnlyOnTheDetectorsThread) {
  Configure();
  dvr::script::AnswerMessageBox(IDOK);
  detector_.Configure(0, 0, 0, kHeight, nullptr);
  auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Divide 0 Violation !");
  std::thread other([&] { detector_.Configure(0, 0, kWidth, 0, nullptr); });
  other.join();
  EXPECT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(detector_.GetCellsAcross(), kAcross);  // unchanged
}

TEST_F(Motion, CellValuesAreTheMeanOfEachPixelsGrey) {
  // Any pixel data, any width: a cell changes when its mean of per-pixel
  // (B+G+R)/3 values changes, and only then. Two pictures whose cells have
  // equal means but different pixels (a grey moved within the cell, or a
  // remainder of the division that truncates away) show no motion.
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{352, 240}, Case{100, 12}, Case{36, 8}}) {
    SCOPED_TRACE(c.width);
    CMotionDetector d(TRUE, &cam_, nullptr);
    d.Configure(0, 0, c.width, c.height, nullptr);
    std::vector<BYTE> a(static_cast<size_t>(c.width) * c.height * 3);
    unsigned seed = 99;
    for (BYTE& b : a) b = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 16);
    // Same per-pixel greys: swap the colours inside each pixel.
    std::vector<BYTE> b = a;
    for (size_t i = 0; i + 2 < b.size(); i += 3) std::swap(b[i], b[i + 2]);
    // +1 on one colour where the pixel sum is 0 mod 3 keeps (B+G+R)/3.
    std::vector<BYTE> e = a;
    for (size_t i = 0; i + 2 < e.size(); i += 3) {
      if ((e[i] + e[i + 1] + e[i + 2]) % 3 == 0 && e[i] < 255) ++e[i];
    }
    ASSERT_EQ(d.Detect(0, a.data(), a.size(), nullptr), 0);
    EXPECT_EQ(d.Detect(0, b.data(), b.size(), nullptr), 0);
    EXPECT_EQ(d.Detect(0, e.data(), e.size(), nullptr), 0);
    // One pixel of the last cell of the last stored row made brighter by
    // enough to move its cell's mean past MD_Value.
    std::vector<BYTE> f = e;
    const size_t last = (static_cast<size_t>(c.height - 1) * c.width + (c.width / 4) * 4 - 1) * 3;
    f[last] = f[last + 1] = f[last + 2] = f[last] < 128 ? 255 : 0;
    cam_.MD_Value = 0;
    std::vector<RECT> cells;
    const int movedBy = std::abs(int{f[last]} - (e[last] + e[last + 1] + e[last + 2]) / 3) / 16;
    EXPECT_EQ(d.Detect(0, f.data(), f.size(), &cells), movedBy > 0 ? 1 : 0);
    cam_.MD_Value = 10;
  }
}

TEST(AreaGrid, CellsSnapAndTheGridHasALimit) {
  CAreaGrid grid;
  ASSERT_TRUE(grid.Build(kWindow, kWidth, kHeight, kAcross, kDown));
  POINT p{-1, -1};
  EXPECT_EQ(grid.HitTest(10, 10, &p, TRUE), 1);
  EXPECT_EQ(p.x, 8);
  EXPECT_EQ(p.y, 8);
  EXPECT_EQ(grid.HitTest(10, 10, &p, FALSE), 1);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 12);
  p = {-1, -1};
  EXPECT_EQ(grid.HitTest(500, 10, &p, TRUE), 1);  // outside every cell
  EXPECT_EQ(p.x, -1);
  RECT r;
  ASSERT_TRUE(grid.CellRect(kAcross, kDown, &r));  // beyond the table: the first cell
  EXPECT_EQ(r.right, 4);

  // The last column and row end at the window's edge.
  CAreaGrid uneven;
  ASSERT_TRUE(uneven.Build(RECT{10, 10, 110, 50}, 30, 30, 3, 3));
  ASSERT_TRUE(uneven.CellRect(2, 2, &r));
  EXPECT_EQ(r.left, 76);
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.bottom, 50);

  CAreaGrid big;
  EXPECT_FALSE(big.Build(kWindow, 4 * 8191, 32, 8191, 8));  // 65,528 cells
  EXPECT_EQ(big.GetCellCount(), 0);
  p = {-1, -1};
  EXPECT_EQ(big.HitTest(1, 1, &p, TRUE), 0);
  EXPECT_EQ(p.x, -1);
  EXPECT_FALSE(big.CellRect(0, 0, &r));
  EXPECT_TRUE(big.Build(kWindow, 65527, 1, 65527, 1));

  // A detector whose grid was refused leaves the snapped point alone.
  CAMERAREC cam{};
  cam.MD_Base[0] = 1024;
  cam.MD_Base[1] = 1024;
  CMotionDetector d(TRUE, &cam, &kWindow);
  d.Configure(0, 0, 1024, 1024, nullptr);  // 256 x 256 cells
  p = {-1, -1};
  d.SnapPoint(1, 1, &p, TRUE);
  EXPECT_EQ(p.x, -1);
}

}  // namespace
}  // namespace corvane::camera::testing
