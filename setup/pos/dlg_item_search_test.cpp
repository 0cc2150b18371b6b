// The item search element popup with the default skin over real Pyrrin and
// Wendrel objects and device files.
#include "setup/pos/dlg_item_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_source.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"

namespace corvane::pos::testing {
namespace {

using Popup = dvr::testing::Scripted<CDlgItemSearch>;
using Step = std::function<void(Popup&)>;

// The fixture prepares this device index and Run hands the same one to the popup, so both sides
// must keep using it.
constexpr int kDevice = 1;

bool Ticked(Popup& p, int id) { return p.GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }

// Fixed first rows such as "No Item" are included, so an index in the result is also the row that
// Choose takes.
std::vector<std::string> Entries(Popup& p, int id) {
  auto* combo = static_cast<CComboBox*>(p.GetDlgItem(id));
  std::vector<std::string> texts;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    texts.emplace_back(text);
  }
  return texts;
}

// The fixture's members outlive each popup. What OK writes into element_ in one Run is therefore
// what a second Run of the same test loads.
class ItemSearch : public PopupTest {
 protected:
  void SetUp() override {
    LoadSkin(0);
    EnterDeviceFolder();
    pyrrin_.CheckFileExist(kDevice, 1);
  }
  // An XML device (or not) with database type `type`.
  void Device(bool xml, int type) {
    pyrrin_.SetUseXML(kDevice, xml ? 1 : 0);
    // The use flag is derived from the type: type 3 passes flag 1, while type 0 means no database
    // and passes flag 0.
    wendrel_.SetUseDatabase(kDevice, type ? 1 : 0, type, "db.local", "pos", "sa", "pw");
  }
  // User tables: "T1" with fields f1 and f2, and one of a long name.
  void Tables(const std::string& longName) {
    _tagUSERTABLEINFO subs[2] = {{0, "f1", 10, nullptr}, {0, "f2", 20, nullptr}};
    // The first root has two sub-fields. The second has none, which makes the popup offer the
    // root's own name as its field.
    _tagUSERTABLEINFO roots[2] = {{2, "T1", 0, subs}, {0, "", 5, nullptr}};
    std::strcpy(roots[1].szName, longName.c_str());
    wendrel_.SetUserTableElements(kDevice, roots, 2);
  }
  // Each call builds a new popup and gives it the device, the utilities and the element before
  // DoModal. The result is the code the popup ended with, or kStayedOpen when the steps run out
  // without closing it.
  int Run(int mode, std::vector<Step> steps, std::uint32_t modified = 0) {
    Popup p;
    p.SetDevice(kDevice, mode);
    p.SetUtils(&wendrel_, &pyrrin_);
    p.SetElement(&element_, list_.data(), static_cast<int>(list_.size()), modified);
    p.steps = std::move(steps);
    return static_cast<int>(p.DoModal());
  }

