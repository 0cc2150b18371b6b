// The slider: its range and position, the mouse and keys, and what the
// parent hears.
#include "setup/controls/skin_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/input_injection.h"
#include "platform/ui/ui_test_support.h"

namespace {

// One WM_HSCROLL as the parent received it, taken apart into code, position and sending window.
struct Scroll {
  UINT code;
  int pos;
  HWND from;
};

// A visible top-level window that records each WM_HSCROLL in order of arrival and leaves other
// messages to CWnd. It is brought to the foreground because keyboard input goes to the foreground
// window.
class SliderParent : public CWnd {
 public:
  SliderParent() {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "sliders", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, HWND(),
             nullptr);
    ::SetForegroundWindow(m_hWnd);
  }
  ~SliderParent() override {
    if (m_hWnd) DestroyWindow();
  }
  std::vector<Scroll> heard;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HSCROLL) {
      heard.push_back({LOWORD(wParam), HIWORD(wParam), HWND(static_cast<std::uint32_t>(lParam))});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void Pump() {
  for (int i = 0; i < 4; ++i) dvr::testing::PumpPending();
}

// The parent is declared before the slider, so the slider is destroyed first, while its parent's
// window still exists.
class Slider : public ::testing::Test {
 protected:
  void SetUp() override {
    // A client 209 wide: 200 pixels of travel for the 9-pixel thumb.
    ASSERT_TRUE(slider_.Create(RECT{10, 10, 219, 30}, &parent_, 5069));
    slider_.SetRange(0, 100);
    Pump();
  }
  // Turns a point in the slider's client area into the screen coordinates that the mouse injection
  // is given.
  POINT Screen(int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(slider_.m_hWnd, &p);
    return p;
  }
  SliderParent parent_;
  CSkinSlider slider_;
};

TEST_F(Slider, RangeAndPositionStayInOrder) {
  slider_.SetPos(150);
  EXPECT_EQ(slider_.GetPos(), 100);
  // Given backwards on purpose: the range becomes 10 to 90, and the position drops from 100 to 90.
  slider_.SetRange(90, 10);
  EXPECT_EQ(slider_.GetRangeMin(), 10);
  EXPECT_EQ(slider_.GetRangeMax(), 90);
  EXPECT_EQ(slider_.GetPos(), 90);
  slider_.SetPos(-5);
  EXPECT_EQ(slider_.GetPos(), 10);
  EXPECT_TRUE(parent_.heard.empty());  // SetPos tells nobody
}

TEST_F(Slider, APressAndADragTrackTheMouseAndTheReleaseEndsTheScroll) {
  // The 4 is half the thumb's width, which PosAt takes off again: 50 of 200 pixels over a range of
  // 100 is position 25.
  const POINT from = Screen(4 + 50, 10);   // a quarter of the travel
  const POINT to = Screen(4 + 150, 10);    // three quarters
  dvr::inject::ButtonDown(from.x, from.y);
  Pump();
  EXPECT_EQ(slider_.GetPos(), 25);
  dvr::inject::MoveTo(to.x, to.y);
  Pump();
  dvr::inject::ButtonUp(to.x, to.y);
  Pump();
  EXPECT_EQ(slider_.GetPos(), 75);
  // A lower bound only, as a drag may arrive as more than one move. The entry before the closing
  // SB_ENDSCROLL must still carry the final position.
  ASSERT_GE(parent_.heard.size(), 3u);
  EXPECT_EQ(parent_.heard.front().code, static_cast<UINT>(SB_THUMBTRACK));
  EXPECT_EQ(parent_.heard.front().pos, 25);
  EXPECT_EQ(parent_.heard.front().from, slider_.m_hWnd);
  EXPECT_EQ(parent_.heard[parent_.heard.size() - 2].pos, 75);
  EXPECT_EQ(parent_.heard.back().code, static_cast<UINT>(SB_ENDSCROLL));
}

TEST_F(Slider, KeysMoveByLinePageAndToTheEnds) {
  slider_.SetPos(50);
  slider_.SetFocus();
  struct Case {
    BYTE key;
    UINT code;
    int pos;
  };
  // Each case starts where the one before it ended, so their order matters. A page is a tenth of
  // the range, here 10: Page Down goes from 50 to 60 and Page Up back to 50.
  const Case cases[] = {{VK_RIGHT, SB_LINERIGHT, 51}, {VK_LEFT, SB_LINELEFT, 50}, {VK_NEXT, SB_PAGERIGHT, 60},
                        {VK_PRIOR, SB_PAGELEFT, 50},  {VK_END, SB_RIGHT, 100},    {VK_HOME, SB_LEFT, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    parent_.heard.clear();
    dvr::inject::PressKey(c.key);
    Pump();
    EXPECT_EQ(slider_.GetPos(), c.pos);
    // Exactly two: the key's own code, then SB_ENDSCROLL.
    ASSERT_EQ(parent_.heard.size(), 2u);
    EXPECT_EQ(parent_.heard[0].code, c.code);
    EXPECT_EQ(parent_.heard[0].pos, c.pos);
    EXPECT_EQ(parent_.heard[1].code, static_cast<UINT>(SB_ENDSCROLL));
  }
}

}  // namespace
