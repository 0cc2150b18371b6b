// Drawing objects as wrappers: ownership, selection and the temporary map.
#include <thread>

#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::TemporaryDrawingWrappers;
using dvr::mfc::testing::MfcTest;

class GdiObjects : public MfcTest {
 protected:
  void SetUp() override { ASSERT_TRUE(dc.CreateCompatibleDC(nullptr)); }
  void TearDown() override {
    AfxDeleteTempMaps();
    MfcTest::TearDown();
  }
  CDC dc;
};

// Each kind: the stock object a fresh memory DC holds is answered as a
// temporary wrapper; selecting a second object answers the first one's own
// wrapper; selecting the answers back restores the DC's first state.
TEST_F(GdiObjects, SelectingAnswersThePreviousWrapperAndRestoresIt) {
  CPen redPen(PS_SOLID, 1, RGB(255, 0, 0)), bluePen(PS_DASH, 1, RGB(0, 0, 255));
  CPen* stockPen = dc.SelectObject(&redPen);
  ASSERT_NE(stockPen, nullptr);
  EXPECT_EQ(stockPen->GetSafeHandle(), ::GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&bluePen), &redPen);
  EXPECT_EQ(dc.SelectObject(&redPen), &bluePen);
  EXPECT_EQ(dc.SelectObject(stockPen), &redPen);
  EXPECT_EQ(dc.GetCurrentPen(), stockPen);

  CBrush brush(RGB(1, 2, 3));
  CBrush* stockBrush = dc.SelectObject(&brush);
  ASSERT_NE(stockBrush, nullptr);
  EXPECT_EQ(stockBrush->GetSafeHandle(), ::GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(dc.SelectObject(stockBrush), &brush);

  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "Tahoma"));
  CFont* oldFont = dc.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  EXPECT_EQ(dc.GetCurrentFont(), &font);
  EXPECT_EQ(dc.SelectObject(oldFont), &font);

  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 8, 8));
  CBitmap* stockBitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(stockBitmap, nullptr);
  EXPECT_EQ(stockBitmap->GetSafeHandle(), dvr::StockBitmap());
  EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);
  EXPECT_EQ(dc.SelectObject(stockBitmap), &bitmap);

  // The generic forms answer the kind's wrapper class too.
  CGdiObject* old = dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(old, stockBrush);
  EXPECT_NE(dynamic_cast<CBrush*>(dc.SelectObject(static_cast<CGdiObject*>(&brush))), nullptr);
}

TEST_F(GdiObjects, SelectingARegionClipsAndAnswersItsKind) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 20, 20));
  dc.SelectObject(&bitmap);
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(2, 3, 10, 12));
  EXPECT_EQ(dc.SelectObject(&rgn), SIMPLEREGION);
  CRect box;
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(2, 3, 10, 12));
  // The DC took a copy: the region stays the caller's to change.
  rgn.OffsetRgn(5, 5);
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(2, 3, 10, 12));
}

