// The POS section entry editor with the default skin, driven by its
// controls; the event action dialog it opens is the real one.
#include "setup/pos/dlg_pos_section_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/pos/pos_event_info.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/system_ids.h"

namespace corvane::pos::testing {
namespace {

using corvane::system::kActionBit0Id;
using corvane::system::kActionOkId;

using Entry = dvr::testing::Scripted<CDlgPosSectionEntry>;

struct Values {
  int code[4] = {};
  CString text, replacement;
  int offset = 0, length = 0;
};

class SectionEntry : public PopupTest {
 protected:
  void SetUp() override { LoadSkin(0); }
  static Values Read(Entry& e) {
    Values v;
    e.GetEntry(v.code[0], v.code[1], v.code[2], v.code[3], v.text, v.replacement, v.offset, v.length);
    return v;
  }
};

TEST_F(SectionEntry, InvalidEntriesOfferTheUntilComparisonsOnlyWithAPosition) {
  Entry e;
  e.SetEntry(kSectionInvalid, 1, 0, 0, 0, "AB", "", 0, 0, nullptr);
  e.steps = {[](Entry& p) {
    EXPECT_EQ(ComboCount(p, kEntryComparison), 6);
    EXPECT_FALSE(Enabled(p, kEntryOffset));
    EXPECT_FALSE(Enabled(p, kEntryLength));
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
    Choose(p, kEntryComparison, 2);
    EXPECT_EQ(TextOf(p, kEntryLength), "0");
    EXPECT_FALSE(Enabled(p, kEntryLength));
    EXPECT_TRUE(Enabled(p, kEntryData));
    Choose(p, kEntryPosition, 0);
    EXPECT_EQ(TextOf(p, kEntryOffset), "0");
    EXPECT_FALSE(Enabled(p, kEntryOffset));
    EXPECT_EQ(ComboCount(p, kEntryComparison), 6);
  }};
  EXPECT_EQ(e.DoModal(), dvr::testing::kStayedOpen);
}

TEST_F(SectionEntry, AnInvalidEntryComparedByLengthOpensWithTheLengthEditable) {
  Entry e;
  e.SetEntry(kSectionInvalid, 0, 2, 0, kComparisonNone, "", "", 3, 40, nullptr);
  e.steps = {[](Entry& p) {
               EXPECT_EQ(ComboChoice(p, kEntryComparison), 8);
               EXPECT_TRUE(Enabled(p, kEntryLength));
               EXPECT_FALSE(Enabled(p, kEntryData));
               EXPECT_EQ(TextOf(p, kEntryLength), "40");
               EXPECT_EQ(TextOf(p, kEntryOffset), "3");
             },
             [](Entry& p) { ClickOn(p, kEntryOk); }};
  ASSERT_EQ(e.DoModal(), IDOK);
  const Values v = Read(e);
  EXPECT_EQ(v.code[1], 2);
  EXPECT_EQ(v.code[3], kComparisonNone);
  EXPECT_EQ(v.length, 40);
}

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
    EXPECT_EQ(v.code[2], 8);
  }
}

TEST_F(SectionEntry, OkMarksTheOffsetAndKeepsACodeTheComboDoesNotOffer) {
  Entry e;
  // A transaction break read with comparison "None", which its six-entry
  // combo does not list.
  e.SetEntry(2, 1, 1, 3, kComparisonNone, "X", "", 5, 0, nullptr);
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
  CString text;
  e.GetText(text);
  EXPECT_EQ(text, "9876");
}

// The event action dialog's alarm bit 0 ticked and its OK pressed, with
// the editor's button pressed first.
std::vector<std::function<void(Entry&)>> ActionsThroughTheDialog() {
  return {[](Entry& p) { ClickOn(p, kEntryEventAction); },
          [](Entry& p) {
            auto* actions = Nested<CDlgEventAction>();
            if (!actions) return p.RunAgainLater();
            ClickOn(actions->GetControl(kActionBit0Id));
          },
          [](Entry&) { ClickOn(Nested<CDlgEventAction>()->GetControl(kActionOkId)); },
          [](Entry&) { EXPECT_EQ(Nested<CDlgEventAction>(), nullptr) << "still open"; }};
}

