// The free-standing skinned scroll bar: size limits, range, thumb
// geometry, the reports to its parent and the repeat while an arrow is
// held.
#include "platform/base/clock.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/edits_test_support.h"

namespace {

using namespace corvane::edits_testing;

constexpr int kBarId = 4101;

// Clicks are injected as input at screen positions and reach the bar through Pump. The tests then
// compare the bar's own position and thumb with the reports collected in parent.scrolls.
class SkinScrollBarTest : public EditsTest {
 protected:
  // A bar `length` long with the four images of a made-up picture.
  BOOL Make(CSkinHScrollBar& bar, int length, DWORD extra = 0) {
    // The bar is 15 pixels across in both directions; length applies to the side along the bar, so
    // tests can use the same numbers for both.
    const bool vertical = (extra & SBS_VERT) != 0;
    const CRect rect = vertical ? CRect(10, 10, 25, 10 + length) : CRect(10, 10, 10 + length, 25);
    return bar.Create(WS_CHILD | WS_VISIBLE | extra, rect, &parent, kBarId, picture.Handle(), &pieces[0],
                      &pieces[1], &pieces[2], &pieces[3]);
  }
  void SetUp() override {
    // In the order of the pieces: first arrow red, second arrow green, thumb blue, track yellow. A
    // single pixel then tells which image was drawn.
    const COLORREF colors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int i = 0; i < 4; ++i) {
      pieces[i] = CRect(i * 10, 0, i * 10 + 10, 10);
      picture.Fill(pieces[i], colors[i]);
    }
  }
  void PressAt(CSkinHScrollBar& bar, int x, int y) {
    POINT p{x, y};
    bar.ClientToScreen(&p);
    dvr::inject::ButtonDown(p.x, p.y);
    Pump();
  }
  void ReleaseAt(CSkinHScrollBar& bar, int x, int y) {
    POINT p{x, y};
    bar.ClientToScreen(&p);
    dvr::inject::ButtonUp(p.x, p.y);
    Pump();
  }

  CTestPicture picture{40, 10};
  CRect pieces[4];
};

TEST_F(SkinScrollBarTest, ABarNeedsSeventyFivePixelsAlongItsDirection) {
  // The limit is two arrows and a thumb of 25 pixels each. At 74 Create must fail and leave no
  // window behind.
  for (DWORD orientation : {DWORD{0}, static_cast<DWORD>(SBS_VERT)}) {
    CSkinHScrollBar shorter, enough;
    EXPECT_FALSE(Make(shorter, 74, orientation));
    EXPECT_EQ(shorter.GetSafeHwnd(), HWND());
    EXPECT_TRUE(Make(enough, 75, orientation));
    EXPECT_EQ(enough.IsVertical(), orientation != 0);
  }
}

TEST_F(SkinScrollBarTest, ThumbFollowsThePosition) {
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175));  // a 100-pixel track
  const struct {
    int min, max, pos, thumb;
  } cases[] = {
      {0, 100, 0, 25},   {0, 100, 50, 75},  {0, 100, 100, 125}, {0, 100, 33, 58},
      {100, 0, 100, 125}, {0, 200, 101, 76}, {0, 100, 250, 125}, {0, 0, 0, 25},
  };
  // The thumb is at 25 plus the share of the 100-pixel track. Position 101 of 200 is 50.5, rounded
  // up to 51, hence 76; position 250 is first cut to 100, hence 125; an empty range leaves the
  // thumb at 25.
  for (const auto& c : cases) {
    bar.SetRange(c.min, c.max);
    bar.SetPos(c.pos);
    EXPECT_EQ(bar.GetThumb(), c.thumb) << c.min << ".." << c.max << " at " << c.pos;
  }
  bar.SetRange(100, 0);
  EXPECT_EQ(bar.GetRange(), 100) << "a reversed range is the same range";
}

TEST_F(SkinScrollBarTest, ArrowsStepAndReportEvenAtTheEnds) {
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175));
  PressAt(bar, 5, 5);
  ReleaseAt(bar, 5, 5);
  EXPECT_EQ(bar.GetPos(), 0);
  // The press adds no report: the step and the end of scrolling both come with the release. The
  // step is reported even though the position cannot go below 0.
  ASSERT_EQ(parent.scrolls.size(), 2u);
  EXPECT_EQ(parent.scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(parent.scrolls[0].code, SB_LINELEFT);
  EXPECT_EQ(parent.scrolls[0].from, bar.GetSafeHwnd());
  EXPECT_EQ(parent.scrolls[1].code, SB_ENDSCROLL);
  parent.scrolls.clear();
  bar.SetPos(100);
  // The second arrow covers x = 150 to 174.
  PressAt(bar, 170, 5);
  ReleaseAt(bar, 170, 5);
  EXPECT_EQ(bar.GetPos(), 100);
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), 1);
  bar.SetPos(40);
  PressAt(bar, 5, 5);
  ReleaseAt(bar, 5, 5);
  EXPECT_EQ(bar.GetPos(), 39);
  EXPECT_EQ(parent.scrolls.back().pos, 39);
}

