// The POS section list with the default skin over a real Pyrrin object
// and device file; the entry editor it opens is the real one.
#include "setup/pos/dlg_pos_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_list.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/pos/pos_event_info.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_section_test_support.h"

namespace corvane::pos::testing {
namespace {

using Section = dvr::testing::Scripted<CDlgPosSection>;
using Step = std::function<void(Section&)>;

// The file behind device kDevice; the tests read and write it directly to see what the popup and
// the library left there.
constexpr const char* kDeviceFile = "C:\\pos\\DV\\devtype1.ini";

// Turns the Windows style path into one the standard file streams can open on the machine running
// the tests.
std::filesystem::path Host(const char* path) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(path, &host));
  return host;
}

// Read in binary mode, so a comparison before and after a run covers the exact bytes, line ends
// included.
std::string DeviceFileText() {
  std::ifstream in(Host(kDeviceFile), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file. The stream is a temporary, so it is closed at the end of the statement
// and the text is there before a popup reads it.
void PutDeviceFile(const std::string& text) {
  std::ofstream(Host(kDeviceFile), std::ios::binary) << text;
}

std::string Key(const char* key) {
  char text[300] = {};
  GetPrivateProfileString("HIDESTRING", key, "<none>", text, sizeof text, kDeviceFile);
  return text;
}

// An entry as the library hands it out, over a caller's bytes.
POSSECTIONITEM Item(BYTE position, BYTE representation, const char* data, std::uint32_t length,
                    POSEVENTINFO* event = nullptr) {
  // Offset 4 and length 5 are fixed, which is where the "4" and "5" in the expected columns come
  // from. The item just points at the caller's bytes, so they must outlive it.
  POSSECTIONITEM item{};
  item.dwLength = length;
  item.byPosition = position;
  item.byRepresentation = representation;
  item.pData = reinterpret_cast<BYTE*>(const_cast<char*>(data));
  item.nOffset = 4;
  item.nLength = 5;
  item.pEvent = event;
  return item;
}

std::vector<std::string> Columns(int kind, const PosSectionRow& row) {
  std::vector<std::string> texts;
  for (const CString& text : FormatPosSectionRow(kind, row)) texts.emplace_back(text);
  return texts;
}

// Each byte carries two codes. In byPosition the upper half is the position and the lower the
// sub-code; in byRepresentation the upper half is the representation and the lower the comparison,
// or the event flag for kind 7. So 0x24 with 0x1C is End, Ascii and comparison 12, which is out of
// range and reads as 0, "=".
TEST(PosSectionEntries, LibraryEntriesListAsTheirCodesTexts) {
  POSEVENTINFO event{};
  // The second value, 2, is checked later through the row's copy of the record.
  std::uint32_t relay[2] = {1, 2};
  event.pBlock[1] = relay;
  const char hexa[] = {0x0D, 0x0A};
  struct Case {
    int kind;
    POSSECTIONITEM item;
    std::vector<std::string> columns;
    bool hasEvent;
  } cases[] = {
      {3, Item(0x10, 0x10, "ABC", 3), {"Ascii", "Start", "4", "=", "5", "ABC"}, false},
      {3, Item(0x00, 0x00, hexa, 2), {"Hexa", "None", "4", "=", "5", "0D 0A"}, false},
      {4, Item(0x24, 0x1C, "A", 1), {"Ascii", "End", "4", "=", "5", "A"}, false},  // comparison 12 reads as 0
      {5, Item(0x10, 0x19, "A", 1), {"Ascii", "Start", "4", "None", "5", "A"}, false},
      {4, Item(0xF0, 0x30, "A", 1), {"Hexa", "None", "4", "=", "5", "41"}, false},  // codes out of range
      {7, Item(0x00, 0x11, "SALE", 4, &event), {"Ascii", "SALE", "USE"}, true},
      {7, Item(0x00, 0x10, "SALE", 4, &event), {"Ascii", "SALE", "NOT USE"}, false},
      {3, Item(0x00, 0x10, "ABCDEF", 2), {"Ascii", "None", "4", "=", "5", "AB"}, false},  // no read past the length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns.back());
    // The zeroed second item lies beyond the count of 1.
    POSSECTIONITEM items[2] = {c.item, {}};
    POSSECTIONDATA data{1, items, nullptr};
    PosSectionRow row;
    ASSERT_TRUE(ReadPosSectionEntry(&data, c.kind, 0, row));
    EXPECT_EQ(Columns(c.kind, row), c.columns);
    // The last two event cases pass the same record; just the one with its flag on, 0x11, may
    // receive a copy.
    EXPECT_EQ(row.pEvent != nullptr, c.hasEvent);
    if (row.pEvent) {
      // A different address with the same content proves that the block was copied and not shared.
      EXPECT_NE(row.pEvent->pBlock[1], relay);  // a copy of its own
      EXPECT_EQ(row.pEvent->pBlock[1][1], 2u);
    }
    // No list owns this row, so the test frees the record itself.
    FreePosEventInfo(row.pEvent);
  }
}

// Position 0x20 reads as 2, "End". The replacement comes from the second array at the same index,
// and its representation gets a column of its own.
TEST(PosSectionEntries, ReplaceEntriesListSixColumnsAndNeedTheirReplacement) {
  POSSECTIONITEM items[2] = {Item(0x20, 0x10, "ABC", 3), {}};
  POSSECTIONITEM with[2] = {Item(0, 0x10, "X", 1), {}};
  POSSECTIONDATA data{1, items, with};
  PosSectionRow row;
  ASSERT_TRUE(ReadPosSectionEntry(&data, kSectionReplace, 0, row));
  EXPECT_EQ(Columns(kSectionReplace, row), (std::vector<std::string>{"Ascii", "ABC", "Ascii", "X", "End", "4"}));
  // The item says 5, but a Replace row has no length, so the field keeps its initial 0.
  EXPECT_EQ(row.nLength, 0);

  // Without the replacement array the entry is unusable even though its search text is still
  // there.
  data.pReplace = nullptr;
  PosSectionRow none;
  EXPECT_FALSE(ReadPosSectionEntry(&data, kSectionReplace, 0, none));
}

// Entry 1 has no data, so it must be refused although entry 2 after it is good. Index 3 equals the
// count, and the last case claims 5 entries without an array.
TEST(PosSectionEntries, ReadingStopsAtTheFirstUnusableEntry) {
  POSSECTIONITEM items[3] = {Item(0, 0x10, "A", 1), Item(0, 0x10, nullptr, 0), Item(0, 0x10, "C", 1)};
  POSSECTIONDATA data{3, items, nullptr};
  PosSectionRow row;
  EXPECT_TRUE(ReadPosSectionEntry(&data, 3, 0, row));
  EXPECT_FALSE(ReadPosSectionEntry(&data, 3, 1, row));
  EXPECT_FALSE(ReadPosSectionEntry(&data, 3, 3, row));  // the count is the end
  EXPECT_FALSE(ReadPosSectionEntry(nullptr, 3, 0, row));
  POSSECTIONDATA empty{5, nullptr, nullptr};
  EXPECT_FALSE(ReadPosSectionEntry(&empty, 3, 0, row));
}

// Steps that add a Replace row through the editor.
std::vector<Step> AddReplaceRow(const char* search, const char* replacement) {
  // Adding takes two steps, as the first opens the editor and the second works inside it. The
  // editor may not be up when the second step first runs, so the step asks to be run again. The
  // texts are captured as pointers and must live until the steps have run; the callers pass
  // literals.
  return {[](Section& s) { ClickOn(s, kSectionAdd); },
          [search, replacement](Section& s) {
            auto* editor = Nested<CDlgPosSectionEntry>();
            if (!editor) return s.RunAgainLater();
            SetText(*editor, kEntryText, search);
            SetText(*editor, kEntryData, replacement);
            Choose(*editor, kEntryRepresentation, 1);
            // In a Replace entry this combo is the replacement's representation, so row 1 means
            // Ascii and not "<".
            Choose(*editor, kEntryComparison, 1);
            ClickOn(editor->GetDlgItem(kEntryOk));
          }};
}

// Opens both kinds and presses OK without an edit, so what is stored must equal what was put in.
// 0x13 is Ascii with comparison 3, and 0x28 is End with sub-code 8; both halves of each byte have
// to survive being split into codes and joined again.
TEST_F(SectionList, OkHandsTheRowsBackWithTheirCodes) {
  pyrrin_.SetSectionData(kDevice, 3, 0, 0x13, 0x28, "AB", 4, 5, nullptr);
  pyrrin_.SetSectionData(kDevice, 3, 1, 0x09, 0x10, "0D 0A", 1, 0, nullptr);
  pyrrin_.SetSectionLength(kDevice, 3, 2);
  pyrrin_.SetReplaceData(kDevice, 6, 0, 0x10, "ABC", 0x00, "0D 0A", 2, 7, 0);
  pyrrin_.SetSectionLength(kDevice, 6, 1);
  for (int kind : {3, 6}) {
    const int rows = kind == 3 ? 2 : 1;
    EXPECT_EQ(Run(kind, {[rows](Section& s) { EXPECT_EQ(List(s).GetItemCount(), rows); },
                         [](Section& s) { ClickOn(s, kSectionOk); }}),
              IDOK);
  }
  // The result is read through a new object, so the check does not rest on what pyrrin_ itself
  // holds.
  CPyrrinExt fresh;
  const POSSECTIONDATA* general = fresh.GetSectionData(kDevice, 3);
  ASSERT_NE(general, nullptr);
  ASSERT_EQ(general->nCount, 2);
  EXPECT_EQ(general->pItems[0].byRepresentation, 0x13);
  EXPECT_EQ(general->pItems[0].byPosition, 0x28);
  EXPECT_EQ(general->pItems[0].nOffset, 4);
  EXPECT_EQ(general->pItems[0].nLength, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(general->pItems[0].pData), 2), "AB");
  EXPECT_EQ(general->pItems[1].byRepresentation, 0x09);
  // The text "0D 0A" is hexadecimal here, so it counts as 2 bytes and not as 5 characters.
  ASSERT_EQ(general->pItems[1].dwLength, 2u);
  EXPECT_EQ(general->pItems[1].pData[0], 0x0D);
  const POSSECTIONDATA* replace = fresh.GetSectionData(kDevice, 6);
  ASSERT_EQ(replace->nCount, 1);
  // The upper half holds the position, 2, as it was given to SetReplaceData.
  EXPECT_EQ(replace->pItems[0].byPosition >> 4, 2);
  EXPECT_EQ(replace->pItems[0].nOffset, 7);
  EXPECT_EQ(replace->pReplace[0].byRepresentation >> 4, 0);
  EXPECT_EQ(replace->pReplace[0].dwLength, 2u);
}

// Row B has no replacement text. It stays visible in the list but is skipped on OK, so A is stored
// at 0, C moves up to 1 and the count is 2.
TEST_F(SectionList, RowsThatCannotBeStoredAreLeftOutOfTheCount) {
  std::vector<Step> steps;
  for (auto [search, replacement] : {std::pair{"A", "1"}, {"B", ""}, {"C", "3"}}) {
    for (Step& step : AddReplaceRow(search, replacement)) steps.push_back(step);
  }
  steps.push_back([](Section& s) {
    ASSERT_EQ(List(s).GetItemCount(), 3);
    EXPECT_EQ(Cell(s, 1, 1), "B");
    EXPECT_EQ(Cell(s, 1, 2), "Ascii");
    ClickOn(s, kSectionOk);
  });
  ASSERT_EQ(Run(kSectionReplace, steps), IDOK);
  CPyrrinExt fresh;
  const POSSECTIONDATA* data = fresh.GetSectionData(kDevice, kSectionReplace);
  ASSERT_EQ(data->nCount, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data->pItems[1].pData), 1), "C");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data->pReplace[1].pData), 1), "3");
  // The count in the device file itself must match the rows written, not the three rows listed.
  EXPECT_EQ(GetPrivateProfileInt("SECTION6", "Count", -1, kDeviceFile), 2u);
}

