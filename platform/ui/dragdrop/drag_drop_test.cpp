// Drag and drop and the OLE clipboard: a row of a list in one window is
// dragged by the (injected) mouse onto a drop target in another window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/image_list_drag.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/mfc_test_support.h"
#include "platform/mfc/ole_data.h"
#include "platform/mfc/ole_drop_target.h"
#include "platform/mfc/shared_file.h"
#include "platform/ui/controls/controls_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace drag_drop_test {
namespace {

namespace inject = dvr::inject;
using dvr::testing::PumpInput;

constexpr UINT kListId = 21;

HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

std::string TextOf(HGLOBAL block) {
  if (!block) return "<none>";
  std::string text(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  GlobalFree(block);
  return text;
}

// The source window: a list whose rows start a drag of their text, as the
// grid does from LVN_BEGINDRAG.
class CSourceWnd : public CWnd {
 public:
  CListCtrl list;
  DROPEFFECT result = 0xFFFF;
  int drags = 0;

 protected:
  afx_msg void OnBeginDrag(NMHDR* header, LRESULT* answer) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, TextBlock(std::string(list.GetItemText(nm->iItem, 0))));
    ++drags;
    result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    *answer = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSourceWnd, CWnd)
  ON_NOTIFY(LVN_BEGINDRAG, kListId, &CSourceWnd::OnBeginDrag)
END_MESSAGE_MAP()

// A target that takes text, leaving copy or move to the keys.
class CTextTarget : public COleDropTarget {
 public:
  int enters = 0, overs = 0, leaves = 0, scrolls = 0, drops = 0;
  std::string dropped;
  DROPEFFECT dropEffect = 0;
  CPoint dropAt;
  DWORD lastKeys = 0;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint) override {
    ++enters;
    lastKeys = keys;
    return data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint) override {
    ++overs;
    lastKeys = keys;
    return data->IsDataAvailable(CF_TEXT) ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }
  void OnDragLeave(CWnd*) override { ++leaves; }
  DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint) override {
    ++scrolls;
    return DROPEFFECT_NONE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    ++drops;
    dropped = TextOf(data->GetGlobalData(CF_TEXT));
    dropEffect = effect;
    dropAt = point;
    return TRUE;
  }
};

class DragDrop : public dvr::mfc::testing::MfcTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    ASSERT_TRUE(source.CreateEx(0, nullptr, "source", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, HWND(), nullptr));
    ASSERT_TRUE(source.list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 300, 220), &source, kListId));
    source.list.InsertColumn(0, "Camera", LVCFMT_LEFT, 200);
    for (int i = 0; i < 5; ++i) source.list.InsertItem(i, ("camera " + std::to_string(i)).c_str());
    ASSERT_TRUE(dest.CreateEx(0, nullptr, "target", WS_POPUP | WS_VISIBLE, 400, 0, 200, 200, HWND(), nullptr));
    ASSERT_TRUE(target.Register(&dest));
    PumpInput();
  }
  void TearDown() override {
    target.Revoke();
    dest.DestroyWindow();
    source.DestroyWindow();
    OleUninitialize();
    MfcTest::TearDown();
  }

  POINT RowPoint(int row) {
    CRect r;
    source.list.GetItemRect(row, &r, LVIR_BOUNDS);
    POINT pt{r.left + 30, (r.top + r.bottom) / 2};
    ::ClientToScreen(source.list.GetSafeHwnd(), &pt);
    return pt;
  }
  // Press on a row, move past the drag distance, cross to `to`, and either
  // release there or press Escape first.
  void DragRow(int row, POINT to, bool escape = false) {
    POINT from = RowPoint(row);
    inject::ButtonDown(from.x, from.y);
    inject::MoveTo(from.x + 12, from.y);
    inject::MoveTo((from.x + to.x) / 2, to.y);
    inject::MoveTo(to.x - 5, to.y);
    inject::MoveTo(to.x, to.y);
    if (escape) inject::PressKey(VK_ESCAPE);
    inject::ButtonUp(to.x, to.y);
    PumpInput();
  }

  CSourceWnd source;
  CWnd dest;
  CTextTarget target;
  const POINT kInTarget{500, 100};
};

