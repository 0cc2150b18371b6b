// The POS page's parsing tab (device choice, section buttons, parsing
// order) and the parse options popup of a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/core/windows/skin_text_format.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_parse_option.h"
#include "setup/pos/dlg_pos_section.h"
#include "setup/pos/dlg_pos_test_support.h"

namespace corvane::pos::testing {
namespace {

// The page with its openings of the section list recorded.
class RecordingPos : public CDlgPos {
 public:
  // Kind and caption of each opening, in the order the buttons were pressed.
  std::vector<std::pair<int, std::string>> opened;

 protected:
  // Recording replaces the modal list, so the page's next step runs without a second dialog having
  // to be closed.
  void OpenSectionList(int nKind, const char* caption) override { opened.emplace_back(nKind, caption); }
};
using ParsingPage = dvr::testing::Scripted<RecordingPos>;

// Reads the order through a library object of its own, so a test sees what was stored and not what
// the page holds in memory. The 40 is the size in bytes of ten 4-byte ints.
std::vector<int> Order(int device) {
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  std::vector<int> order(10);
  pyrrin.GetParsingOrder(device, order.data(), 40);
  return order;
}

// Takes the order by value because the library call is given a pointer to its data. The vector
// must hold ten numbers, as 40 bytes are passed.
void PutOrder(int device, std::vector<int> order) {
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  pyrrin.SetParsingOrder(device, order.data(), 40);
}

// Walks the ids from first to last, which relies on them being consecutive: the fixed 1, the six
// edits and the fixed 8 give eight texts.
std::vector<std::string> OrderTexts(CDlgPos& page) {
  std::vector<std::string> texts;
  for (UINT id = kPosOrderFirstId; id <= kPosOrderLastId; ++id) texts.push_back(TextOf(page.GetControl(id)));
  return texts;
}

// Binary mode keeps line ends as they are, so two results can be compared byte for byte. A file
// that can't be opened gives an empty string.
std::string FileBytes(const std::string& windowsPath) {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The used order is 3, 1, 9, 2. Device 1 parses externally and device 9 has no name, so
// FillDeviceCombo leaves dev3 and dev2, in the order of use and not of number.
TEST_F(PosPageTest, TheParsingDeviceListLeavesOutExternalParsersAndNamelessDevices) {
  PutDevices({1, 2, 3}, {3, 1, 9, 2});
  PutDefinition(1, "UseExternal", 1);
  ParsingPage page;
  page.steps = {
      [](ParsingPage& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](ParsingPage& p) {
        EXPECT_EQ(Entries(p.GetControl(kPosParseDeviceId)), (std::vector<std::string>{"dev3", "dev2"}));
        EXPECT_EQ(TextOf(p.GetControl(kPosParseDeviceId)), "dev3");
        // No listed entry matched the current device, so the combo fell back to entry 0, and its
        // item data 3 became the current device.
        EXPECT_EQ(p.GetCurDevice(), 3);
        Choose(p, kPosParseDeviceId, 1);
      },
      [](ParsingPage& p) {
        EXPECT_EQ(p.GetCurDevice(), 2);
        ClickOn(p.GetControl(kPosTab1Id));
      },
      // Shown again, the device chosen before stays chosen.
      [](ParsingPage& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](ParsingPage& p) {
        // Showing the tab refills the combo. The choice survives because FillDeviceCombo looks for
        // the entry whose item data equals the current device.
        EXPECT_EQ(TextOf(p.GetControl(kPosParseDeviceId)), "dev2");
        // The button ids are indexed from 0 and the kinds from 1: button 6 is kind 7, whose
        // caption is "Event".
        ClickOn(p.GetControl(kPosSectionButtonIds[6]));
      },
      [](ParsingPage& p) {
        EXPECT_EQ(p.opened, (std::vector<std::pair<int, std::string>>{{7, "Event"}}));
        ClickOn(p.GetControl(kPosSectionButtonIds[0]));
      },
      [](ParsingPage& p) { EXPECT_EQ(p.opened.back(), (std::pair<int, std::string>{1, "Line break"})); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, ASectionButtonOpensTheSectionListOfTheChosenDevice) {
  PutDevices({1, 2, 3}, {3, 1, 9, 2});
  // Uses the plain page and not RecordingPos, so the real section list opens.
  dvr::testing::Scripted<CDlgPos> page;
  bool seen = false;
  page.steps = {
      [](auto& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](auto& p) { ClickOn(p.GetControl(kPosSectionButtonIds[0])); },
      [&seen](auto& p) {
        // The section list is a dialog of its own and may not be the active window yet when this
        // step runs. Until it is, the step asks to be run again.
        auto* list = dynamic_cast<CDlgPosSection*>(CWnd::FromHandle(::GetActiveWindow()));
        if (!list) return p.RunAgainLater();
        seen = true;
        list->EndDialog(IDCANCEL);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Shows that the list was really found and closed, which the page's result alone would not tell.
  EXPECT_TRUE(seen);
}

// With an empty combo there is no selection, so ChooseParseDevice gets -1. The last three buttons
// stay enabled even then, and it is OnSectionButton that turns the press away because the device
// is below 1.
TEST_F(PosPageTest, WithoutAUsedDeviceTheSectionsOpenNothing) {
  PutDevices({1}, {});
  ParsingPage page;
  page.steps = {
      [](ParsingPage& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](ParsingPage& p) {
        EXPECT_TRUE(Entries(p.GetControl(kPosParseDeviceId)).empty());
        EXPECT_EQ(p.GetCurDevice(), -1);
        // ChooseParseDevice switches only the buttons at index 0 to 5, so those at 6 to 8 are
        // enabled whatever the device.
        for (int k = 0; k < 9; ++k) EXPECT_EQ(Enabled(p.GetControl(kPosSectionButtonIds[k])), k >= 6) << k;
        ClickOn(p.GetControl(kPosSectionButtonIds[8]));
      },
      [](ParsingPage& p) { EXPECT_TRUE(p.opened.empty()); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// A failed LoadDevice disables the first six buttons, but the device still becomes the current
// one, unlike the case without any used device.
TEST_F(PosPageTest, ADeviceWhoseDefinitionDoesNotLoadKeepsOnlyTheLastThreeKinds) {
  // Named and used but outside the device list, so leaving tab 1 does not
  // make its file; and the file is gone.
  PutDevices({1}, {1});
  {
    CPyrrinExt pyrrin;
    pyrrin.SetMaxDeviceIndex(0);
  }
  std::filesystem::remove(Host(DeviceFile(1)));
  ParsingPage page;
  page.steps = {
      [](ParsingPage& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](ParsingPage& p) {
        EXPECT_EQ(p.GetCurDevice(), 1);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(Enabled(p.GetControl(kPosSectionButtonIds[k])), k >= 6) << k;
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The first six numbers are shown between the fixed 1 and 8. StoreParsingOrder starts from ten
// zeros and fills six from the edits, so the four 7s set up here come back as 0.
TEST_F(PosPageTest, TheParsingOrderShowsSixEntriesAndStoresTen) {
  PutDevices({1}, {1});
  PutOrder(1, {3, 1, 4, 1, 5, 9, 7, 7, 7, 7});
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](Page& p) {
        EXPECT_EQ(OrderTexts(p), (std::vector<std::string>{"1", "3", "1", "4", "1", "5", "9", "8"}));
        EXPECT_FALSE(Enabled(p.GetControl(kPosOrderFirstId)));
        EXPECT_FALSE(Enabled(p.GetControl(kPosOrderLastId)));
        // atoi turns a text without digits into 0, which is the 0 at index 1 of the stored order.
        p.GetControl(kPosOrderEditIds[1])->SetWindowText("abc");
        // OK is never pressed in this test; the order checked at the end was stored without it.
        ClickOn(p.GetControl(kPosTab4Id));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(Order(1), (std::vector<int>{3, 0, 4, 1, 5, 9, 0, 0, 0, 0}));
}

// The two devices get orders that differ in every shown number, so an order written to the wrong
// device can't go unnoticed.
TEST_F(PosPageTest, OnlyTheDeviceWhoseOrderWasLoadedGetsTheOrder) {
  PutDevices({1, 2}, {1, 2});
  PutOrder(1, {2, 2, 2, 2, 2, 2, 0, 0, 0, 0});
  PutOrder(2, {6, 6, 6, 6, 6, 6, 0, 0, 0, 0});
  {
    // Another tab only: nothing loaded, nothing stored.
    Page page;
    // Tab 2 is never shown here, so m_nOrderDevice stays -1 and StoreParsingOrder returns before
    // it reads any edit.
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(kPosTab3Id)); },
        [](Page& p) { ClickOn(p.GetControl(kPosOkId)); },
    };
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Order(1), (std::vector<int>{2, 2, 2, 2, 2, 2, 0, 0, 0, 0}));
  }
  // Device 2's order edited, then another device chosen: each keeps its own.
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab2Id)); },
      [](Page& p) { Choose(p, kPosParseDeviceId, 1); },
      [](Page& p) {
        EXPECT_EQ(OrderTexts(p)[1], "6");
        // Choosing device 1 right after this stores the edits first, under m_nOrderDevice, which
        // is still 2. Device 2 thus gets 4, 6, 6, 6, 6, 6 before device 1's order replaces the
        // texts.
        p.GetControl(kPosOrderEditIds[0])->SetWindowText("4");
        Choose(p, kPosParseDeviceId, 0);
      },
      [](Page& p) {
        EXPECT_EQ(OrderTexts(p)[1], "2");
        // Another tab lies between the last choice and OK, and the final store must still leave
        // each order with its own device.
        ClickOn(p.GetControl(kPosTab6Id));
      },
      [](Page& p) { ClickOn(p.GetControl(kPosOkId)); },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_EQ(Order(1), (std::vector<int>{2, 2, 2, 2, 2, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Order(2), (std::vector<int>{4, 6, 6, 6, 6, 6, 0, 0, 0, 0}));
}

// ---- The parse options popup ----

using Popup = dvr::testing::Scripted<CDlgPosParseOption>;

class ParseOptionTest : public PosPageTest {
 protected:
  // The tests work on device 2. Its four writable options alternate between 0 and 1, so a box tied
  // to a neighbouring option would show the wrong state. Sub-devices are enabled because the count
  // of 12 is shown only then.
  void SetUp() override {
    PosPageTest::SetUp();
    PutDevices({1, 2}, {});
    PutDefinition(2, "ParseType", 1);
    PutDefinition(2, "EnableSubDevice", 1);
    SetCurrentDirectory(kProgramFolder);
    devices_.SetIgnoreRepeat(2, 0);
    devices_.SetUseRtrim(2, 1);
    devices_.SetUseLtrim(2, 0);
    devices_.SetUseXML(2, 1);
    devices_.SetSubDeviceCount(2, 12);
    std::strcpy(name_, "dev2");
  }
  // Has to run before DoModal: the popup reads the name, the library and the index while it
  // starts.
  void Open(Popup& popup) {
    popup.SetDeviceName(name_);
    popup.SetUtilsObject(&devices_);
    popup.SetDeviceIndex(2);
  }
  // Opens the popup on an edit left by `leave` in the step that typed it:
  // XML unticked, then the device named "other".
  void OpenEdited(Popup& popup, std::function<void(Popup&)> leave) {
    Open(popup);
    popup.steps = {
        [](Popup& p) { ClickOn(p.GetControl(kParseXmlId)); },
        [leave](Popup& p) {
          p.GetControl(kParseNameId)->SetWindowText("other");
          // Runs in the same step as the typing, so the button is pressed directly after the name
          // was entered.
          leave(p);
        },
    };
  }
  static BOOL Ticked(Popup& p, UINT id) { return p.GetControl(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }

  // The popup writes through this object. Tests that check the stored options read them with a new
  // CPyrrinExt instead.
  CPyrrinExt devices_;
  // Stands for the caller's buffer, with the size the popup requires: kPosNameMax bytes and a
  // terminating zero.
  char name_[kPosNameMax + 1] = {};
};

// Every writable option is flipped once, so each of the four must come back with the opposite
// value. The count and the parse type are left alone and must come back unchanged.
TEST_F(ParseOptionTest, ShowsTheOptionsAndOkWritesThem) {
  Popup popup;
  Open(popup);
  popup.steps = {
      [](Popup& p) {
        EXPECT_TRUE(Ticked(p, kParseTypeId));
        EXPECT_FALSE(Enabled(p.GetControl(kParseTypeId)));
        EXPECT_FALSE(Ticked(p, kParseIgnoreRepeatId));
        EXPECT_TRUE(Ticked(p, kParseRtrimId));
        EXPECT_FALSE(Ticked(p, kParseLtrimId));
        EXPECT_TRUE(Ticked(p, kParseXmlId));
        EXPECT_EQ(TextOf(p.GetControl(kParseCountId)), "12");
        EXPECT_TRUE(Enabled(p.GetControl(kParseCountId)));
        EXPECT_EQ(TextOf(p.GetControl(kParseNameId)), "dev2");
        CRect r;
        p.GetWindowRect(&r);
        EXPECT_EQ(r.Width(), 330);
        EXPECT_EQ(r.Height(), 285);
        ClickOn(p.GetControl(kParseIgnoreRepeatId));
      },
      [](Popup& p) { ClickOn(p.GetControl(kParseRtrimId)); },
      [](Popup& p) { ClickOn(p.GetControl(kParseLtrimId)); },
      [](Popup& p) { ClickOn(p.GetControl(kParseXmlId)); },
      [](Popup& p) {
        // Sixty bytes are cut to 49. The letters are single bytes, so the cut falls exactly at the
        // limit.
        p.GetControl(kParseNameId)->SetWindowText(std::string(60, 'n').c_str());
        ClickOn(p.GetControl(kParseOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(std::string(name_), std::string(49, 'n'));
  CPyrrinExt fresh;
  EXPECT_EQ(fresh.GetIgnoreRepeat(2), 1);
  EXPECT_EQ(fresh.GetUseRtrim(2), 0);
  EXPECT_EQ(fresh.GetUseLtrim(2), 1);
  EXPECT_EQ(fresh.GetUseXML(2), 0);
  EXPECT_EQ(fresh.GetSubDeviceCount(2), 12u);
  EXPECT_EQ(fresh.GetParsetype(2), 1);
}

// Seven digits pass without a message and the eighth brings one, but the edit keeps all eight.
// Only the store cuts them, to 1234567.
TEST_F(ParseOptionTest, TheCountKeepsSevenDigitsAndAnEmptyNameKeepsTheOld) {
  // The answer is set before the popup opens, because the warning comes up while a step is still
  // running.
  dvr::script::AnswerMessageBox(IDOK);
  Popup popup;
  Open(popup);
  popup.steps = {
      [](Popup& p) { p.GetControl(kParseCountId)->SetWindowText("1234567"); },
      [](Popup& p) {
        EXPECT_TRUE(dvr::script::Asked().empty());
        p.GetControl(kParseCountId)->SetWindowText("12345678");
      },
      [](Popup& p) {
        ASSERT_EQ(dvr::script::Asked().size(), 1u);
        EXPECT_EQ(dvr::script::Asked()[0].text, "At most 7 are allowed.");
        EXPECT_EQ(TextOf(p.GetControl(kParseCountId)), "12345678");
        // An empty text makes OK skip the copy, so the caller's buffer still holds "dev2".
        p.GetControl(kParseNameId)->SetWindowText("");
        ClickOn(p.GetControl(kParseOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(std::string(name_), "dev2");
  EXPECT_EQ(CPyrrinExt().GetSubDeviceCount(2), 1234567u);
}

// The fixture stored a count of 12. With sub-devices turned off the edit is empty, and OK replaces
// the 12 with 0.
TEST_F(ParseOptionTest, WithoutSubDevicesTheCountIsEmptyAndStoredAsZero) {
  PutDefinition(2, "EnableSubDevice", 0);
  Popup popup;
  Open(popup);
  popup.steps = {
      [](Popup& p) {
        EXPECT_EQ(TextOf(p.GetControl(kParseCountId)), "");
        EXPECT_FALSE(Enabled(p.GetControl(kParseCountId)));
        ClickOn(p.GetControl(kParseOkId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(CPyrrinExt().GetSubDeviceCount(2), 0u);
}

// Name, XML option and count are all edited before closing. Comparing the whole file also covers
// options that the test does not name.
TEST_F(ParseOptionTest, CloseChangesNothing) {
  const std::string before = FileBytes(DeviceFile(2));
  Popup popup;
  OpenEdited(popup, [](Popup& p) {
    p.GetControl(kParseCountId)->SetWindowText("99");
    ClickOn(p.GetControl(kParseCloseId));
  });
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  EXPECT_EQ(std::string(name_), "dev2");
  EXPECT_EQ(FileBytes(DeviceFile(2)), before);
}

TEST_F(ParseOptionTest, ADeviceFileThatRefusesTheWriteIsSaidAndThePopupKeepsWhatWasEntered) {
  const std::string before = FileBytes(DeviceFile(2));
  // The file stays read-only for as long as this object lives, which includes the final
  // comparison.
  const corvane::testing::ReadOnly locked(Host(DeviceFile(2)));
  dvr::script::AnswerMessageBox(IDOK);
  Popup popup;
  OpenEdited(popup, [](Popup& p) { ClickOn(p.GetControl(kParseOkId)); });
  // This step runs after the refused OK. It can only run because the popup is still open, and it
  // checks that the tick and the text were not reset to the stored values.
  popup.steps.push_back([](Popup& p) {
    EXPECT_FALSE(Ticked(p, kParseXmlId));
    EXPECT_EQ(TextOf(p.GetControl(kParseNameId)), "other");
  });
  EXPECT_EQ(popup.DoModal(), kStayedOpen);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, SkinText(kTextSettingsNotSaved));
  // The edit says "other", but the buffer is unchanged, since the name is copied only after the
  // options were saved.
  EXPECT_EQ(std::string(name_), "dev2");
  EXPECT_EQ(FileBytes(DeviceFile(2)), before);
  dvr::script::Reset();
}

// Device 2 is in both the device list and the used list, so one rename has to show up in each of
// them.
TEST_F(PosPageTest, ADoubleClickOpensTheParseOptionsAndOkRenamesTheRows) {
  PutDevices({1, 2}, {2});
  Page page;
  CDlgPosParseOption* popup = nullptr;
  page.steps = {
      [](Page& p) {
        // Nothing chosen: text 756.
        dvr::script::AnswerMessageBox(IDOK);
        ClickOn(p.GetControl(kPosParseOptionsId));
      },
      [](Page& p) {
        ASSERT_EQ(dvr::script::Asked().size(), 1u);
        EXPECT_EQ(dvr::script::Asked()[0].text, Vizedod_54(kTextNoDeviceChosen, 1));
        auto* list = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
        CRect r;
        ASSERT_TRUE(list->GetItemRect(1, &r, LVIR_BOUNDS));
        // GetItemRect gives client coordinates, while the injected double click is aimed at a
        // point on the screen.
        list->ClientToScreen(&r);
        dvr::inject::DoubleClick(r.CenterPoint().x, r.CenterPoint().y);
      },
      [&](Page& p) {
        popup = dynamic_cast<CDlgPosParseOption*>(CWnd::FromHandle(::GetActiveWindow()));
        // As with the section list, the popup may not be active yet, so the step is repeated until
        // it is.
        if (!popup) return p.RunAgainLater();
        popup->GetControl(kParseNameId)->SetWindowText("till");
        ClickOn(popup->GetControl(kParseOkId));
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId)), (std::vector<std::string>{"dev1", "till"}));
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), std::vector<std::string>{"till"});
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace
}  // namespace corvane::pos::testing
