// The viewer grid's mouse: what the parent hears at a press and at the
// release, the press that prepares an edit, double clicks and the border.
#include <gtest/gtest.h>

#include "viewer/grid/lyskor_grid_test_support.h"

namespace lyskor::testing {
namespace {

using grid_testing::AddImage;

class ViewerGridMouse : public ViewerGridTest {
 protected:
  void Press(const CPoint& p) {
    Later();
    dvr::inject::MoveTo(p.x, p.y);
    dvr::inject::ButtonDown(p.x, p.y);
    Pump();
  }
  void Release(const CPoint& p) {
    dvr::inject::ButtonUp(p.x, p.y);
    Pump();
  }
};

TEST_F(ViewerGridMouse, APlainClickTellsTheChangeAtThePressAndTheClickAtTheRelease) {
  Press(At(3, 2));
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-100, 3, 2}}));
  Release(At(3, 2));
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-101, 3, 2}, {-2, 3, 2}}));
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(3, 2));
  EXPECT_TRUE(grid.IsCellSelected(3, 2));
}

TEST_F(ViewerGridMouse, APressThatPreparesAnEditTellsNoSelectionChange) {
  Press(At(1, 1));
  EXPECT_TRUE(host.Take().empty());
  Release(At(1, 1));
  ASSERT_TRUE(Editor());
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-105, 1, 1}}));
  grid_testing::Press(VK_ESCAPE);

  // With Ctrl held the focus cell is selected like any other; no editor.
  WithKeyHeld(VK_CONTROL, [&] { Click(At(1, 1)); });
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(grid.IsCellSelected(1, 1));
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-100, 1, 1}, {-101, 1, 1}, {-2, 1, 1}}));
}

TEST_F(ViewerGridMouse, ThePicturesMarginIsNoPlaceToStartAnEdit) {
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  AddImage(images, RGB(255, 0, 0));
  grid.SetImageList(&images);
  grid.SetItemImage(1, 1, 0);
  grid.SetItemImage(2, 2, 0);
  Pump();

  // A click on the focus cell's picture selects, opens nothing.
  Click(At(1, 1, 4));
  EXPECT_FALSE(Editor());
  EXPECT_TRUE(grid.IsCellSelected(1, 1));

  // A double click on the picture: -3 without an editor; on the text: the
  // editor, then -3.
  host.heard.clear();
  Later();
  dvr::inject::DoubleClick(At(2, 2, 4).x, At(2, 2, 4).y);
  Pump();
  EXPECT_FALSE(Editor());
  EXPECT_EQ(host.Count(-3), 1);
  EXPECT_EQ(host.Count(-105), 0);

  host.heard.clear();
  Later();
  dvr::inject::DoubleClick(At(3, 3).x, At(3, 3).y);
  Pump();
  EXPECT_TRUE(Editor());
  const auto heard = host.Take();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), Heard(-3, 3, 3));
  grid_testing::Press(VK_ESCAPE);
  grid.SetImageList(nullptr);
}

TEST_F(ViewerGridMouse, ReleasingAnUndraggedSelectionClearsItAndTheFocus) {
  grid.EnableDragAndDrop(TRUE);
  grid.SetSelectedRange(1, 1, 1, 3);
  host.heard.clear();
  Press(At(1, 2));
  EXPECT_TRUE(host.Take().empty()) << "a press that prepares a drag";
  Release(At(1, 2));
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-2, 1, 2}, {-100, 1, 2}, {-101, -1, -1}}));
  EXPECT_EQ(grid.GetSelectedCount(), 0);
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(-1, -1));
}

// On a border means nearer than the capture range: at the range itself a
// press selects instead of sizing.
TEST_F(ViewerGridMouse, TheBorderIsStrictlyInsideTheCaptureRange) {
  CRect heading;
  ASSERT_TRUE(grid.GetCellRect(0, 1, heading));
  CPoint near(heading.right - 2, heading.CenterPoint().y), far(heading.right - 3, heading.CenterPoint().y);
  EXPECT_TRUE(grid.IsOnColumnDivider(near));
  EXPECT_FALSE(grid.IsOnColumnDivider(far));
}

}  // namespace
}  // namespace lyskor::testing
