// The POS section list and its entry editor opening the event actions
// popup of the system pages over themselves, with the default skin over a
// real Pyrrin object; every popup is the real one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/profile/profile.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/pos/pos_event_info.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_section_test_support.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/system_ids.h"

namespace corvane::pos::testing {
namespace {
namespace pos_section_event_action_test_local {

using corvane::system::kActionBit0Id;
using corvane::system::kActionOkId;

using Entry = dvr::testing::Scripted<CDlgPosSectionEntry>;

// The event action dialog's alarm bit 0 ticked and its OK pressed, with
// the editor's button pressed first.
std::vector<std::function<void(Entry&)>> ActionsThroughTheDialog() {
  // The steps run in this order on the entry editor. Callers put their own steps before and after
  // these four, so the list has to leave the editor itself open.
  return {[](Entry& p) { ClickOn(p, kEntryEventAction); },
          [](Entry& p) {
            // Until the popup is up there is nothing to click, and the step asks to be run again
            // instead of using a null pointer. The next step uses the popup untested because this
            // one has already found it.
            auto* actions = Nested<CDlgEventAction>();
            if (!actions) return p.RunAgainLater();
            ClickOn(actions->GetControl(kActionBit0Id));
          },
          [](Entry&) { ClickOn(Nested<CDlgEventAction>()->GetControl(kActionOkId)); },
          [](Entry&) { EXPECT_EQ(Nested<CDlgEventAction>(), nullptr) << "still open"; }};
}

// Runs the same choice twice, ending with the editor's OK and then with its Close. The popup's OK
// alone must leave the caller's record as it was.
TEST_F(SectionEntry, EventActionsReachTheEntryOnlyWithTheEditorsOk) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    POSEVENTINFO* record = NewPosEventInfo();
    // Block 1 is filled beforehand while block 0 stays null, so the test can tell actions that
    // were added from those the record came with. Elements after 3 and 500 are zero.
    record->pBlock[1] = new std::uint32_t[kPosEventBlockLengths[1]]{3, 500};
    Entry e;
    e.SetEntry(kSectionEvent, 1, 0, 0, 1, "SALE", "", 0, 0, record);
    e.steps = ActionsThroughTheDialog();
    // Goes in ahead of the shared steps: with this entry the button must be usable from the start,
    // with no click on the event check first.
    e.steps.insert(e.steps.begin(), [](Entry& p) { EXPECT_TRUE(Enabled(p, kEntryEventAction)); });
    // Runs after the popup has closed with OK. Block 0 is still null here, so the ticked bit is
    // held outside the record until the editor is confirmed.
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
      // Close must also leave the block the record arrived with untouched.
      EXPECT_EQ(record->pBlock[1][0], 3u);
    }
    // The caller supplied a record, so the editor has made none to hand over, whichever button
    // closed it.
    EXPECT_EQ(e.TakeMadeEvent(), nullptr);
    FreePosEventInfo(record);
  }
}

// With a null record the editor has nowhere to put the actions, so it makes a record of its own
// and the caller collects it after OK.
TEST_F(SectionEntry, AnEventEntryWithoutARecordGetsOneForTheActionsChosen) {
  Entry e;
  e.SetEntry(kSectionEvent, 0, 0, 0, 0, "0D 0A", "", 0, 0, nullptr);
  e.steps = ActionsThroughTheDialog();
  // The button starts disabled and the click on the event check enables it. With the insertion
  // below, the order is this step, the enabled check, the four shared steps and the editor's OK,
  // seven in all.
  e.steps.insert(e.steps.begin(), [](Entry& p) {
    EXPECT_FALSE(Enabled(p, kEntryEventAction));
    ClickOn(p, kEntryEventCheck);
  });
  e.steps.insert(e.steps.begin() + 1, [](Entry& p) { EXPECT_TRUE(Enabled(p, kEntryEventAction)); });
  e.steps.push_back([](Entry& p) { ClickOn(p, kEntryOk); });
  ASSERT_EQ(e.DoModal(), IDOK);
  const Values v = Read(e);
  // SetEntry was given zeros, so this 1 comes from the click on the event check.
  EXPECT_EQ(v.code[3], 1);
  // Taking the record passes it to the caller, who frees it below. A second take gives null, so it
  // cannot be freed twice.
  POSEVENTINFO* made = e.TakeMadeEvent();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->pBlock[0], nullptr);
  EXPECT_EQ(made->pBlock[0][0], 1u);
  EXPECT_EQ(e.TakeMadeEvent(), nullptr);
  FreePosEventInfo(made);
}

