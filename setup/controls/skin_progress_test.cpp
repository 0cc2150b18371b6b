// The skinned progress bar: its pixels for ranges, gradients, directions
// and texts, snake mode, and the safety of the text format.
#include "setup/controls/skin_progress.h"

#include "setup/controls/progress_text_format.h"
#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

using corvane::controls::FormatProgressValue;

constexpr COLORREF kBack = RGB(230, 230, 230);
constexpr COLORREF kBar = RGB(0, 0, 200);

// Tests make a bar inside parent, set its state, let Show paint it and read the pixels back, so
// what is checked is the drawn result and not just the stored values.
class SkinProgressTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Messages still waiting are handled first, since handling them can create temporary CWnd
    // wrappers; DeleteTempMap then frees those together with the older ones.
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  // A bar of 200 x 20 at (10, 10) with plain colours, range 0..100.
  void Make(CSkinProgress& bar, DWORD style = 0, CRect rect = CRect(10, 10, 210, 30)) {
    // A failed ASSERT_TRUE returns from Make alone; the calling test carries on with a bar that
    // has no window.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, rect, &parent, 400));
    bar.SendMessage(PBM_SETBKCOLOR, 0, kBack);
    // A wParam of 0 means no second colour, so the bar is solid. Tests that want a gradient or
    // another range must set it after Make, which would overwrite it.
    bar.SendMessage(PBM_SETBARCOLOR, 0, kBar);
    bar.SetRange32(0, 100);
  }
  static void Show(CWnd& bar) {
    // Painting waits for a message, so pixels read before the Pump could still show the old state.
    bar.Invalidate();
    SkinTestWindow::Pump();
  }
  // The colours of one row (or column) of the bar.
  static std::vector<COLORREF> Line(HWND bar, bool vertical, int across, int length) {
    // For a horizontal bar across is the row y and i runs along x; for a vertical one across is
    // the column x and i runs down from the top.
    std::vector<COLORREF> line;
    for (int i = 0; i < length; ++i)
      line.push_back(vertical ? SkinTestWindow::PixelAt(bar, across, i) : SkinTestWindow::PixelAt(bar, i, across));
    return line;
  }
  static std::vector<COLORREF> Runs(std::initializer_list<std::pair<int, COLORREF>> runs) {
    std::vector<COLORREF> line;
    // Expands run lengths into single pixels: {{60, red}, {140, kBack}} gives 200 entries, so the
    // counts must add up to the length read by Line.
    for (const auto& [count, color] : runs) line.insert(line.end(), static_cast<size_t>(count), color);
    return line;
  }

  SkinTestWindow parent{320, 240};
};

TEST_F(SkinProgressTest, PositionsTheBarCannotShowLeaveTheBackgroundOnly) {
  struct Case {
    const char* what;
    int lower, upper, pos;
  } cases[] = {
      {"upper equal to lower", 50, 50, 50},
      {"a range from high to low", 100, 0, 50},
  };
  for (const Case& c : cases) {
    CSkinProgress bar;
    // Percent text is switched on as well, so that row 10, halfway down the bar, would also reveal
    // text drawn for a range that has no usable share: upper minus lower is 0 in one case and -100
    // in the other.
    Make(bar, CSkinProgress::kShowPercent);
    bar.SetRange32(c.lower, c.upper);
    bar.SetPos(c.pos);
    Show(bar);
    EXPECT_EQ(Line(bar, false, 10, 200), Runs({{200, kBack}})) << c.what;
    bar.DestroyWindow();
  }
}

TEST_F(SkinProgressTest, SetBarColorAnswersTheDefaultColourAndEqualColoursGiveOneSolidBar) {
  CSkinProgress bar;
  Make(bar);
  // The answer is CLR_DEFAULT although Make has already set kBar, so callers cannot use this
  // message to save and restore the earlier colour.
  EXPECT_EQ(static_cast<COLORREF>(bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(200, 0, 0))), 0xFF000000u);
  EXPECT_EQ(static_cast<COLORREF>(bar.SendMessage(PBM_SETBKCOLOR, 0, kBack)), 0xFF000000u);
  ASSERT_EQ(bar.m_Colors, (std::vector<COLORREF>{RGB(200, 0, 0), RGB(200, 0, 0)}));
  bar.SetPos(30);
  Show(bar);
  // Position 30 of 100 on 200 pixels gives a bar of 60.
  EXPECT_EQ(Line(bar, false, 5, 200), Runs({{60, RGB(200, 0, 0)}, {140, kBack}}));
}