TEST_F(SectionEntry, EventActionsReachTheEntryOnlyWithTheEditorsOk) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    POSEVENTINFO* record = NewPosEventInfo();
    record->pBlock[1] = new std::uint32_t[kPosEventBlockLengths[1]]{3, 500};
    Entry e;
    e.SetEntry(kSectionEvent, 1, 0, 0, 1, "SALE", "", 0, 0, record);
    e.steps = ActionsThroughTheDialog();
    e.steps.insert(e.steps.begin(), [](Entry& p) { EXPECT_TRUE(Enabled(p, kEntryEventAction)); });
    e.steps.push_back([record, ok](Entry& p) {
      EXPECT_EQ(record->pBlock[0], nullptr);  // not yet
      ClickOn(p, ok ? kEntryOk : kEntryClose);
    });
    ASSERT_EQ(e.DoModal(), ok ? IDOK : IDCANCEL);
    if (ok) {
      ASSERT_NE(record->pBlock[0], nullptr);
      EXPECT_EQ(record->pBlock[0][0], 1u);  // alarm bit 0
    } else {
      EXPECT_EQ(record->pBlock[0], nullptr);
      EXPECT_EQ(record->pBlock[1][0], 3u);
    }
    EXPECT_EQ(e.TakeMadeEvent(), nullptr);
    FreePosEventInfo(record);
  }
}

TEST_F(SectionEntry, AnEventEntryWithoutARecordGetsOneForTheActionsChosen) {
  Entry e;
  e.SetEntry(kSectionEvent, 0, 0, 0, 0, "0D 0A", "", 0, 0, nullptr);
  e.steps = ActionsThroughTheDialog();
  e.steps.insert(e.steps.begin(), [](Entry& p) {
    EXPECT_FALSE(Enabled(p, kEntryEventAction));
    ClickOn(p, kEntryEventCheck);
  });
  e.steps.insert(e.steps.begin() + 1, [](Entry& p) { EXPECT_TRUE(Enabled(p, kEntryEventAction)); });
  e.steps.push_back([](Entry& p) { ClickOn(p, kEntryOk); });
  ASSERT_EQ(e.DoModal(), IDOK);
  const Values v = Read(e);
  EXPECT_EQ(v.code[3], 1);
  POSEVENTINFO* made = e.TakeMadeEvent();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->pBlock[0], nullptr);
  EXPECT_EQ(made->pBlock[0][0], 1u);
  EXPECT_EQ(e.TakeMadeEvent(), nullptr);
  FreePosEventInfo(made);
}

}  // namespace
}  // namespace corvane::pos::testing

namespace corvane::pos::testing {
namespace {

// The e-mail switch comes from the settings file the page edits (in remote
// setup tobrin.tmp), not from Tobrin.dat.
TEST_F(SectionEntry, TheEventActionDialogTakesTheEmailSwitchFromThePagesFile) {
  WritePrivateProfileString("SYSTEM", "UseEmail", "0", "C:\\Windows\\Tobrin.dat");
  WritePrivateProfileString("SYSTEM", "UseEmail", "1", "C:\\Windows\\tobrin.tmp");
  for (const bool pagesFile : {true, false}) {
    SCOPED_TRACE(pagesFile);
    POSEVENTINFO* record = NewPosEventInfo();
    Entry e;
    e.SetEntry(kSectionEvent, 1, 0, 0, 1, "SALE", "", 0, 0, record);
    e.SetSettingsFile(pagesFile ? "C:\\Windows\\tobrin.tmp" : "C:\\Windows\\Tobrin.dat");
    e.steps = {[](Entry& p) { ClickOn(p, kEntryEventAction); },
               [pagesFile](Entry& p) {
                 auto* actions = Nested<CDlgEventAction>();
                 if (!actions) return p.RunAgainLater();
                 EXPECT_EQ(actions->GetControl(corvane::system::kActionMailUseId)->IsWindowEnabled() != FALSE,
                           pagesFile);
                 ClickOn(actions->GetControl(corvane::system::kActionCloseId));
               },
               [](Entry& p) { ClickOn(p, kEntryClose); }};
    EXPECT_EQ(e.DoModal(), IDCANCEL);
    FreePosEventInfo(record);
  }
}

}  // namespace
}  // namespace corvane::pos::testing