// The e-mail switch comes from the settings file the page edits (in remote
// setup tobrin.tmp), not from Tobrin.dat.
TEST_F(SectionEntry, TheEventActionDialogTakesTheEmailSwitchFromThePagesFile) {
  // The two files hold opposite values, so reading the wrong one fails in both rounds.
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
                 // Leaves the popup without its OK, so that the last step can close the editor.
                 ClickOn(actions->GetControl(corvane::system::kActionCloseId));
               },
               [](Entry& p) { ClickOn(p, kEntryClose); }};
    EXPECT_EQ(e.DoModal(), IDCANCEL);
    FreePosEventInfo(record);
  }
}

// Follows one row from the list through the editor and the popup and back, then reads it again
// from what was stored. The row starts with a null event pointer.
TEST_F(SectionList, AnEventRowReadWithoutActionsKeepsTheActionsGivenItLater) {
  pyrrin_.SetSectionData(kDevice, kSectionEvent, 0, 0x10, 0x00, "VOID", 0, 0, nullptr);
  pyrrin_.SetSectionLength(kDevice, kSectionEvent, 1);
  // Set by the second step and used by later ones, also while the popup lies over the editor. It
  // must not be used after the editor's OK.
  CDlgPosSectionEntry* editor = nullptr;
  ASSERT_EQ(Run(kSectionEvent,
                {[](Section& s) {
                   EXPECT_EQ(Cell(s, 0, 2), "NOT USE");
                   SelectRow(s, 0);
                   ClickOn(s, kSectionModify);
                 },
                 [&editor](Section& s) {
                   editor = Nested<CDlgPosSectionEntry>();
                   if (!editor) return s.RunAgainLater();
                   ClickOn(editor->GetDlgItem(kEntryEventCheck));
                 },
                 [&editor](Section&) { ClickOn(editor->GetDlgItem(kEntryEventAction)); },
                 [](Section& s) {
                   auto* actions = Nested<CDlgEventAction>();
                   if (!actions) return s.RunAgainLater();
                   ClickOn(actions->GetControl(kActionBit0Id));
                 },
                 [](Section&) { ClickOn(Nested<CDlgEventAction>()->GetControl(kActionOkId)); },
                 [&editor](Section&) { ClickOn(editor->GetDlgItem(kEntryOk)); },
                 [](Section& s) {
                   EXPECT_EQ(Cell(s, 0, 2), "USE");
                   ClickOn(s, kSectionOk);
                 }}),
            IDOK);
  // A second object reads the section back, so the result does not rest on what the list or the
  // fixture's object still holds.
  CPyrrinExt fresh;
  const POSSECTIONDATA* data = fresh.GetSectionData(kDevice, kSectionEvent);
  ASSERT_EQ(data->nCount, 1);
  // The row was stored as 0x10. Ticking the event check changes the low digit to 1 and keeps the
  // high one, which gives 0x11.
  EXPECT_EQ(data->pItems[0].byRepresentation, 0x11);
  ASSERT_NE(data->pItems[0].pEvent, nullptr);
  ASSERT_NE(data->pItems[0].pEvent->pBlock[0], nullptr);
  EXPECT_EQ(data->pItems[0].pEvent->pBlock[0][0], 1u);
}

}  // namespace pos_section_event_action_test_local
}  // namespace
}  // namespace corvane::pos::testing