TEST_F(DragDrop, ARowDroppedOnAnotherWindowArrivesAsText) {
  DragRow(2, kInTarget);
  EXPECT_EQ(source.drags, 1);
  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(target.dropped, "camera 2");
  EXPECT_EQ(target.dropEffect, DROPEFFECT_MOVE);
  EXPECT_EQ(source.result, DROPEFFECT_MOVE);
  EXPECT_EQ(target.dropAt, CPoint(100, 100)) << "client coordinates of the target";
  EXPECT_EQ(target.enters, 1);
  EXPECT_GE(target.overs, 1);
  EXPECT_GE(target.scrolls, target.overs) << "each move asks about scrolling first";
  EXPECT_EQ(target.leaves, 0) << "a drop is no leave";
  EXPECT_TRUE(target.lastKeys & MK_LBUTTON);
}

TEST_F(DragDrop, CtrlCopiesAndEscapeCancels) {
  inject::KeyDown(VK_CONTROL);
  DragRow(0, kInTarget);
  inject::KeyUp(VK_CONTROL);
  PumpInput();
  EXPECT_EQ(target.dropped, "camera 0");
  EXPECT_EQ(source.result, DROPEFFECT_COPY);
  EXPECT_TRUE(target.lastKeys & MK_CONTROL);

  target.drops = 0;
  DragRow(1, kInTarget, /*escape=*/true);
  EXPECT_EQ(source.drags, 2);
  EXPECT_EQ(source.result, DROPEFFECT_NONE);
  EXPECT_EQ(target.drops, 0);
  EXPECT_EQ(target.leaves, 1) << "the target under the pointer hears the cancel";
}

TEST_F(DragDrop, OnlyRegisteredWindowsTakeDrops) {
  // A second registration of the window fails, whoever asks.
  CTextTarget other;
  EXPECT_FALSE(other.Register(&dest));
  EXPECT_FALSE(target.Register(&dest));

  DragRow(3, POINT{360, 100});  // between the windows
  EXPECT_EQ(source.result, DROPEFFECT_NONE);
  target.Revoke();
  DragRow(3, kInTarget);
  EXPECT_EQ(source.result, DROPEFFECT_NONE);
  EXPECT_EQ(target.enters, 0);
  // Once revoked, another target may take the window.
  ASSERT_TRUE(other.Register(&dest));
  DragRow(4, kInTarget);
  EXPECT_EQ(other.dropped, "camera 4");
  other.Revoke();
}

// The grid's way of building clipboard text: rows written into a shared
// file, the block detached (no longer than what was written) and handed to
// a data source.
TEST_F(DragDrop, SharedFileBuildsABlockForTheClipboard) {
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 16);
  std::string rows;
  for (int i = 0; i < 10; ++i) rows += "cam " + std::to_string(i) + "\t" + std::to_string(i * 10) + "\n";
  ASSERT_TRUE(file.Write(rows.data(), static_cast<UINT>(rows.size())));
  ASSERT_TRUE(file.Write("", 1));
  EXPECT_EQ(file.GetLength(), rows.size() + 1);
  file.SeekToBegin();
  char first[6] = {};
  EXPECT_EQ(file.Read(first, 5), 5u);
  EXPECT_STREQ(first, "cam 0");
  EXPECT_EQ(file.Seek(-2, CSharedFile::end), static_cast<LONG>(rows.size() - 1));
  EXPECT_EQ(file.Seek(-1, CSharedFile::begin), -1);

  HGLOBAL block = file.Detach();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), rows.size() + 1);
  EXPECT_EQ(file.GetLength(), 0u);
  auto* put = new COleDataSource;
  put->CacheGlobalData(CF_TEXT, block);
  put->SetClipboard();
  COleDataObject data;
  data.AttachClipboard();
  EXPECT_EQ(TextOf(data.GetGlobalData(CF_TEXT)), rows);

  // An adopted block that may not grow refuses a write past its end.
  CSharedFile fixed;
  fixed.SetHandle(TextBlock("abc"), FALSE);
  EXPECT_EQ(fixed.GetLength(), 4u);
  fixed.SeekToEnd();
  EXPECT_FALSE(fixed.Write("more", 4));
  EXPECT_EQ(fixed.GetLength(), 4u);
  COleDataSource::FlushClipboard();
}

