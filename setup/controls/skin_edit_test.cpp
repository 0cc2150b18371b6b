// The filtered edit and the masked edit, typed into as a person types.
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_mask_edit.h"
#include "setup/controls/edits_test_support.h"

namespace {

using namespace corvane::edits_testing;

using SkinEditTest = EditsTest;

// Types the same strings into a filtered and a plain edit, so a character missing from the first
// but present in the second was dropped by the filter and not by the typing helper.
TEST_F(SkinEditTest, TheFilterLetsOnlyLettersDigitsSpaceAndBackspaceThrough) {
  CSkinEdit filtered, plain;
  ASSERT_TRUE(filtered.Create(ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &parent, 101, 1));
  ASSERT_TRUE(plain.Create(ES_AUTOHSCROLL, CRect(10, 40, 200, 62), &parent, 102, 0));
  const struct {
    const char* typed;
    const char* filtered;
  } cases[] = {
      {"Cam 01", "Cam 01"},
      {"a-b.c", "abc"},
      {"1,2;3!?", "123"},
      {"x_y/z@", "xyz"},
  };
  for (const auto& c : cases) {
    for (CSkinEdit* edit : {&filtered, &plain}) {
      edit->SetWindowText("");
      Focus(*edit);
      Type(c.typed);
    }
    EXPECT_EQ(TextOf(&filtered), c.filtered) << c.typed;
    EXPECT_EQ(TextOf(&plain), c.typed);
  }
  // The last row left "xyz" in the filtered edit, so one backspace must give "xy".
  Focus(filtered);
  Press(VK_BACK);
  EXPECT_EQ(TextOf(&filtered), "xy");
  // Only ES_AUTOHSCROLL was passed in; the other two styles show what Create adds.
  EXPECT_EQ(filtered.GetStyle() & (WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
            static_cast<DWORD>(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL));
}

class MaskEditTest : public EditsTest {
 protected:
  // The mask has ten positions, with literals at 4 and 7 and eight places for digits. Each test
  // starts with an empty mask and the caret at 0.
  void SetUp() override {
    ASSERT_TRUE(edit.Create(CRect(10, 10, 200, 32), &parent, 103));
    edit.SetMask("####-##-##");
    Focus(edit);
    edit.SetSel(0, 0);
  }
  int Caret() const {
    int start = 0, end = 0;
    edit.GetSel(start, end);
    return end;
  }
  void CaretAt(int pos) { edit.SetSel(pos, pos); }

  CSkinMaskEdit edit;
};

TEST_F(MaskEditTest, TypingFillsInputPositionsAndTheCaretSkipsLiterals) {
  EXPECT_EQ(TextOf(&edit), "____-__-__");
  const struct {
    const char* typed;
    const char* shown;
    int caret;
  } steps[] = {
      {"202", "202_-__-__", 3},
      {"x", "202_-__-__", 3},  // a letter where a digit belongs vanishes, the caret stays
      {"4", "2024-__-__", 5},  // the caret jumps the '-'
      {"05", "2024-05-__", 8},
      {"12", "2024-05-12", 10},
      {"9", "2024-05-12", 10},  // past the end of the mask: refused
  };
  // The steps build on each other: each row types into the text and caret the previous row left.
  for (const auto& s : steps) {
    Type(s.typed);
    EXPECT_EQ(TextOf(&edit), s.shown) << "after " << s.typed;
    EXPECT_EQ(Caret(), s.caret) << "after " << s.typed;
  }
  CaretAt(1);
  Type("7");
  EXPECT_EQ(TextOf(&edit), "2724-05-12") << "typing overwrites";
}

// In "2024-05-__" the second '-' is position 7. From caret 8 the first backspace only steps back
// over it to 7; the second clears the 5 at position 6 and stops there.
TEST_F(MaskEditTest, BackspaceRestoresALiteralAndThenClearsThePositionBeforeIt) {
  edit.SetText("202405");
  EXPECT_EQ(TextOf(&edit), "2024-05-__");
  CaretAt(8);  // just right of the second '-'
  Press(VK_BACK);
  EXPECT_EQ(TextOf(&edit), "2024-05-__");
  EXPECT_EQ(Caret(), 7);
  Press(VK_BACK);
  EXPECT_EQ(TextOf(&edit), "2024-0_-__");
  EXPECT_EQ(Caret(), 6);
  CaretAt(0);
  Press(VK_BACK);
  EXPECT_EQ(TextOf(&edit), "2024-0_-__");
  EXPECT_EQ(Caret(), 0);
}

// Clearing does not close the gap: the 0 at position 5 becomes a placeholder, the 5 after it stays
// where it is, and the caret moves on to 6.
TEST_F(MaskEditTest, DeleteEmptiesThePositionUnderTheCaret) {
  edit.SetText("20240512");
  CaretAt(5);
  Press(VK_DELETE);
  EXPECT_EQ(TextOf(&edit), "2024-_5-12");
  EXPECT_EQ(Caret(), 6);
  CaretAt(4);
  Press(VK_DELETE);
  EXPECT_EQ(TextOf(&edit), "2024-_5-12") << "a literal comes back";
}

// The mask takes eight digits, so the last two of "2024051299" are dropped.
TEST_F(MaskEditTest, SetTextFillsInputPositionsInOrderAndLeavesTheRestEmpty) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {{"2024", "2024-__-__"}, {"", "____-__-__"}, {"2024051299", "2024-05-12"}};
  for (const auto& c : cases) {
    edit.SetText(c.value);
    EXPECT_EQ(TextOf(&edit), c.shown) << c.value;
  }
}

TEST_F(MaskEditTest, AQuestionMarkTakesALetterAndThePlaceholderCanBeChosen) {
  edit.SetMask("?" "?-##", '*');
  EXPECT_EQ(TextOf(&edit), "**-**");
  CaretAt(0);
  // The 1 is refused at the second letter position and the caret waits there, so B fills it.
  Type("a1B");
  EXPECT_EQ(TextOf(&edit), "aB-**");
  Type("-9");
  EXPECT_EQ(TextOf(&edit), "aB-9*");
}

}  // namespace
