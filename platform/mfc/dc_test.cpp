// CDC: its members draw what the Win32 calls draw, and window messages
// hand out real CDC objects.
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::MfcTest;

// A memory DC over a 40 x 30 bitmap, white at first.
class Canvas {
 public:
  // The bitmap is made from the DC, so the DC comes first; the bitmap must then be selected before
  // PatBlt can whiten it.
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    old = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, kWidth, kHeight, WHITENESS);
  }
  // Members are destroyed in reverse order, the bitmap before the DC. Selecting the old bitmap
  // first means ours is no longer in use by a DC when it is deleted.
  ~Canvas() { dc.SelectObject(old); }
  std::vector<std::uint32_t> Pixels() {
    BITMAPINFO info{};
    // The negative height asks for rows from the top down, so pixel (x, y) is out[y * kWidth + x].
    // At 32 bits a pixel fills one element and rows need no padding.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    ::GetDIBits(dc.m_hDC, bitmap, 0, kHeight, out.data(), &info, DIB_RGB_COLORS);
    // The top byte of a BI_RGB pixel carries no colour, so it is masked off before pictures are
    // compared.
    for (auto& p : out) p &= 0xFFFFFF;
    return out;
  }
  static constexpr int kWidth = 40, kHeight = 30;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

// One picture drawn twice: through the CDC members and through the bare Win32 calls.
struct DrawCase {
  const char* name;
  std::function<void(CDC&)> wrapped;
  std::function<void(HDC)> plain;
};

class DcDrawing : public MfcTest {};

