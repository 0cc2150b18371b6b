// The round gauge: its point table, the share rules and its pixels.
#include "setup/controls/round_gauge.h"

#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

class RoundGaugeTest : public ::testing::Test {
 protected:
  // The window has no border, so its client area is also 100 by 100 and the expected points can be
  // worked out by hand.
  void SetUp() override { ASSERT_TRUE(gauge.Create(CRect(10, 10, 110, 110), &parent, 300)); }
  void TearDown() override {
    // The window goes while its parent still exists; DeleteTempMap then frees the temporary CWnd
    // objects MFC made for bare handles.
    gauge.DestroyWindow();
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  SkinTestWindow parent;
  CRoundGauge gauge;
};

// Checks both sides of each quarter's border, where PointAt changes formula: 25 is the right
// corner (100, 50) and 26 already steps back to (98, 52). 100 lands on the same point as 0.
TEST_F(RoundGaugeTest, PointTableOfAHundredByHundredClient) {
  struct Row {
    int percent;
    CPoint point;
  };
  // Centre (50, 50), steps of 2 pixels.
  const Row rows[] = {{0, {50, 0}},   {10, {70, 20}},  {25, {100, 50}}, {26, {98, 52}}, {50, {50, 100}},
                      {51, {48, 98}}, {75, {0, 50}},   {76, {2, 48}},   {99, {48, 2}},  {100, {50, 0}}};
  for (const Row& row : rows) EXPECT_EQ(gauge.PointAt(row.percent), row.point) << row.percent;
  EXPECT_TRUE(gauge.GetExStyle() & WS_EX_TRANSPARENT);
}

TEST_F(RoundGaugeTest, AddSegmentChainsAndRefusesSharesOutsideTheWhole) {
  EXPECT_EQ(gauge.AddSegment(30, kRed), 0);
  EXPECT_EQ(gauge.AddSegment(20, kBlue), 1);
  EXPECT_EQ(gauge.AddSegment(51, kGrey), -1) << "past 100";
  EXPECT_EQ(gauge.AddSegment(-5, kGrey), -1) << "a negative share";
  EXPECT_EQ(gauge.AddSegment(101, kGrey), -1);
  ASSERT_EQ(gauge.GetSegmentCount(), 2);
  // These references point into the gauge's vector, so they are read before the next successful
  // add, which may move the storage.
  const CRoundGauge::Segment& a = gauge.GetSegment(0);
  const CRoundGauge::Segment& b = gauge.GetSegment(1);
  EXPECT_EQ(CPoint(a.startX, a.startY), CPoint(50, 0));
  EXPECT_EQ(CPoint(a.endX, a.endY), gauge.PointAt(30));
  EXPECT_EQ(CPoint(b.startX, b.startY), CPoint(a.endX, a.endY));
  EXPECT_EQ(CPoint(b.endX, b.endY), gauge.PointAt(50));
  EXPECT_EQ(gauge.AddSegment(50, kGrey), 2) << "exactly 100 fits";
}

TEST_F(RoundGaugeTest, SetSegmentCarriesTheTotalAndDropsWhatPassesTheWhole) {
  gauge.AddSegment(0, kRed);
  gauge.AddSegment(0, kBlue);
  EXPECT_FALSE(gauge.SetSegment(0, 10));
  EXPECT_FALSE(gauge.SetSegment(3, 10));
  EXPECT_FALSE(gauge.SetSegment(1, -1));
  EXPECT_EQ(gauge.GetSegment(0).share, 0);

  EXPECT_TRUE(gauge.SetSegment(1, 60));
  ASSERT_EQ(gauge.GetSegmentCount(), 2);
  // An empty share keeps its place in the chain: both its points move to the running total of 60,
  // which is (80, 70).
  EXPECT_EQ(CPoint(gauge.GetSegment(1).startX, gauge.GetSegment(1).startY), gauge.PointAt(60));
  EXPECT_EQ(CPoint(gauge.GetSegment(1).endX, gauge.GetSegment(1).endY), gauge.PointAt(60));
  EXPECT_TRUE(gauge.SetSegment(2, 30));
  EXPECT_EQ(CPoint(gauge.GetSegment(1).endX, gauge.GetSegment(1).endY), gauge.PointAt(90));

  // 70 + 30 fills the whole exactly, so both segments survive this step and only the next one
  // overflows.
  EXPECT_TRUE(gauge.SetSegment(1, 70));
  EXPECT_TRUE(gauge.SetSegment(2, 40));
  EXPECT_EQ(gauge.GetSegmentCount(), 1) << "70 + 40 passes 100: segment 2 goes";
  EXPECT_EQ(gauge.GetSegment(0).share, 70);
}

TEST_F(RoundGaugeTest, PaintsTwoSegmentsAndTheRest) {
  gauge.SetColor(kGrey);
  gauge.AddSegment(0, kRed);
  gauge.AddSegment(0, kBlue);
  gauge.Invalidate();
  SkinTestWindow::Pump();
  // One sample in each quarter, about 28 pixels from the centre and so inside the radius of 50.
  for (POINT p : {POINT{70, 30}, POINT{70, 70}, POINT{30, 70}, POINT{30, 30}})
    EXPECT_EQ(SkinTestWindow::PixelAt(gauge, p.x, p.y), kGrey) << "two empty segments: all rest";

  gauge.SetSegment(1, 25);  // top right quarter
  gauge.SetSegment(2, 50);  // bottom half
  SkinTestWindow::Pump();
  // Red ends at 25 and blue runs on to 75, which leaves the top left quarter to the rest colour.
  EXPECT_EQ(SkinTestWindow::PixelAt(gauge, 70, 30), kRed);
  EXPECT_EQ(SkinTestWindow::PixelAt(gauge, 70, 70), kBlue);
  EXPECT_EQ(SkinTestWindow::PixelAt(gauge, 30, 70), kBlue);
  EXPECT_EQ(SkinTestWindow::PixelAt(gauge, 30, 30), kGrey);
  // (2, 2) is about 68 pixels from the centre, beyond the circle's radius.
  EXPECT_EQ(SkinTestWindow::PixelAt(gauge, 2, 2), kBackdrop)
      << "the corners outside the pie are not painted";
}

}  // namespace
}  // namespace corvane::controls::testing