TEST_F(SkinScrollBarTest, TrackClicksAndDragsPlaceTheThumbAndThePosition) {
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175, SBS_VERT));
  // Half the thumb is 25 / 2 = 12 in whole numbers, so its edge goes to 100 - 12 = 88, which is 63
  // pixels into the track.
  PressAt(bar, 5, 100);  // thumb centred on the point: 88, position 63
  EXPECT_EQ(bar.GetThumb(), 88);
  EXPECT_EQ(bar.GetPos(), 63);
  ASSERT_FALSE(parent.scrolls.empty());
  EXPECT_EQ(parent.scrolls.back().message, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(parent.scrolls.back().code, SB_THUMBTRACK);
  EXPECT_EQ(parent.scrolls.back().pos, 63);
  ReleaseAt(bar, 5, 100);

  // The thumb now covers 88 to 112, so 95 grabs it. At 160 its edge would be 148, which is limited
  // to 125, the end of the track.
  POINT from{5, 95}, to{5, 160};
  bar.ClientToScreen(&from);
  bar.ClientToScreen(&to);
  dvr::inject::Drag(from, to);
  Pump();
  EXPECT_EQ(bar.GetPos(), 100) << "dragged past the end";
  EXPECT_EQ(bar.GetThumb(), 125);
  EXPECT_EQ(parent.scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(SkinScrollBarTest, NoRangeOrNoTrackKeepsTheThumbAtTheStartAndThePositionAtZero) {
  {
    CSkinHScrollBar noRange;
    ASSERT_TRUE(Make(noRange, 175));
    noRange.SetRange(5, 5);
    PressAt(noRange, 100, 5);
    ReleaseAt(noRange, 100, 5);
    EXPECT_EQ(noRange.GetPos(), 0);
    EXPECT_EQ(noRange.GetThumb(), 25);
    EXPECT_EQ(noRange.GetThumbRect(), CRect(-1, -1, -1, -1)) << "no thumb is drawn";
  }
  CSkinHScrollBar noTrack;
  ASSERT_TRUE(Make(noTrack, 75));
  noTrack.SetPos(50);
  EXPECT_EQ(noTrack.GetThumb(), 25);
  PressAt(noTrack, 37, 5);  // on the thumb
  // 60 lies over the second arrow, but the grabbed thumb keeps following the pointer. With no
  // track to travel it stays at 25 and the drag sets the position to 0, yet the drag is still
  // reported.
  POINT p{60, 5};
  noTrack.ClientToScreen(&p);
  dvr::inject::MoveTo(p.x, p.y);
  Pump();
  EXPECT_EQ(noTrack.GetPos(), 0);
  EXPECT_EQ(noTrack.GetThumb(), 25);
  EXPECT_EQ(parent.scrolls.back().code, SB_THUMBTRACK);
  ReleaseAt(noTrack, 60, 5);
}

TEST_F(SkinScrollBarTest, HoldingAnArrowForASecondRepeatsEveryTenthAfterTheFirstWaitAndStepsOnRelease) {
  dvr::testing::VirtualClock clock;
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175));
  PressAt(bar, 170, 5);
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), 0) << "the press alone does not step";
  // Small steps with a Pump after each let the timers fire one by one. The wait ends at 150 ms and
  // merely starts the 100 ms repeat, so the first step comes at 250 ms.
  for (int ms = 0; ms < 1000; ms += 10) {
    dvr::clock::Advance(10);
    Pump();
  }
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), 8) << "at 250, 350 ... 950 ms";
  ReleaseAt(bar, 170, 5);
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), 9) << "and one more on release";
  EXPECT_EQ(bar.GetPos(), 9);
  const int before = parent.ScrollCount(SB_LINERIGHT);
  dvr::clock::Advance(500);
  Pump();
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), before) << "released: no more steps";
}

TEST_F(SkinScrollBarTest, ReleasingAwayFromTheArrowGivesNoStep) {
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175));
  bar.SetPos(40);
  PressAt(bar, 170, 5);
  POINT away{100, 5};
  bar.ClientToScreen(&away);
  // The pointer leaves the arrow before the release. Where the button comes up decides about the
  // step, but the end of scrolling is reported in any case.
  dvr::inject::MoveTo(away.x, away.y);
  Pump();
  ReleaseAt(bar, 100, 5);
  EXPECT_EQ(parent.ScrollCount(SB_LINERIGHT), 0);
  EXPECT_EQ(bar.GetPos(), 40);
  EXPECT_EQ(parent.ScrollCount(SB_ENDSCROLL), 1);
}

TEST_F(SkinScrollBarTest, DrawsItsImagesWithFramedArrows) {
  CSkinHScrollBar bar;
  ASSERT_TRUE(Make(bar, 175));
  bar.SetPos(50);
  const COLORREF frame = 0x76554C;
  // The frame is drawn over the arrow image, so the corner has its colour, while the other points
  // lie inside the pieces: position 50 puts the thumb at 75 to 99, with track from 25 and again
  // from 100.
  EXPECT_EQ(PixelAt(bar, 0, 0), frame);
  EXPECT_EQ(PixelAt(bar, 12, 7), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(bar, 162, 7), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(bar, 87, 7), RGB(0, 0, 255)) << "thumb from 75";
  EXPECT_EQ(PixelAt(bar, 40, 7), RGB(255, 255, 0)) << "track before the thumb";
  EXPECT_EQ(PixelAt(bar, 120, 7), RGB(255, 255, 0)) << "track after the thumb";
}

}  // namespace
