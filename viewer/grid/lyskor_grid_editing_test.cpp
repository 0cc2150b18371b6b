// The viewer grid's edit protocol (who may refuse an edit and when the
// parent hears of it), walking from editor to editor, and pasting.
#include <gtest/gtest.h>

#include <cstring>

#include "viewer/grid/lyskor_grid_test_support.h"

namespace lyskor::testing {
namespace {

constexpr BYTE kF2 = VK_F1 + 1;

class ViewerGridEditing : public ViewerGridTest {};

TEST_F(ViewerGridEditing, AnUnchangedTextIsNotAnnouncedNorMarked) {
  grid_testing::Press(kF2);
  ASSERT_TRUE(Editor());
  grid_testing::Press(VK_RETURN);
  EXPECT_FALSE(Editor());
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-105, 1, 1}}));
  EXPECT_FALSE(grid.GetModified(1, 1));
}

TEST_F(ViewerGridEditing, AChangedTextIsAnnouncedOnceAndMarked) {
  grid_testing::Press(kF2);
  grid_testing::Type("x");
  grid_testing::Press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1x");
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-105, 1, 1}, {-106, 1, 1}}));
  EXPECT_TRUE(grid.GetModified(1, 1));
}

TEST_F(ViewerGridEditing, RefusalsKeepTheOldText) {
  // The parent refuses the start: no editor opens.
  host.Reply(LVN_BEGINLABELEDIT, -1);
  grid_testing::Press(kF2);
  EXPECT_FALSE(Editor());
  grid_testing::Type("q");
  EXPECT_FALSE(Editor());
  host.Reply(LVN_BEGINLABELEDIT, 0);

  // The parent refuses the new text: the old one comes back, unmarked.
  host.Reply(LVN_ENDLABELEDIT, -1);
  grid_testing::Press(kF2);
  grid_testing::Type("zz");
  grid_testing::Press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1");
  EXPECT_FALSE(grid.GetModified(1, 1));
  EXPECT_EQ(host.Count(-106), 1);
}

// A cell that refuses texts of its own: the parent never hears of them.
class DigitsOnlyCell : public CGridCell {
  DECLARE_DYNCREATE(DigitsOnlyCell)
 public:
  BOOL ValidateEdit(LPCSTR szText) override { return std::strspn(szText, "0123456789") == std::strlen(szText); }
};
IMPLEMENT_DYNCREATE(DigitsOnlyCell, CGridCell)

TEST_F(ViewerGridEditing, TheCellsOwnValidationRefusesBeforeTheParentHears) {
  ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(DigitsOnlyCell)));
  grid_testing::Press(kF2);
  grid_testing::Type("x");
  grid_testing::Press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1");
  EXPECT_EQ(host.Count(-106), 0);
  EXPECT_FALSE(grid.GetModified(1, 1));

  grid.SetItemText(1, 1, "12");
  grid_testing::Press(kF2);
  grid_testing::Type("3");
  grid_testing::Press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, 1), "123");
  EXPECT_EQ(host.Count(-106), 1);
}

TEST_F(ViewerGridEditing, TabAndArrowsThatEndAnEditOpenTheNextCell) {
  grid_testing::Press(kF2);
  grid_testing::Type("a");
  grid_testing::Press(VK_TAB);
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1a");
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(1, 2));
  ASSERT_TRUE(Editor());
  EXPECT_EQ(EditorText(), "r1c2");
  grid_testing::Type("b");  // the text was selected whole: typing replaces it
  grid_testing::Press(VK_DOWN);
  EXPECT_EQ(grid.GetItemText(1, 2), "b");
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(2, 2));
  EXPECT_TRUE(Editor());
}

// Typing into the grid while its focus cell's editor is open goes to that
// editor; no second one opens.
TEST_F(ViewerGridEditing, CharactersForAnOpenEditorGoToIt) {
  grid_testing::Press(kF2);
  HWND editor = Editor();
  ASSERT_TRUE(editor);
  grid.SendMessage(WM_CHAR, 'k');
  Pump();
  EXPECT_EQ(Editor(), editor);
  EXPECT_EQ(EditorText(), "r1c1k");
  int editors = 0;
  for (HWND child = ::GetWindow(grid.GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    editors += ::GetDlgCtrlID(child) == IDC_GRID_INPLACE;
  }
  EXPECT_EQ(editors, 1);
}

// --- pasting ---

void PutOnClipboard(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());  // no zero byte at the end
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(HWND()));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