// Deleting the first row twice leaves three, four and five, which are written as keys 1 to 3 with
// TOT=3. Keys 4 and 5 are not touched, so "four" and "five" are still found there.
TEST_F(SectionList, HiddenStringsRewriteTheirCountAndKeys) {
  PutDeviceFile("[HIDESTRING]\nTOT=5\n1=one\n2=two\n3=three\n4=four\n5=five\n");
  ASSERT_EQ(Run(kSectionHideString, {[](Section& s) {
                                       ASSERT_EQ(List(s).GetItemCount(), 5);
                                       EXPECT_EQ(Cell(s, 4, 0), "five");
                                       SelectRow(s, 0);
                                       ClickOn(s, kSectionDelete);
                                     },
                                     [](Section& s) {
                                       SelectRow(s, 0);
                                       ClickOn(s, kSectionDelete);
                                     },
                                     [](Section& s) { ClickOn(s, kSectionOk); }}),
            IDOK);
  EXPECT_EQ(Key("TOT"), "3");
  EXPECT_EQ(Key("1"), "three");
  EXPECT_EQ(Key("3"), "five");
  EXPECT_EQ(Key("4"), "four");  // above the count: left
  EXPECT_EQ(Key("5"), "five");

  // Every string deleted: the count says so, and nothing comes back.
  std::vector<Step> steps;
  // The second run starts from the three strings just saved; row 0 is deleted each time because
  // the rest move up.
  for (int i = 0; i < 3; ++i) {
    steps.push_back([](Section& s) {
      SelectRow(s, 0);
      ClickOn(s, kSectionDelete);
    });
  }
  steps.push_back([](Section& s) {
    EXPECT_EQ(List(s).GetItemCount(), 0);
    ClickOn(s, kSectionOk);
  });
  ASSERT_EQ(Run(kSectionHideString, steps), IDOK);
  EXPECT_EQ(Key("TOT"), "0");
  // Keys are still in the file at this point, so an empty list shows that TOT alone decides how
  // many are read.
  EXPECT_EQ(Run(kSectionHideString, {[](Section& s) { EXPECT_EQ(List(s).GetItemCount(), 0); }}),
            dvr::testing::kStayedOpen);
}