  CPyrrinExt pyrrin_;
  CWendrelExt wendrel_;
  _tagITEMSEARCHINFO element_{};
  // The numbers are what a link stores, so choosing "c" must give 3. A number outside 1 to 3
  // matches no entry.
  std::vector<ItemSearchListEntry> list_ = {{"a", 1}, {"b", 2}, {"c", 3}};
};

TEST_F(ItemSearch, TheDeviceOffersTheKinds) {
  struct Case {
    bool xml;
    int type;
    int ticked;
    // The two id lists are samples: a control named in neither is not checked for that case.
    std::vector<int> disabled;
    std::vector<int> enabled;
  } cases[] = {
      {false, 0, kItemKindParse, {kItemKindValues, kItemKindTable, kItemTables, kItemLinks}, {kItemPositions}},
      {true, 3, kItemKindValues, {kItemKindParse, kItemTables, kItemFields, kItemExtra}, {kItemKindTable}},
      {true, 2, kItemKindTable, {kItemKindValues, kItemValue1, kItemKindParse}, {kItemTables, kItemFields}},
  };
  for (const Case& c : cases) {
    // The type differs in each case (0, 3 and 2), so it is enough to tell which one failed.
    SCOPED_TRACE(c.type);
    Device(c.xml, c.type);
    EXPECT_EQ(Run(0, {[&c](Popup& p) {
                        for (int id : {kItemKindValues, kItemKindTable, kItemKindParse}) {
                          // Comparing all three buttons with the expected one also proves that the
                          // other two are unticked.
                          EXPECT_EQ(Ticked(p, id), id == c.ticked) << id;
                        }
                        for (int id : c.disabled) EXPECT_FALSE(Enabled(p, id)) << id;
                        for (int id : c.enabled) EXPECT_TRUE(Enabled(p, id)) << id;
                        // The kind in use cannot be unticked; Enter and Escape do nothing.
                        ClickOn(p, c.ticked);
                      },
                      [&c](Popup& p) {
                        EXPECT_TRUE(Ticked(p, c.ticked));
                        PressEnterAndEscape(p, kItemName);
                      }}),
              dvr::testing::kStayedOpen);
  }
}

TEST_F(ItemSearch, TheModifiedElementIsNoLinkAndAVanishedLinkShowsNone) {
  Device(false, 0);
  element_.byKind = 2;
  std::strcpy(element_.szName, "b");
  // No listed element has number 9. The link box is still ticked because the stored value is not
  // 0, but the combo finds no row to select.
  element_.nLink = 9;
  element_.nPosition = -1;
  ASSERT_EQ(Run(1,
                {[](Popup& p) {
                   // The modified element is number 2, so "b" is left out and an element cannot
                   // link to itself.
                   EXPECT_EQ(Entries(p, kItemLinks), (std::vector<std::string>{"<Not Select Data>", "a", "c"}));
                   EXPECT_TRUE(Ticked(p, kItemLinkCheck));
                   EXPECT_EQ(ComboChoice(p, kItemLinks), -1);
                   EXPECT_EQ(TextOf(p, kItemName), "b");
                 },
                 [](Popup& p) { ClickOn(p, kItemOk); }},
                2),
            IDOK);
  // OK with the link ticked but no row chosen replaces the stale 9 with 0, while the untouched
  // position keeps its -1.
  EXPECT_EQ(element_.nLink, 0);
  EXPECT_EQ(element_.nPosition, -1);
}

TEST_F(ItemSearch, TheFieldsFollowTheChosenTable) {
  // The popup puts the four characters "UT1_" before the root's name, so 46 + 4 = 50. That is one
  // more than an ordinary text keeps and still within the 59 of a table name.
  const std::string longRoot(46, 'L');  // its table name has 50 characters
  Device(true, 2);
  Tables(longRoot);
  // The refusal opens its message box while DoModal is running, so the answer must be queued
  // before Run.
  dvr::script::AnswerMessageBox(IDOK);
  ASSERT_EQ(Run(0, {[&](Popup& p) {
                      const auto tables = Entries(p, kItemTables);
                      ASSERT_EQ(tables.size(), 3u);
                      EXPECT_EQ(tables[0], "No Item");
                      EXPECT_EQ(tables[2].size(), 50u);
                      Choose(p, kItemTables, 1);
                      EXPECT_EQ(Entries(p, kItemFields), (std::vector<std::string>{"No Item", "f1", "f2"}));
                      Choose(p, kItemTables, 2);
                      EXPECT_EQ(Entries(p, kItemFields), (std::vector<std::string>{"No Item", longRoot}));
                      // Choosing a table again refills the field list and drops any earlier field,
                      // which leaves "No Item" for the refusal below.
                      Choose(p, kItemTables, 1);
                      SetText(p, kItemName, "Item");
                      ClickOn(p, kItemOk);  // the field is still "No Item"
                    },
                    [](Popup& p) {
                      EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextNoField)});
                      Choose(p, kItemFields, 2);
                      ClickOn(p, kItemOk);
                    }}),
            IDOK);
  EXPECT_EQ(element_.byKind, 1);
  // The element stores the table's full name with its prefix, not the root name "T1" given to
  // Wendrel.
  EXPECT_STREQ(element_.szTable, "UT1_T1");
  EXPECT_STREQ(element_.szField, "f2");

  // Modifying it selects its table and field again, exactly.
  ASSERT_EQ(Run(1, {[](Popup& p) {
                      // Rows 1 and 2 are found from the stored names "UT1_T1" and "f2". This holds
                      // only while the device's tables are the same as in the first Run.
                      EXPECT_EQ(ComboChoice(p, kItemTables), 1);
                      EXPECT_EQ(ComboChoice(p, kItemFields), 2);
                      ClickOn(p, kItemClose);
                    }},
                4),
            IDCANCEL);
}