TEST_F(SkinProgressTest, GradientSpansTheLengthOrIsSqueezedIntoTheBar) {
  // Black to blue 200: one step per pixel over the 200 pixels.
  for (bool squeezed : {false, true}) {
    CSkinProgress bar;
    Make(bar, squeezed ? CSkinProgress::kSqueezeGradient : 0);
    // lParam holds the colour at the start and wParam the one at the end, so blue rises from 0 to
    // 200.
    bar.SendMessage(PBM_SETBARCOLOR, RGB(0, 0, 200), RGB(0, 0, 0));
    bar.SetPos(50);
    Show(bar);
    const std::vector<COLORREF> line = Line(bar, false, 5, 200);
    // Position 50 fills 100 pixels. Spread over the full length, blue grows by 1 per pixel and
    // reaches 99 at x = 99; squeezed, the whole gradient has to fit into the bar, so it grows by 2
    // and reaches 198.
    for (int x = 0; x < 100; ++x) ASSERT_EQ(line[static_cast<size_t>(x)], RGB(0, 0, squeezed ? 2 * x : x)) << x;
    for (int x = 100; x < 200; ++x) ASSERT_EQ(line[static_cast<size_t>(x)], kBack) << x;
    bar.DestroyWindow();
  }
}

TEST_F(SkinProgressTest, BarGrowsFromTheSideItsStyleNames) {
  struct Case {
    const char* what;
    DWORD style;
    bool vertical;
    std::vector<COLORREF> expected;  // along x, or along y from the top
  } cases[] = {
      {"from the left", 0, false, Runs({{50, kBar}, {150, kBack}})},
      {"from the right", CSkinProgress::kReversed, false, Runs({{150, kBack}, {50, kBar}})},
      {"from the bottom", PBS_VERTICAL, true, Runs({{150, kBack}, {50, kBar}})},
      {"from the top", PBS_VERTICAL | CSkinProgress::kReversed, true, Runs({{50, kBar}, {150, kBack}})},
  };
  for (const Case& c : cases) {
    CSkinProgress bar;
    // Both shapes are 200 pixels long, so position 25 fills 50 pixels in either direction. A
    // vertical bar growing from the bottom therefore fills the last 50 entries, as Line reads from
    // the top.
    Make(bar, c.style, c.vertical ? CRect(10, 10, 30, 210) : CRect(10, 10, 210, 30));
    bar.SetPos(25);
    Show(bar);
    EXPECT_EQ(Line(bar, c.vertical, 5, 200), c.expected) << c.what;
    bar.DestroyWindow();
  }
}

TEST_F(SkinProgressTest, TextTakesTheBarColourOverTheBarAndTheOtherBeyondIt) {
  // These differ from kBar and kBack, so an exact match identifies a text pixel.
  constexpr COLORREF kOverBar = RGB(255, 255, 0), kOverBack = RGB(0, 0, 0);
  struct Case {
    const char* what;
    DWORD style;
    int upper, pos;
  } cases[] = {{"percentage", CSkinProgress::kShowPercent, 100, 50},
               {"position", CSkinProgress::kShowPosition, 2000, 1000}};
  for (const Case& c : cases) {
    CSkinProgress bar;
    Make(bar, c.style);
    bar.m_crBarText = kOverBar;
    bar.m_crBackgroundText = kOverBack;
    // Both cases stand at half the range, which puts the edge of the bar at x = 100, in the middle
    // of the text.
    bar.SetRange32(0, c.upper);
    bar.SetPos(c.pos);
    Show(bar);
    int onBar = 0, onBack = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 200; ++x) {
        const COLORREF p = SkinTestWindow::PixelAt(bar, x, y);
        // Each check is an implication: a pixel in the background text colour must lie at x >=
        // 100, and one in the bar text colour at x < 100.
        EXPECT_TRUE(p != kOverBack || x >= 100) << c.what << " background text colour over the bar at " << x;
        EXPECT_TRUE(p != kOverBar || x < 100) << c.what << " bar text colour over the background at " << x;
        onBar += p == kOverBar;
        onBack += p == kOverBack;
      }
    }
    // Without these counts the checks above would also pass if no text were drawn at all.
    EXPECT_GT(onBar, 0) << c.what;
    EXPECT_GT(onBack, 0) << c.what;
    bar.DestroyWindow();
  }
}