class ViewerGridPaste : public ViewerGridTest {
 protected:
  void SetUp() override {
    grid.SetRowHeight(2, 0);
    PutOnClipboard("a\tb\r\nc,d");
  }
  void Paste() {
    WithKeyHeld(VK_CONTROL, [] { grid_testing::Press('V'); });
  }
};

TEST_F(ViewerGridPaste, LinesAndPiecesLandInTheShownCellsAndAreSelected) {
  Paste();
  EXPECT_EQ(grid.GetItemText(1, 1), "a");
  EXPECT_EQ(grid.GetItemText(1, 2), "b") << "no carriage return left behind";
  EXPECT_EQ(grid.GetItemText(2, 1), "r2c1") << "the hidden row is passed over";
  EXPECT_EQ(grid.GetItemText(3, 1), "c");
  EXPECT_EQ(grid.GetItemText(3, 2), "d");
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(1, 1, 3, 2));
  EXPECT_EQ(host.Count(-106), 4);
}

TEST_F(ViewerGridPaste, GoesToTheTopLeftOfTheSelection) {
  grid.SetSelectedRange(3, 3, 4, 4);
  Paste();
  EXPECT_EQ(grid.GetItemText(3, 3), "a");
  EXPECT_EQ(grid.GetItemText(3, 4), "b");
  EXPECT_EQ(grid.GetItemText(4, 3), "c");
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1");
}

TEST_F(ViewerGridPaste, RefusedCellsAndAReadOnlyGridKeepTheirTexts) {
  host.Reply(LVN_ENDLABELEDIT, -1);
  Paste();
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1");
  EXPECT_EQ(grid.GetItemText(3, 2), "r3c2");
  EXPECT_FALSE(grid.GetModified(3, 2));
  host.Reply(LVN_ENDLABELEDIT, 0);

  grid.SetItemState(3, 2, grid.GetItemState(3, 2) | GCS_READONLY);
  Paste();
  EXPECT_EQ(grid.GetItemText(3, 1), "c");
  EXPECT_EQ(grid.GetItemText(3, 2), "r3c2");

  grid.SetItemText(1, 1, "kept");
  grid.SetEditable(FALSE);
  Paste();
  EXPECT_EQ(grid.GetItemText(1, 1), "kept");
}

// Outside text of any length: the paste stops at the grid's last row and
// column and reads no byte past the block.
TEST_F(ViewerGridPaste, AHugeBlockStopsAtTheGridsEnd) {
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "1,2,3,4,5,6,7\n";
  PutOnClipboard(lines + "\xff\x01tail");
  Paste();
  EXPECT_EQ(grid.GetItemText(4, 4), "4");
  EXPECT_EQ(grid.GetItemText(1, 1), "1");
  EXPECT_EQ(host.Count(-106), 3 * 4);
}

TEST_F(ViewerGridPaste, IntoAnOpenEditorWhenTheCellIsBeingEdited) {
  PutOnClipboard(std::string("pasted", 7));
  grid_testing::Press(kF2);
  ASSERT_TRUE(Editor());
  grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
  Pump();
  EXPECT_EQ(EditorText(), "r1c1pasted");
  EXPECT_EQ(grid.GetItemText(1, 2), "r1c2");
}

TEST_F(ViewerGridEditing, SelectAllTellsTheParentAroundIt) {
  Click(At(3, 3));
  host.heard.clear();
  WithKeyHeld(VK_CONTROL, [] { grid_testing::Press('A'); });
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(1, 1, 4, 4));
  EXPECT_EQ(host.Take(), (std::vector<Heard>{{-100, 3, 3}, {-101, 3, 3}}));
}

}  // namespace
}  // namespace lyskor::testing