// Tables is not called here, so the second row stands for no table at all and its text is empty.
TEST_F(ItemSearch, AnEmptyTableListGivesNoItemAndOneEmptyEntry) {
  Device(true, 2);
  Run(0, {[](Popup& p) { EXPECT_EQ(Entries(p, kItemTables), (std::vector<std::string>{"No Item", ""})); }});
}

TEST_F(ItemSearch, OkRefusesWhatCannotBeAnElement) {
  Device(true, 3);
  // One answer is queued for each of the two refusals below.
  for (int i = 0; i < 2; ++i) dvr::script::AnswerMessageBox(IDOK);
  EXPECT_EQ(Run(0, {[](Popup& p) { ClickOn(p, kItemOk); },
                    [](Popup& p) {
                      SetText(p, kItemName, "Values");
                      ClickOn(p, kItemOk);
                    }}),
            dvr::testing::kStayedOpen);
  // In the first step both the name and the values are missing, yet only the name is reported: the
  // name is checked first and one OK shows one message.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{SkinText(kTextEmptyName), SkinText(kTextNoValues)}));
}

TEST_F(ItemSearch, AParsedElementIsWrittenFieldByField) {
  Device(false, 0);
  ASSERT_EQ(Run(0, {[](Popup& p) {
                      SetText(p, kItemName, "Total");
                      // Positions are stored one lower than their row, so row 2 becomes 1. The
                      // option value below is stored as its row, so row 1 stays 1.
                      Choose(p, kItemPositions, 2);
                      SetText(p, kItemText1, "TOTAL");
                      // The text is longer than its field on purpose: of 60 characters 49 are
                      // kept.
                      SetText(p, kItemText2, std::string(60, 'z'));
                      ClickOn(p, kItemExtraCheck);
                    },
                    [](Popup& p) {
                      SetText(p, kItemExtra, "extra");
                      ClickOn(p, kItemOptionCheck);
                    },
                    [](Popup& p) {
                      EXPECT_TRUE(Enabled(p, kItemOptionValues));
                      Choose(p, kItemOptionValues, 1);
                      ClickOn(p, kItemLinkCheck);
                    },
                    [](Popup& p) {
                      // This is a new element, so no entry is left out: row 0 is the "not
                      // selected" text and row 3 is "c", number 3.
                      Choose(p, kItemLinks, 3);  // "c"
                      ClickOn(p, kItemOk);
                    }}),
            IDOK);
  _tagITEMSEARCHINFO expected{};
  std::strcpy(expected.szName, "Total");
  expected.byKind = 2;
  expected.nPosition = 1;
  std::strcpy(expected.szText1, "TOTAL");
  // Only 49 bytes are set, so the zero from the initialiser stays behind them as the terminator.
  std::memset(expected.szText2, 'z', 49);
  std::strcpy(expected.szExtra, "extra");
  expected.dwOption = 1;
  expected.nOptionValue = 1;
  expected.nLink = 3;
  // Comparing the whole record also catches a stray byte after a text's end or a value in a field
  // that this kind should leave at zero.
  EXPECT_EQ(std::memcmp(&element_, &expected, sizeof expected), 0);

  // Unticking the extra text empties it.
  ASSERT_EQ(Run(1, {[](Popup& p) {
                      EXPECT_TRUE(Ticked(p, kItemExtraCheck));
                      EXPECT_EQ(TextOf(p, kItemExtra), "extra");
                      ClickOn(p, kItemExtraCheck);
                    },
                    [](Popup& p) { ClickOn(p, kItemOk); }},
                1),
            IDOK);
  EXPECT_STREQ(element_.szExtra, "");
  // Emptying the extra text must not disturb the other texts, which were loaded and written back
  // unchanged.
  EXPECT_STREQ(element_.szText1, "TOTAL");
}

TEST_F(ItemSearch, ControlsStandAtTheirSkinRectangles) {
  Device(false, 0);
  Run(0, {[](Popup& p) {
    CRect window;
    p.GetWindowRect(&window);
    // The size is a fixed number for skin 0, loaded in SetUp, whereas the controls below are
    // compared with the skin's own rectangles.
    EXPECT_EQ(window.Size(), CSize(540, 485));
    ExpectAtSkinRectangles(
        p, {kItemOk, kItemClose, kItemName, kItemKindValues, kItemTables, kItemPositions, kItemLinks, kItemExtra,
            kItemLabelName},
        kPosPopupSkinSet);
    SavePicture(p, "item_search_popup.png");
  }});
}

}  // namespace
}  // namespace corvane::pos::testing