TEST_F(DragDrop, DataSourceOnTheClipboard) {
  auto* put = new COleDataSource;  // the clipboard takes it
  put->CacheGlobalData(CF_TEXT, TextBlock("1\t2\t3"));
  put->SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), put);

  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_DIB));
  EXPECT_EQ(TextOf(data.GetGlobalData(CF_TEXT)), "1\t2\t3");
  EXPECT_EQ(data.GetGlobalData(CF_DIB), nullptr);

  // Plain clipboard calls see the same text; a window that empties the
  // clipboard ends the source's ownership.
  ASSERT_TRUE(OpenClipboard(dest.GetSafeHwnd()));
  EXPECT_EQ(TextOf(TextBlock(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))))), "1\t2\t3");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));

  // A second source replaces (and deletes) the first; flushing keeps the data.
  auto* again = new COleDataSource;
  again->CacheGlobalData(CF_TEXT, TextBlock("again"));
  again->SetClipboard();
  COleDataSource::FlushClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
  EXPECT_EQ(TextOf(data.GetGlobalData(CF_TEXT)), "again");
}

// The drag image follows the pointer over every window, lets the pointer
// through to the windows beneath, and shows only the image's own pixels.
TEST_F(DragDrop, DragImageFollowsThePointerOverTheWindows) {
  CImageList images;
  ASSERT_TRUE(images.Create(12, 12, ILC_COLOR24 | ILC_MASK, 2, 2));
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&dc, 24, 12);
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, 24, 12, RGB(255, 0, 255));
    dc.FillSolidRect(12, 2, 10, 8, RGB(0, 120, 0));  // image 1: a green bar on a masked field
    dc.SelectObject(old);
    ASSERT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
  }
  ASSERT_TRUE(images.BeginDrag(1, CPoint(6, 6)));
  EXPECT_FALSE(images.BeginDrag(0, CPoint(0, 0))) << "one drag image at a time";
  EXPECT_EQ(dvr::DragImageWindow(), HWND());

  ASSERT_TRUE(CImageList::DragEnter(&source, CPoint(100, 50)));
  HWND shown = dvr::DragImageWindow();
  ASSERT_NE(shown, HWND());
  CRect at;
  ::GetWindowRect(shown, &at);
  EXPECT_EQ(at, CRect(94, 44, 106, 56));  // the hot spot on the point
  EXPECT_EQ(::WindowFromPoint(CPoint(100, 50)), source.list.GetSafeHwnd()) << "the pointer passes through";
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(shown, std::string(DVR_VIEWS_TESTDATA) + "/drag_image.png"), "");

  ASSERT_TRUE(CImageList::DragMove(CPoint(450, 60)));  // over the other window
  ::GetWindowRect(shown, &at);
  EXPECT_EQ(at.TopLeft(), CPoint(444, 54));
  EXPECT_EQ(::WindowFromPoint(CPoint(450, 60)), dest.GetSafeHwnd());

  ASSERT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_EQ(dvr::DragImageWindow(), HWND());
  ASSERT_TRUE(CImageList::DragShowNolock(TRUE));
  ASSERT_TRUE(CImageList::DragLeave(&source));
  EXPECT_EQ(dvr::DragImageWindow(), HWND());
  CImageList::EndDrag();
  EXPECT_FALSE(::IsWindow(shown));
  EXPECT_FALSE(CImageList::DragMove(CPoint(0, 0))) << "no drag any more";
  ASSERT_TRUE(images.BeginDrag(0, CPoint(0, 0)));
  CImageList::EndDrag();
}

}  // namespace
}  // namespace drag_drop_test