TEST_F(DcDrawing, MembersPaintWhatTheWin32CallsPaint) {
  // Two lambdas capture this array by reference; that holds because the cases run before the
  // function returns.
  const POINT triangle[] = {{2, 2}, {30, 5}, {10, 25}};
  const DrawCase cases[] = {
      {"FillSolidRect", [](CDC& dc) { dc.FillSolidRect(3, 4, 20, 10, RGB(200, 10, 10)); },
       [](HDC dc) {
         HBRUSH b = ::CreateSolidBrush(RGB(200, 10, 10));
         // The same area as the member call, given as edges: 3 + 20 = 23 and 4 + 10 = 14.
         RECT r{3, 4, 23, 14};
         ::FillRect(dc, &r, b);
         ::DeleteObject(b);
       }},
      {"shapes with selected pen and brush",
       [&](CDC& dc) {
         CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
         CBrush brush(RGB(0, 128, 0));
         CPen* oldPen = dc.SelectObject(&pen);
         CBrush* oldBrush = dc.SelectObject(&brush);
         dc.Rectangle(CRect(1, 1, 15, 12));
         dc.Ellipse(16, 2, 38, 20);
         dc.Polygon(triangle, 3);
         dc.MoveTo(0, 29);
         dc.LineTo(39, 20);
         // The old pen and brush go back before the lambda ends, because the local ones are
         // destroyed there and must not still be selected.
         dc.SelectObject(oldPen);
         dc.SelectObject(oldBrush);
       },
       [&](HDC dc) {
         HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
         HBRUSH brush = ::CreateSolidBrush(RGB(0, 128, 0));
         HGDIOBJ oldPen = ::SelectObject(dc, pen);
         HGDIOBJ oldBrush = ::SelectObject(dc, brush);
         ::Rectangle(dc, 1, 1, 15, 12);
         ::Ellipse(dc, 16, 2, 38, 20);
         ::Polygon(dc, triangle, 3);
         ::MoveToEx(dc, 0, 29, nullptr);
         ::LineTo(dc, 39, 20);
         ::SelectObject(dc, oldPen);
         ::SelectObject(dc, oldBrush);
         ::DeleteObject(pen);
         ::DeleteObject(brush);
       }},
      {"text", [](CDC& dc) {
         dc.SetTextColor(RGB(255, 0, 0));
         dc.SetBkMode(TRANSPARENT);
         dc.TextOut(1, 1, CString("Ag"));
         CRect r(0, 12, 40, 30);
         dc.DrawText(CString("mid"), &r, DT_CENTER | DT_SINGLELINE);
       },
       [](HDC dc) {
         ::SetTextColor(dc, RGB(255, 0, 0));
         ::SetBkMode(dc, TRANSPARENT);
         ::TextOut(dc, 1, 1, "Ag", 2);
         RECT r{0, 12, 40, 30};
         ::DrawText(dc, "mid", 3, &r, DT_CENTER | DT_SINGLELINE);
       }},
      {"blits, clipping and origins", [](CDC& dc) {
         // The clip is set before the origin moves, and it stays in device units: drawing shifts
         // by (2, 3) while the clip remains (0, 0) to (30, 20). The 40 x 40 PatBlt therefore
         // inverts only columns 2 to 29 and rows 3 to 19.
         dc.IntersectClipRect(CRect(0, 0, 30, 20));
         dc.SetViewportOrg(2, 3);
         dc.PatBlt(0, 0, 40, 40, DSTINVERT);
         dc.SetPixel(CPoint(5, 5), RGB(1, 2, 3));
         // Both blocks are black after the inversion, apart from the pixel at (5, 5). The XOR
         // copies that colour to (15, 5) and leaves the rest of the target black.
         dc.BitBlt(10, 0, 10, 10, &dc, 0, 0, SRCINVERT);
         // In device units this edge spans (22, 13) to (40, 31), so the clip keeps parts of its
         // top and left sides and cuts off the right and bottom.
         CRect edge(20, 10, 38, 28);
         dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
       },
       [](HDC dc) {
         ::IntersectClipRect(dc, 0, 0, 30, 20);
         ::SetViewportOrgEx(dc, 2, 3, nullptr);
         ::PatBlt(dc, 0, 0, 40, 40, DSTINVERT);
         ::SetPixel(dc, 5, 5, RGB(1, 2, 3));
         ::BitBlt(dc, 10, 0, 10, 10, dc, 0, 0, SRCINVERT);
         RECT edge{20, 10, 38, 28};
         ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets two new canvases, so colours, clips and origins set by one case cannot reach
    // the next.
    Canvas wrapped, plain;
    c.wrapped(wrapped.dc);
    c.plain(plain.dc.m_hDC);
    const auto a = wrapped.Pixels(), b = plain.Pixels();
    // Equality alone would also hold if neither side had drawn, hence the second comparison with
    // an untouched canvas.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Canvas().Pixels());  // something was drawn
  }
}

TEST_F(DcDrawing, FillSolidRectAndDraw3dRectFollowTheLibrarysRules) {
  Canvas canvas;
  CDC& dc = canvas.dc;
  dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 8, 7));
  // The colour stays as the background colour.
  EXPECT_EQ(dc.GetBkColor(), RGB(9, 8, 7));
  // (3, 3) is the last pixel inside the 4 x 4 fill and (4, 4) the first outside it, which shows
  // that right and bottom are exclusive.
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(9, 8, 7));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));

  const COLORREF light = RGB(250, 250, 0), dark = RGB(0, 0, 90), white = RGB(255, 255, 255);
  // The box covers x 10 to 14 and y 10 to 13, so (15, 10) and (10, 14) are the nearest pixels
  // outside it.
  dc.Draw3dRect(10, 10, 5, 4, light, dark);
  struct {
    int x, y;
    COLORREF expected;
  } const pixels[] = {
      {10, 10, light}, {13, 10, light}, {14, 10, dark},  // top edge; top-right corner is dark
      {10, 12, light}, {10, 13, dark},                   // left edge; bottom-left corner is dark
      {14, 13, dark},  {12, 13, dark},  {14, 11, dark},  // bottom and right edges
      {12, 11, white}, {15, 10, white}, {10, 14, white}, // inside and outside stay
  };
  for (const auto& p : pixels) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(DcDrawing, SaveAndRestoreBringBackTheSelectedWrappers) {
  Canvas canvas;
  CDC& dc = canvas.dc;
  CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
  CPen* stock = dc.SelectObject(&pen);
  // SaveDC returns the number of the saved state, which RestoreDC takes below; zero would mean
  // that the save failed.
  const int saved = dc.SaveDC();
  ASSERT_GT(saved, 0);
  CPen other(PS_SOLID, 1, RGB(2, 2, 2));
  dc.SelectObject(&other);
  dc.SetTextColor(RGB(3, 3, 3));
  EXPECT_TRUE(dc.RestoreDC(saved));
  // The comparison is by address: the DC must give back the same CPen object, not merely a wrapper
  // with an equal handle.
  EXPECT_EQ(dc.GetCurrentPen(), &pen);
  // Black is the default text colour, in force when the state was saved.
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  // The stock pen goes back while pen still exists; pen is destroyed before the canvas, having
  // been declared after it.
  dc.SelectObject(stock);
}

