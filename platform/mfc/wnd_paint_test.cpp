// CWnd painting members and the window DCs, on headless windows whose
// pictures are read back through the display's snapshots.
#include <cairo.h>
#include <cstdlib>
#include <vector>

#include "platform/display/display.h"
#include "platform/files/system_root.h"
#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::MfcTest;

// The display is chosen once per process, by the first window of any test
// in this binary: headless, so that snapshots work without a screen.
const bool kHeadless = [] { return setenv("DVR_DISPLAY", "headless", 0) == 0; }();

constexpr COLORREF kPaintRed = RGB(255, 0, 0), kPaintBlue = RGB(0, 0, 255), kPaintGreen = RGB(0, 160, 0);

// Fills what it is asked to paint red, with a blue square at (10, 10).
class CPainted : public CWnd {
 public:
  int paints = 0;
  CRect lastPaint;
  HFONT font = nullptr;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    lastPaint = dc.m_ps.rcPaint;
    EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
    dc.FillSolidRect(&dc.m_ps.rcPaint, kPaintRed);
    CBrush blue(kPaintBlue);
    dc.FillRect(CRect(10, 10, 30, 30), &blue);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM) {
    font = reinterpret_cast<HFONT>(wParam);
    return 0;
  }
  afx_msg LRESULT OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainted, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SETFONT, &CPainted::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CPainted::OnGetFont)
END_MESSAGE_MAP()

// A window's picture from the display, as the snapshot PNG holds it.
class Picture {
 public:
  explicit Picture(HWND hwnd) {
    const auto path = (dvr::SystemRoot() / "snapshot.png").string();
    if (!dvr::SaveWindowPng(hwnd, path.c_str())) return;
    surface_ = cairo_image_surface_create_from_png(path.c_str());
  }
  ~Picture() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  bool Ok() const { return surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  COLORREF At(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

class WndPaint : public MfcTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "painted", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, HWND(), nullptr));
  }
  void TearDown() override {
    wnd.DestroyWindow();
    MfcTest::TearDown();
  }
  CPainted wnd;
};

TEST_F(WndPaint, PaintDcInAMessageMapHandlerPaintsTheWindow) {
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 1);
  EXPECT_EQ(wnd.lastPaint, CRect(0, 0, 60, 40));
  Picture picture(wnd.m_hWnd);
  ASSERT_TRUE(picture.Ok());
  EXPECT_EQ(picture.At(2, 2), kPaintRed);
  EXPECT_EQ(picture.At(20, 20), kPaintBlue);
  EXPECT_EQ(picture.At(59, 39), kPaintRed);

  // A part invalidated is all that is painted again; the paint validated it.
  CRect part(40, 0, 60, 40);
  wnd.InvalidateRect(&part, FALSE);
  CRect update;
  EXPECT_TRUE(wnd.GetUpdateRect(&update));
  EXPECT_EQ(update, part);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 2);
  EXPECT_EQ(wnd.lastPaint, part);
  EXPECT_FALSE(wnd.GetUpdateRect(&update));

  // Validated areas are not painted; RedrawWindow paints at once.
  wnd.Invalidate(FALSE);
  wnd.ValidateRect(nullptr);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 2);
  EXPECT_TRUE(wnd.RedrawWindow());
  EXPECT_EQ(wnd.paints, 3);
}

TEST_F(WndPaint, ClientAndWindowDcsDrawStraightToTheWindow) {
  wnd.UpdateWindow();
  {
    CClientDC dc(&wnd);
    ASSERT_NE(dc.m_hDC, nullptr);
    dc.FillSolidRect(0, 0, 5, 5, kPaintGreen);
  }
  {
    CWindowDC dc(&wnd);
    ASSERT_NE(dc.m_hDC, nullptr);
    dc.SetPixel(59, 0, kPaintGreen);
  }
  CDC* dc = wnd.GetDC();
  ASSERT_NE(dc, nullptr);
  dc->SetPixel(50, 30, kPaintBlue);
  EXPECT_EQ(wnd.ReleaseDC(dc), 1);

  Picture picture(wnd.m_hWnd);
  ASSERT_TRUE(picture.Ok());
  EXPECT_EQ(picture.At(4, 4), kPaintGreen);
  EXPECT_EQ(picture.At(59, 0), kPaintGreen);
  EXPECT_EQ(picture.At(50, 30), kPaintBlue);
  EXPECT_EQ(picture.At(6, 6), kPaintRed);
}

TEST_F(WndPaint, ShapedWindowPaintsInsideItsRegionOnly) {
  CRgn shape;
  ASSERT_TRUE(shape.CreateRectRgn(0, 0, 30, 40));
  EXPECT_NE(wnd.SetWindowRgn(static_cast<HRGN>(shape.Detach()), TRUE), 0);  // the window owns it now
  wnd.UpdateWindow();
  CClientDC dc(&wnd);
  EXPECT_EQ(dc.GetPixel(20, 20), kPaintBlue);
  EXPECT_EQ(dc.GetPixel(45, 20), CLR_INVALID);  // outside the shape
  CRgn copy;
  ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(wnd.GetWindowRgn(copy), SIMPLEREGION);
}

// Keeps a 5-pixel margin inside whatever frame its styles give.
class CMargined : public CWnd {
 public:
  std::vector<BOOL> asked;

 protected:
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    asked.push_back(bCalcValidRects);
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    ::InflateRect(&lpncsp->rgrc[0], -5, -5);  // with FALSE the RECT it points at
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMargined, CWnd)
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

TEST_F(WndPaint, AMessageMapHandlerChoosesTheClientArea) {
  CMargined margined;
  ASSERT_TRUE(margined.CreateEx(0, nullptr, "margined", WS_POPUP | WS_BORDER, 0, 0, 60, 40, HWND(), nullptr));
  EXPECT_EQ(margined.asked, std::vector<BOOL>{FALSE});
  CRect client;
  margined.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 60 - 12, 40 - 12));
  // A style changed with a frame change asks again.
  EXPECT_TRUE(margined.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
  EXPECT_EQ(margined.asked, (std::vector<BOOL>{FALSE, TRUE}));
  margined.GetClientRect(&client);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  EXPECT_EQ(client, CRect(0, 0, 60 - 12 - 2 * edge, 40 - 12 - 2 * edge));
  margined.DestroyWindow();
}

TEST_F(WndPaint, FontsTravelAsWrappers) {
  EXPECT_EQ(wnd.GetFont(), nullptr);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "Tahoma"));
  wnd.SetFont(&font, FALSE);
  EXPECT_EQ(wnd.font, static_cast<HFONT>(font));
  EXPECT_EQ(wnd.GetFont(), &font);
  wnd.SetFont(nullptr);
  EXPECT_EQ(wnd.GetFont(), nullptr);
}

}  // namespace