TEST_F(GdiObjects, TemporariesAreSharedWithinAMessageAndFreedAtIdle) {
  HPEN raw = ::CreatePen(PS_SOLID, 2, RGB(9, 9, 9));
  ASSERT_NE(raw, nullptr);
  const size_t before = TemporaryDrawingWrappers();
  CPen* first = CPen::FromHandle(raw);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CPen::FromHandle(raw), first);
  EXPECT_EQ(CGdiObject::FromHandle(raw), first);
  EXPECT_EQ(CBrush::FromHandle(reinterpret_cast<HBRUSH>(raw)), nullptr);  // not a brush
  CDC* tempDc = CDC::FromHandle(dc.m_hDC);
  EXPECT_EQ(tempDc, &dc);  // attached DCs answer their own object
  HDC rawDc = ::CreateCompatibleDC(nullptr);
  CDC* tempOfRaw = CDC::FromHandle(rawDc);
  EXPECT_EQ(CDC::FromHandle(rawDc), tempOfRaw);
  EXPECT_EQ(TemporaryDrawingWrappers(), before + 2);

  // The thread's idle time frees them and leaves the handles alive.
  CWinThread thread;
  thread.OnIdle(0);
  EXPECT_EQ(TemporaryDrawingWrappers(), before + 2);
  thread.OnIdle(1);
  EXPECT_EQ(TemporaryDrawingWrappers(), 0u);
  EXPECT_EQ(::GetObjectType(raw), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(::GetObjectType(rawDc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_TRUE(::DeleteObject(raw));
  EXPECT_TRUE(::DeleteDC(rawDc));
}

TEST_F(GdiObjects, TemporariesBelongToTheirThread) {
  HBRUSH raw = ::CreateSolidBrush(RGB(1, 1, 1));
  CBrush* mine = CBrush::FromHandle(raw);
  CBrush* theirs = nullptr;
  std::thread other([&] {
    theirs = CBrush::FromHandle(raw);
    EXPECT_EQ(TemporaryDrawingWrappers(), 1u);
    // The thread ends without idling: its temporaries go with it, and the
    // brush stays.
  });
  other.join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(::GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
  ::DeleteObject(raw);
}

TEST_F(GdiObjects, OwnershipFollowsAttachAndDetach) {
  HGDIOBJ handle;
  {
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(7, 7, 7)));
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(8, 8, 8)));  // holds one already
    handle = brush.m_hObject;
    EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
    CBrush other;
    EXPECT_FALSE(other.Attach(handle));  // bound to `brush`
    EXPECT_EQ(brush.Detach(), handle);
    EXPECT_TRUE(other.Attach(handle));
    EXPECT_EQ(CGdiObject::FromHandle(handle), &other);
  }
  // `other` owned it at the end and deleted it.
  EXPECT_EQ(::GetObjectType(handle), 0u);

  // A pen still selected somewhere survives its object: the drawing layer
  // refuses to delete it, and no map keeps pointing at the dead object.
  HGDIOBJ selected;
  {
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    selected = pen.m_hObject;
    dc.SelectObject(&pen);
  }
  EXPECT_EQ(::GetObjectType(selected), static_cast<DWORD>(OBJ_PEN));
  CGdiObject* now = CGdiObject::FromHandle(selected);
  EXPECT_NE(dynamic_cast<CPen*>(now), nullptr);
  dc.SelectStockObject(BLACK_PEN);
  EXPECT_TRUE(::DeleteObject(selected));

  // Stock objects may be held by many objects; none deletes them.
  {
    CGdiObject a, b;
    EXPECT_TRUE(a.CreateStockObject(GRAY_BRUSH));
    EXPECT_TRUE(b.CreateStockObject(GRAY_BRUSH));
  }
  EXPECT_EQ(::GetObjectType(::GetStockObject(GRAY_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST_F(GdiObjects, ObjectsDescribeThemselves) {
  CPen pen(PS_DOT, 3, RGB(10, 20, 30));
  LOGPEN lp{};
  EXPECT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
  EXPECT_EQ(lp.lopnWidth.x, 3);

  CBrush hatch(HS_CROSS, RGB(5, 6, 7));
  LOGBRUSH lb{};
  ASSERT_GT(hatch.GetLogBrush(&lb), 0);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));

  // 9 points at 96 pixels per inch: 12 pixels of character height.
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
  LOGFONT lf{};
  ASSERT_GT(font.GetLogFont(&lf), 0);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  // In a DC whose logical units are twice the pixels the height halves.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(2, 2);
  dc.SetViewportExt(1, 1);
  CFont scaled;
  ASSERT_TRUE(scaled.CreatePointFont(90, "Arial", &dc));
  scaled.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -24);

  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(5, 4, 1, 32, nullptr));
  BITMAP bm{};
  ASSERT_GT(bitmap.GetBitmap(&bm), 0);
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 4);
  // A number the program registered no bitmap for: a clean refusal.
  CBitmap resource;
  EXPECT_FALSE(resource.LoadBitmap(138u));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(resource.m_hObject, nullptr);
}

TEST_F(GdiObjects, RegionsCombineAndListTheirRectangles) {
  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 5, 15, 15)));
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(both.PtInRegion(12, 12));
  EXPECT_FALSE(both.PtInRegion(CPoint(12, 2)));
  CRect box;
  EXPECT_EQ(both.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(0, 0, 15, 15));
  const int size = both.GetRegionData(nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<char> data(static_cast<size_t>(size));
  auto* rgnData = reinterpret_cast<RGNDATA*>(data.data());
  EXPECT_EQ(both.GetRegionData(rgnData, size), size);
  EXPECT_EQ(rgnData->rdh.nCount, 3u);  // three bands: top, overlap, bottom

  CRgn copy;
  ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(copy.CopyRgn(&both), COMPLEXREGION);
  EXPECT_TRUE(copy.EqualRgn(&both));
  EXPECT_EQ(copy.OffsetRgn(100, 0), COMPLEXREGION);
  EXPECT_FALSE(copy.EqualRgn(&both));
  copy.SetRectRgn(CRect(1, 1, 2, 2));
  EXPECT_EQ(copy.GetRgnBox(&box), SIMPLEREGION);
  CRgn ellipse;
  ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 20, 10));
  EXPECT_TRUE(ellipse.PtInRegion(10, 5));
  EXPECT_FALSE(ellipse.PtInRegion(0, 0));
  CRgn empty;
  EXPECT_EQ(empty.GetRgnBox(&box), ERROR);
}

}  // namespace