TEST_F(SkinProgressTest, TextFollowingTheBarShowsOnlyWhenItFits) {
  constexpr COLORREF kOverBar = RGB(255, 255, 0);
  CSkinProgress bar;
  Make(bar, CSkinProgress::kShowPercent | CSkinProgress::kFollowBar);
  bar.m_crBarText = kOverBar;
  auto textPixels = [&] {
    int count = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 200; ++x) count += SkinTestWindow::PixelAt(bar, x, y) == kOverBar;
    return count;
  };
  bar.SetPos(2);  // a bar of 4 pixels: "2%" does not fit
  Show(bar);
  EXPECT_EQ(textPixels(), 0);
  // Now the bar is 120 pixels long, which leaves room for "60%".
  bar.SetPos(60);
  Show(bar);
  EXPECT_GT(textPixels(), 0);
}

TEST_F(SkinProgressTest, FormatsAreUsedOnlyWhenTheyHoldOneIntegerConversion) {
  struct Case {
    const char* format;
    const char* shown;
  } cases[] = {
      {"%d%%", "50%"},        {"%d", "50"},          {"Done %3d%%", "Done  50%"}, {"%-4d|", "50  |"},
      {"%.3d", "050"},        {"%x", "32"},          {"%s", "%s"},                {"%d %d", "%d %d"},
      {"%n", "%n"},           {"%ld", "%ld"},        {"%*d", "%*d"},              {"50%", "50%"},
      {"%9999d", "%9999d"},   {"no value", "no value"}, {"%%", "%%"},            {"%d%s", "%d%s"},
  };
  // A refused format comes back unchanged instead of being passed to a formatter. "%x" turns 50
  // into "32" and "%.3d" into "050", but "%ld" and "%*d" are refused because they expect other
  // arguments than one int, "%9999d" for its huge width, and "%%" because it converts nothing.
  for (const Case& c : cases) EXPECT_EQ(FormatProgressValue(c.format, 50), c.shown) << c.format;
}

// Keeps the texts the bar draws.
class TextRecordingProgress : public CSkinProgress {
 public:
  // In drawing order. Tests look at the last entry or at whether there is one, so they don't
  // depend on how often a paint draws the text.
  std::vector<std::string> texts;

 protected:
  void DrawClippedText(const PROGRESSDRAWINFO& info, const CRect& rcClip, const CString& text,
                       const CPoint& ptOrigin) override {
    texts.emplace_back(static_cast<LPCSTR>(text));
    CSkinProgress::DrawClippedText(info, rcClip, text, ptOrigin);
  }
};

TEST_F(SkinProgressTest, WindowTextIsTheFormatWhenItIsSafeAndShownAsItIsOtherwise) {
  struct Case {
    const char* windowText;
    DWORD style;
    const char* shown;
  } cases[] = {
      {"", CSkinProgress::kShowPercent, "40%"},
      {"", CSkinProgress::kShowPosition, "80"},
      {"Copied %d MB", CSkinProgress::kShowPosition, "Copied 80 MB"},
      {"%s", CSkinProgress::kShowPercent, "%s"},
      {"%d of %d", CSkinProgress::kShowPosition, "%d of %d"},
  };
  for (const Case& c : cases) {
    TextRecordingProgress bar;
    Make(bar, c.style);
    bar.m_crBarText = RGB(255, 255, 255);
    bar.m_crBackgroundText = RGB(0, 0, 0);
    // With 80 of 200 the percentage is 40 and the position 80, so a mix-up of the two styles shows
    // in the text.
    bar.SetRange32(0, 200);
    bar.SetPos(80);
    bar.SetWindowText(c.windowText);
    Show(bar);
    ASSERT_FALSE(bar.texts.empty()) << c.windowText;
    EXPECT_EQ(bar.texts.back(), c.shown) << c.windowText;
    bar.DestroyWindow();
  }
}

TEST_F(SkinProgressTest, SetTextChoosesTheTextOrNone) {
  TextRecordingProgress bar;
  Make(bar);
  bar.m_crBarText = RGB(255, 255, 255);
  bar.SetPos(50);
  // The bar was made without a text style; SetText has to switch it on along with the format.
  bar.SetText("%d%% done", CSkinProgress::kShowPercent);
  Show(bar);
  ASSERT_FALSE(bar.texts.empty());
  EXPECT_EQ(bar.texts.back(), "50% done");
  // Forgets the texts drawn so far, so that the last check sees just the paint after the empty
  // format.
  bar.texts.clear();
  bar.SetText("", CSkinProgress::kShowPercent);  // no format: no text at all
  EXPECT_EQ(bar.GetStyle() & CSkinProgress::kTextMask, 0u);
  Show(bar);
  EXPECT_TRUE(bar.texts.empty());
}