// A device file that refuses the write: the operator is told, the list
// stays open with what was edited, and the file is as it was. The entries
// of kinds 1 to 8 go through the device library, which drops an entry it
// cannot write; the hidden strings are written by the popup itself.
TEST_F(SectionList, ADeviceFileThatRefusesTheWriteIsSaidAndTheListStaysOpen) {
  // Each case supplies its own starting content, since the two kinds reach the device file by
  // different routes but must behave alike when it refuses.
  const struct {
    int kind;
    std::function<void(CPyrrinExt&)> fill;
    std::string left;  // what the one row left after the first is deleted shows
  } cases[] = {
      {kSectionHideString, [](CPyrrinExt&) { PutDeviceFile("[HIDESTRING]\nTOT=2\n1=one\n2=two\n"); }, "two"},
      {3,
       [](CPyrrinExt& p) {
         p.SetSectionData(kDevice, 3, 0, 0x10, 0x00, "ONE", 0, 3, nullptr);
         p.SetSectionData(kDevice, 3, 1, 0x10, 0x00, "TWO", 0, 3, nullptr);
         p.SetSectionLength(kDevice, 3, 2);
       },
       "TWO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    c.fill(pyrrin_);
    // Taken after the content is in place and before the file is locked; the lock lasts for this
    // pass, as the next case has to fill the file again.
    const std::string before = DeviceFileText();
    const corvane::testing::ReadOnly locked(Host(kDeviceFile));
    // The answer is set up before the popup runs, so the message box raised by OK is answered
    // without a user.
    dvr::script::AnswerMessageBox(IDOK);
    std::string shown;
    const int result = Run(c.kind, {[](Section& s) {
                                      SelectRow(s, 0);
                                      ClickOn(s.GetDlgItem(kSectionDelete));
                                    },
                                    [](Section& s) { ClickOn(s.GetDlgItem(kSectionOk)); },
                                    [&shown](Section& s) {
                                      ASSERT_EQ(List(s).GetItemCount(), 1);
                                      // The columns are joined because the text stands in a
                                      // different one by kind: the first for a hidden string, the
                                      // last for kind 3.
                                      for (int column = 0; column < 8; ++column) shown += Cell(s, 0, column) + ";";
                                    }});
    EXPECT_EQ(result, dvr::testing::kStayedOpen);
    EXPECT_NE(shown.find(c.left), std::string::npos) << shown;
    std::vector<std::string> told;
    for (const auto& asked : dvr::script::Asked()) told.push_back(asked.text);
    // Exactly one message is expected, so a second one for the same failed save would fail the
    // test too.
    EXPECT_EQ(told, std::vector<std::string>{SkinText(kTextSettingsNotSaved)});
    EXPECT_EQ(DeviceFileText(), before);
    // Clears the recorded messages, so the next case sees just its own.
    dvr::script::Reset();
  }
}

// The count decides the number of rows: TOT=3 with key 1 alone gives "one" and two empty rows, and
// the rows keep the position of their keys.
TEST_F(SectionList, ACountAboveTheKeysListsTheMissingStringsEmpty) {
  PutDeviceFile("[HIDESTRING]\nTOT=3\n1=one\n");
  Run(kSectionHideString, {[](Section& s) {
        ASSERT_EQ(List(s).GetItemCount(), 3);
        EXPECT_EQ(Cell(s, 0, 0), "one");
        EXPECT_EQ(Cell(s, 2, 0), "");
      }});
}

// Adds, changes and deletes a row and then closes, for an event section and for hidden strings.
// The file must stay the same byte for byte, so none of the three edits may write before OK.
TEST_F(SectionList, CancelLeavesTheDeviceFileAsItWas) {
  POSEVENTINFO event{};
  // One event entry has a record and the other has none, so the edits run over a list with both
  // sorts of row.
  std::uint32_t alarm[5] = {1, 0, 0, 0, 0};
  event.pBlock[0] = alarm;
  pyrrin_.SetSectionData(kDevice, kSectionEvent, 0, 0x11, 0x00, "SALE", 0, 0, &event);
  pyrrin_.SetSectionData(kDevice, kSectionEvent, 1, 0x10, 0x00, "VOID", 0, 0, nullptr);
  pyrrin_.SetSectionLength(kDevice, kSectionEvent, 2);
  WritePrivateProfileString("HIDESTRING", "TOT", "1", kDeviceFile);
  WritePrivateProfileString("HIDESTRING", "1", "secret", kDeviceFile);
  const std::string before = DeviceFileText();
  // Guards the comparison below: two empty texts would be equal and prove nothing.
  ASSERT_FALSE(before.empty());

  for (int kind : {kSectionEvent, kSectionHideString}) {
    SCOPED_TRACE(kind);
    std::vector<Step> steps = {
        [](Section& s) { ClickOn(s, kSectionAdd); },
        [](Section& s) {
          auto* editor = Nested<CDlgPosSectionEntry>();
          if (!editor) return s.RunAgainLater();
          // Both fields are set because the steps serve two kinds: the editor takes an event's
          // text from kEntryText and a hidden string from kEntryData.
          SetText(*editor, kEntryText, "NEW");
          SetText(*editor, kEntryData, "NEW");
          ClickOn(editor->GetDlgItem(kEntryOk));
        },
        [](Section& s) {
          SelectRow(s, 0);
          ClickOn(s, kSectionModify);
        },
        [](Section& s) {
          auto* editor = Nested<CDlgPosSectionEntry>();
          if (!editor) return s.RunAgainLater();
          SetText(*editor, kEntryText, "CHANGED");
          SetText(*editor, kEntryData, "CHANGED");
          ClickOn(editor->GetDlgItem(kEntryOk));
        },
        [kind](Section& s) {
          // The text is the second column of an event row, after the representation, and the
          // single column of a hidden string.
          EXPECT_EQ(Cell(s, 0, kind == kSectionEvent ? 1 : 0), "CHANGED");
          // The last row is the one added above, so an added, a changed and a deleted row are all
          // pending when the popup closes.
          SelectRow(s, List(s).GetItemCount() - 1);
          ClickOn(s, kSectionDelete);
        },
        [](Section& s) { ClickOn(s, kSectionClose); }};
    EXPECT_EQ(Run(kind, steps), IDCANCEL);
    EXPECT_EQ(DeviceFileText(), before);
  }
}

// Add is off while the single entry exists, comes back when it is deleted and goes off again once
// a new one is added, so the button has to be updated after both actions.
TEST_F(SectionList, ALineBreakSectionHoldsOneEntry) {
  pyrrin_.SetSectionData(kDevice, kSectionLineBreak, 0, 0x00, 0x00, "0D 0A", 0, 0, nullptr);
  pyrrin_.SetSectionLength(kDevice, kSectionLineBreak, 1);
  Run(kSectionLineBreak, {[](Section& s) {
                            EXPECT_EQ(List(s).GetItemCount(), 1);
                            EXPECT_FALSE(Enabled(s, kSectionAdd));
                            SelectRow(s, 0);
                            ClickOn(s, kSectionDelete);
                          },
                          [](Section& s) {
                            EXPECT_TRUE(Enabled(s, kSectionAdd));
                            ClickOn(s, kSectionAdd);
                          },
                          [](Section& s) {
                            auto* editor = Nested<CDlgPosSectionEntry>();
                            if (!editor) return s.RunAgainLater();
                            // OK on an untouched editor still gives a row, even with an empty
                            // text.
                            ClickOn(editor->GetDlgItem(kEntryOk));
                          },
                          [](Section& s) {
                            EXPECT_EQ(List(s).GetItemCount(), 1);
                            EXPECT_FALSE(Enabled(s, kSectionAdd));
                          }});
}

// Neither entry is given a record. The one with its flag off, 0x10, must still be stored and
// counted without one, and must not be mistaken for the end of the list.
TEST_F(SectionList, AnEventRowWithoutActionsStaysAnEntry) {
  pyrrin_.SetSectionData(kDevice, kSectionEvent, 0, 0x10, 0x00, "VOID", 0, 0, nullptr);
  pyrrin_.SetSectionData(kDevice, kSectionEvent, 1, 0x11, 0x00, "SALE", 0, 0, nullptr);
  pyrrin_.SetSectionLength(kDevice, kSectionEvent, 2);
  ASSERT_EQ(Run(kSectionEvent, {[](Section& s) { ClickOn(s, kSectionOk); }}), IDOK);
  CPyrrinExt fresh;
  const POSSECTIONDATA* data = fresh.GetSectionData(kDevice, kSectionEvent);
  ASSERT_EQ(data->nCount, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data->pItems[0].pData), 4), "VOID");
  EXPECT_EQ(data->pItems[0].byRepresentation, 0x10);
  EXPECT_EQ(data->pItems[0].pEvent, nullptr);
  EXPECT_EQ(data->pItems[1].byRepresentation, 0x11);
  EXPECT_NE(data->pItems[1].pEvent, nullptr);  // flag on: a record, empty
}

}  // namespace
}  // namespace corvane::pos::testing

