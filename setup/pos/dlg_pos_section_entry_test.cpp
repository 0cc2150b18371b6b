// The POS section entry editor with the default skin, driven by its
// controls.
#include "setup/pos/dlg_pos_section_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/dialog_test_support.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_section_test_support.h"

namespace corvane::pos::testing {
namespace {

using Entry = dvr::testing::Scripted<CDlgPosSectionEntry>;

// Walks one Invalid entry through position and comparison changes, checking after each choice
// which fields are enabled and which were reset.
TEST_F(SectionEntry, InvalidEntriesOfferTheUntilComparisonsOnlyWithAPosition) {
  Entry e;
  e.SetEntry(kSectionInvalid, 1, 0, 0, 0, "AB", "", 0, 0, nullptr);
  e.steps = {[](Entry& p) {
    EXPECT_EQ(ComboCount(p, kEntryComparison), 6);
    EXPECT_FALSE(Enabled(p, kEntryOffset));
    EXPECT_FALSE(Enabled(p, kEntryLength));
    // Position 1 is "Start": the list grows from 6 to 9 rows, the comparison goes back to row 0
    // and the offset opens.
    Choose(p, kEntryPosition, 1);
    EXPECT_EQ(ComboCount(p, kEntryComparison), 9);
    EXPECT_EQ(ComboChoice(p, kEntryComparison), 0);
    EXPECT_TRUE(Enabled(p, kEntryOffset));
    SetText(p, kEntryOffset, "12");
    Choose(p, kEntryComparison, 8);  // "None"
    EXPECT_EQ(TextOf(p, kEntryData), "");
    EXPECT_FALSE(Enabled(p, kEntryData));
    EXPECT_TRUE(Enabled(p, kEntryLength));
    SetText(p, kEntryLength, "7");
    // Leaving "None" for row 2 must undo it: the 7 typed as length becomes "0" and the data field
    // opens again.
    Choose(p, kEntryComparison, 2);
    EXPECT_EQ(TextOf(p, kEntryLength), "0");
    EXPECT_FALSE(Enabled(p, kEntryLength));
    EXPECT_TRUE(Enabled(p, kEntryData));
    Choose(p, kEntryPosition, 0);
    EXPECT_EQ(TextOf(p, kEntryOffset), "0");
    EXPECT_FALSE(Enabled(p, kEntryOffset));
    EXPECT_EQ(ComboCount(p, kEntryComparison), 6);
  }};
  // No step presses OK or Close, so the run ends with the popup still open.
  EXPECT_EQ(e.DoModal(), dvr::testing::kStayedOpen);
}

TEST_F(SectionEntry, AnInvalidEntryComparedByLengthOpensWithTheLengthEditable) {
  Entry e;
  // Position 2 makes the nine-row list, in which code 9 is row 8. The offset 3 and length 40 must
  // appear as they came in.
  e.SetEntry(kSectionInvalid, 0, 2, 0, kComparisonNone, "", "", 3, 40, nullptr);
  e.steps = {[](Entry& p) {
               EXPECT_EQ(ComboChoice(p, kEntryComparison), 8);
               EXPECT_TRUE(Enabled(p, kEntryLength));
               EXPECT_FALSE(Enabled(p, kEntryData));
               EXPECT_EQ(TextOf(p, kEntryLength), "40");
               EXPECT_EQ(TextOf(p, kEntryOffset), "3");
             },
             [](Entry& p) { ClickOn(p, kEntryOk); }};
  // OK with nothing changed has to turn row 8 back into code 9 and keep the length.
  ASSERT_EQ(e.DoModal(), IDOK);
  const Values v = Read(e);
  EXPECT_EQ(v.code[1], 2);
  EXPECT_EQ(v.code[3], kComparisonNone);
  EXPECT_EQ(v.length, 40);
}

// The length field is set to 99 in each case, and the expected length still comes from the text:
// parsed bytes for representation 0, characters for 1. The 300-byte text shows that long input is
// counted in full.
TEST_F(SectionEntry, AdditionalEntriesTakeTheirLengthFromTheText) {
  struct Case {
    int representation;
    std::string text;
    int length;
  } cases[] = {
      {0, "0D 0A 41", 3},
      {1, "ABC", 3},
      {0, "0D 0A4 1", 1},  // a token of three digits ends the count
      {0, [] {
         std::string t;
         for (int i = 0; i < 300; ++i) t += "41 ";
         return t;
       }(),
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Entry e;
    e.SetEntry(kSectionAdditional, c.representation, 1, 0, 0, "", "", 0, 99, nullptr);
    e.steps = {[&c](Entry& p) {
                 SetText(p, kEntryData, c.text);
                 SetText(p, kEntryLength, "99");
               },
               [](Entry& p) { ClickOn(p, kEntryOk); }};
    ASSERT_EQ(e.DoModal(), IDOK);
    const Values v = Read(e);
    EXPECT_EQ(v.length, c.length);
    // The third code came in as 0; OK sets it to 8, which is what makes the length come from the
    // text.
    EXPECT_EQ(v.code[2], 8);
  }
}

TEST_F(SectionEntry, OkMarksTheOffsetAndKeepsACodeTheComboDoesNotOffer) {
  Entry e;
  // A transaction break read with comparison "None", which its six-entry
  // combo does not list.
  e.SetEntry(2, 1, 1, 3, kComparisonNone, "X", "", 5, 0, nullptr);
  // Code 9 asks for row 8 of a six-row list, so nothing is selected and OK must return the 9
  // untouched. The third code, 3 on the way in, becomes 8, and the offset typed here replaces the
  // 5.
  e.steps = {[](Entry& p) {
               EXPECT_EQ(ComboChoice(p, kEntryComparison), -1);
               SetText(p, kEntryOffset, "6");
             },
             [](Entry& p) { ClickOn(p, kEntryOk); }};
  ASSERT_EQ(e.DoModal(), IDOK);
  const Values v = Read(e);
  EXPECT_EQ(v.code[0], 1);
  EXPECT_EQ(v.code[1], 1);
  EXPECT_EQ(v.code[2], 8);
  EXPECT_EQ(v.code[3], kComparisonNone);
  EXPECT_EQ(v.offset, 6);
  EXPECT_EQ(v.text, "X");
}

// The popup shrinks from 235 to 100 in height, and the data field moves to its own place, so both
// the window and the field position are checked.
TEST_F(SectionEntry, HiddenStringsUseTheSmallWindow) {
  Entry e;
  e.SetHideString(kSectionHideString, "1234");
  e.steps = {[](Entry& p) {
               CRect window;
               p.GetWindowRect(&window);
               EXPECT_EQ(window.Size(), CSize(400, 100));
               EXPECT_EQ(TextOf(p, kEntryLabel4), "Hide String");
               CRect edit;
               p.GetDlgItem(kEntryData)->GetWindowRect(&edit);
               p.ScreenToClient(&edit);
               EXPECT_EQ(edit.TopLeft(), CPoint(120, 20));
               EXPECT_EQ(TextOf(p, kEntryData), "1234");
               SetText(p, kEntryData, "9876");
             },
             [](Entry& p) { ClickOn(p, kEntryOk); }};
  ASSERT_EQ(e.DoModal(), IDOK);
  // A hidden string has no codes to read back, so GetText is enough here.
  CString text;
  e.GetText(text);
  EXPECT_EQ(text, "9876");
}

}  // namespace
}  // namespace corvane::pos::testing