TEST_F(DcDrawing, TextMeasuresAsTheDrawingLayer) {
  Canvas canvas;
  CFont font;
  // A negative height asks for a character height of 14 units rather than a cell height. The bold
  // weight is what the metrics check below looks for.
  ASSERT_TRUE(font.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
  CFont* old = canvas.dc.SelectObject(&font);
  SIZE plain{};
  ASSERT_TRUE(::GetTextExtentPoint32(canvas.dc.m_hDC, "Camera 1", 8, &plain));
  EXPECT_EQ(canvas.dc.GetTextExtent(CString("Camera 1")), CSize(plain));
  EXPECT_EQ(canvas.dc.GetTextExtent("Camera 1", 8), CSize(plain));
  TEXTMETRIC tm{};
  EXPECT_TRUE(canvas.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  canvas.dc.SelectObject(old);
}

// ---- handlers get real CDC objects -------------------------------------
HDC g_seenDc = nullptr;
// The handlers leave what they were given in these two globals, and the test reads them once
// SendMessage has returned.
CDC* g_seenWrapper = nullptr;

class CColourParent : public CWnd {
 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd*, UINT) {
    g_seenWrapper = pDC;
    g_seenDc = pDC ? pDC->m_hDC : nullptr;
    if (pDC) pDC->SetTextColor(RGB(12, 34, 56));
    // A stock brush belongs to the system, so nobody has to delete it; the test expects this
    // handle as the message result.
    return static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    g_seenWrapper = pDC;
    if (!pDC) return FALSE;
    pDC->FillSolidRect(0, 0, 5, 5, RGB(0, 200, 0));
    // TRUE reports the background as erased and reaches the sender as the 1 that the test
    // compares.
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourParent, CWnd)
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(DcDrawing, ColourAndEraseHandlersGetARealDc) {
  CColourParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 60, HWND(), nullptr));
  HWND child = dvr::mfc::testing::MakePlainWindow(parent.m_hWnd, 7);
  Canvas canvas;
  // This DC is made without a CDC, so the handler can only be given a temporary wrapper for it.
  HDC raw = ::CreateCompatibleDC(nullptr);

  const LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(raw),
                                           dvr::mfc::testing::HwndParam(child));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), ::GetStockObject(GRAY_BRUSH));
  ASSERT_NE(g_seenWrapper, nullptr);
  EXPECT_EQ(g_seenDc, raw);
  EXPECT_EQ(::GetTextColor(raw), RGB(12, 34, 56));  // the handler drew through it
  EXPECT_EQ(CDC::FromHandle(raw), g_seenWrapper);    // the thread's temporary

  // A DC attached to an object reaches the handler as that object.
  g_seenWrapper = nullptr;
  // The handler recorded nothing since the reset above, so a match can only come from this
  // message.
  EXPECT_EQ(parent.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC)), 1);
  EXPECT_EQ(g_seenWrapper, &canvas.dc);
  // (4, 4) is the last pixel of the handler's 5 x 5 fill.
  EXPECT_EQ(canvas.dc.GetPixel(4, 4), RGB(0, 200, 0));
  ::DeleteDC(raw);
  parent.DestroyWindow();
}

}  // namespace

namespace {

// A print job through CDC: a printer DC made by name and output file runs
// a document of one page, and the file is there after EndDoc only.
TEST(DcPrinting, AJobThroughTheMembersLeavesItsFile) {
  const std::string out = std::string(std::getenv("DVR_ROOT")) + "/job.pdf";
  CDC dc;
  ASSERT_TRUE(dc.CreateDC("WINSPOOL", "PDF", out.c_str(), nullptr));
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 150);
  // The calls must keep this order: document, page, drawing, end of page, end of document. Each
  // returns a positive value on success, and ASSERT stops the test at the first that does not.
  ASSERT_GT(dc.StartDoc("job"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.TextOut(10, 10, CString("on paper"));
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  // The outer list is pages and the inner one the texts on a page: one page with one text.
  EXPECT_EQ(dvr::PrintedTexts(dc.m_hDC), std::vector<std::vector<std::string>>{{"on paper"}});
  EXPECT_EQ(::access(out.c_str(), F_OK), 0);
  EXPECT_EQ(dc.StartPage(), SP_ERROR);  // the document has ended
}

}  // namespace