namespace corvane::pos::testing {
namespace {

// Checks both popups against the skin, the list first and then the editor opened from it with Add.
// Kind 3 shows the general layout with six columns.
TEST_F(SectionList, ControlsStandAtTheirSkinRectangles) {
  pyrrin_.SetSectionData(kDevice, 3, 0, 0x13, 0x28, "TOTAL", 4, 5, nullptr);
  pyrrin_.SetSectionLength(kDevice, 3, 1);
  Run(3, {[](Section& s) {
        CRect window;
        s.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(420, 261));
        EXPECT_EQ(List(s).GetHeaderCtrl()->GetItemCount(), 6);
        // The expected places come from the skin itself, so the test follows a change of the
        // skin's rectangles; just the window sizes are fixed numbers.
        ExpectAtSkinRectangles(
            s, {kSectionClose, kSectionOk, kSectionTitle, kSectionAdd, kSectionModify, kSectionDelete, kSectionList},
            kPosPopupSkinSet);
        SavePicture(s, "pos_section_popup.png");
        ClickOn(s, kSectionAdd);
      },
      [](Section& s) {
        auto* editor = Nested<CDlgPosSectionEntry>();
        if (!editor) return s.RunAgainLater();
        CRect window;
        editor->GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(400, 235));
        // The list names controls of the general kinds, which Layout leaves where the skin put
        // them; for a hidden string some of these would have been moved.
        ExpectAtSkinRectangles(
            *editor, {kEntryOk, kEntryClose, kEntryRepresentation, kEntryPosition, kEntryComparison, kEntryData,
                      kEntryOffset, kEntryLength, kEntryLabel1, kEntryLabel4},
            kPosPopupSkinSet);
        SavePicture(*editor, "pos_section_entry_popup.png");
        // Closing the editor instead of accepting it ends the nested popup without adding a row.
        ClickOn(editor->GetDlgItem(kEntryClose));
      }});
}

}  // namespace
}  // namespace corvane::pos::testing