TEST_F(SkinProgressTest, SnakeRunsOnPastTheEndThenTurnsRound) {
  CSkinProgress bar;
  Make(bar, CSkinProgress::kSnake);
  std::vector<int> positions;
  for (int i = 0; i < 15; ++i) {
    // PBM_STEPIT answers the position before the step, which is the previous entry of the list.
    EXPECT_EQ(static_cast<int>(bar.SendMessage(PBM_STEPIT)), positions.empty() ? 0 : positions.back());
    positions.push_back(bar.GetPos());
    if (i == 13) {
      EXPECT_EQ(bar.m_nTailPos, 100);  // the head is at 140, the bar's tail at the end
      EXPECT_FALSE(bar.GetStyle() & CSkinProgress::kReversed);
    }
  }
  // The head moves on by 10 to 140 with the tail 40 behind it, while GetPos stops at 100. Only
  // when the tail has reached 100 does the next step start again at 10 with the direction
  // reversed.
  EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 10}));
  EXPECT_TRUE(bar.GetStyle() & CSkinProgress::kReversed);
  EXPECT_EQ(bar.m_nTailPos, 0);

  // A snake from 20 to 60 drawn from the right now.
  bar.SendMessage(PBM_SETPOS, 60);
  EXPECT_EQ(bar.m_nTailPos, 20);
  Show(bar);
  // One unit is 2 pixels, so 20 to 60 covers 40 to 120 counted from the right, which is x = 80 up
  // to 160 from the left.
  EXPECT_EQ(Line(bar, false, 5, 200), Runs({{80, kBack}, {80, kBar}, {40, kBack}}));
}

TEST_F(SkinProgressTest, WithoutSnakeModeThePositionStaysWithinTheRange) {
  CSkinProgress bar;
  Make(bar);
  bar.SendMessage(PBM_SETSTEP, 30);
  EXPECT_EQ(bar.m_nStep, 30);
  for (int i = 0; i < 3; ++i) bar.SendMessage(PBM_STEPIT);
  EXPECT_EQ(bar.GetPos(), 90);
  // PBM_DELTAPOS also answers the old position, 90; the sum of 140 is cut to the upper limit of
  // 100.
  EXPECT_EQ(static_cast<int>(bar.SendMessage(PBM_DELTAPOS, 50)), 90);
  EXPECT_EQ(bar.GetPos(), 100);
  EXPECT_EQ(bar.m_nTailPos, 0);
}

TEST_F(SkinProgressTest, BarsLookAsExpected) {
  CSkinProgress plain, gradient, text, vertical, snake;
  Make(plain, 0, CRect(10, 10, 210, 30));
  plain.SetPos(35);
  Make(gradient, CSkinProgress::kShowPercent, CRect(10, 40, 210, 60));
  // Set after Make, which stores a solid colour. Three entries make a gradient with a middle
  // colour, which the two values of PBM_SETBARCOLOR cannot express.
  gradient.m_Colors = {RGB(200, 0, 0), RGB(240, 200, 0), RGB(0, 180, 0)};
  gradient.m_crBarText = RGB(255, 255, 255);
  gradient.m_crBackgroundText = RGB(0, 0, 0);
  gradient.SetPos(70);
  Make(text, CSkinProgress::kShowPosition | CSkinProgress::kFollowBar | CSkinProgress::kSqueezeGradient,
       CRect(10, 70, 210, 90));
  text.SendMessage(PBM_SETBARCOLOR, RGB(0, 0, 90), RGB(120, 160, 255));
  text.SetText("Copied %d MB", CSkinProgress::kShowPosition);
  // The range comes before the position, as 160 would be cut to 100 while the range still ends
  // there.
  text.SetRange32(0, 200);
  text.SetPos(160);
  text.m_rcBorders = CRect(2, 2, 2, 2);
  Make(vertical, PBS_VERTICAL, CRect(230, 10, 250, 110));
  vertical.SetPos(60);
  Make(snake, CSkinProgress::kSnake, CRect(10, 100, 210, 120));
  // Six steps of 10 bring the head to 60 and the tail to 20, so both ends of the snake are in the
  // picture.
  for (int i = 0; i < 6; ++i) snake.StepIt();
  EXPECT_EQ(parent.ComparedWith("skin_progress.png"), "");
}

}  // namespace
}  // namespace corvane::controls::testing
