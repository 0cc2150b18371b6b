// The POS page with the default skin, driven by clicks and scripted
// message boxes: its tabs and views, its opening, the device list tab and
// what OK, Apply and the close button store.
#include "setup/pos/dlg_pos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/testing/control_driver.h"
#include "setup/controls/skin_static.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_opening_test_support.h"
#include "setup/pos/capture_device_store.h"
#include "setup/pos/capture_program_link.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/dlg_pos_test_support.h"
#include "setup/pos/peer_windows_test_support.h"

// The page keeps its device files in DV\ of its program folder: every case
// has a program folder of its own, without the DV\ of an earlier run.
extern "C" bool DvrTestSharesProgramFolderEntry(const char* name) { return std::strcmp(name, "DV") != 0; }

namespace corvane::pos::testing {
namespace {

using corvane::testing::DrawnText;

using dvr::testing::Eventually;

// Each pair is a closed range with both ends included, so a single id is written twice: {13219,
// 13219} gives one id, {13001, 13005} gives five. The result is a set, so ranges may overlap and
// their order has no effect on a comparison.
std::set<UINT> Ids(std::initializer_list<std::pair<UINT, UINT>> ranges) {
  std::set<UINT> ids;
  for (auto [first, last] : ranges) {
    for (UINT id = first; id <= last; ++id) ids.insert(id);
  }
  return ids;
}

// The first set is taken by value and the copy is extended, so the shared constants below stay as
// they are and calls can be nested, as in Plus(Plus(kAlwaysShown, kTab5), kView0).
std::set<UINT> Plus(std::set<UINT> a, const std::set<UINT>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// These ids are expected on every tab. The tests compare whole sets, so a control added to the
// page outside its tabs has to be entered here, and one added to a tab in the set of that tab, or
// the comparisons fail.
const std::set<UINT> kAlwaysShown = Ids({{13001, 13005}, {13219, 13219}, {1202, 1202}, {1204, 1204}});
const std::set<UINT> kTab1 = Ids({{13006, 13006}, {13008, 13009}, {13011, 13014}, {13259, 13259}});
const std::set<UINT> kTab2 = Ids({{13017, 13031}, {13182, 13185}, {13264, 13266}, {13193, 13200}});
const std::set<UINT> kTab3 = Ids({{13067, 13072}, {13181, 13181}});
const std::set<UINT> kTab4 = Ids({{13040, 13045}, {13059, 13059}, {13063, 13063}});
const std::set<UINT> kTab5 = Ids({{13087, 13087}, {13091, 13091}});
// Controls common to views 0 and 1; view 2 shares none of them. This set must stay above kView0
// and kView1, because constants in one source file are initialized from top to bottom and both are
// built from it.
const std::set<UINT> kPortViews = Ids({{13088, 13090}, {13092, 13092}, {13130, 13130}, {13155, 13155},
                                       {13213, 13214}, {13217, 13218}});
const std::set<UINT> kView0 = Plus(kPortViews, Ids({{13093, 13097}, {13131, 13135}}));
const std::set<UINT> kView1 = Plus(kPortViews, Ids({{13151, 13154}, {13215, 13216}}));
const std::set<UINT> kView2 = Ids({{13098, 13105}, {13136, 13150}, {13168, 13168}, {13172, 13172},
                                   {13261, 13263}});
const std::set<UINT> kTab6 = Ids({{13106, 13117}, {13230, 13232}});

std::string ProfileText(const char* section, const char* key, const char* file) {
  char value[64] = {};
  GetPrivateProfileString(section, key, "<none>", value, sizeof value, file);
  return value;
}

std::string DeviceName(int index) {
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  char name[255] = {};
  return pyrrin.GetDeviceName(index, name, sizeof name) ? name : "<none>";
}

// Each click ends its step and the following step checks the result. Since the sets must be equal,
// a control left over from the previous tab fails the test just as a missing one does.
TEST_F(PosPageTest, EachTabAndEachPortViewShowsExactlyItsControls) {
  for (const int cms : {0, 1}) {
    SCOPED_TRACE(cms);
    PutSettings(4, 4, "[CMS]\r\nUSECMS=" + std::to_string(cms) + "\r\n");
    Page page;
    page.steps = {
        [](Page& p) { EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab1)); },
        [](Page& p) { ClickOn(p.GetControl(kPosTab2Id)); },
        [](Page& p) { EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab2)); },
        [](Page& p) { ClickOn(p.GetControl(kPosTab3Id)); },
        [&](Page& p) {
          // Whether the button exists follows USECMS, while the same set of visible ids is
          // expected for both values.
          EXPECT_EQ(p.GetControl(kPosCmsButtonId) != nullptr, cms == 1);
          // No device uses a database: only the device and type choices.
          EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab3));
        },
        [](Page& p) { ClickOn(p.GetControl(kPosTab4Id)); },
        [](Page& p) { EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab4)); },
        [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
        [](Page& p) {
          // No serial port: the serial group itself shows serial record 0.
          EXPECT_EQ(p.GetView(), 0);
          EXPECT_EQ(VisibleIds(p), Plus(Plus(kAlwaysShown, kTab5), kView0));
          // The view follows the group chosen in the tree: a node of group 1 brings view 1, and a
          // node of group 2 brings view 2 below.
          SelectNode(p, 1, 2);
        },
        [](Page& p) {
          EXPECT_EQ(VisibleIds(p), Plus(Plus(kAlwaysShown, kTab5), kView1));
          SelectNode(p, 2, 3);
        },
        [](Page& p) {
          EXPECT_EQ(VisibleIds(p), Plus(Plus(kAlwaysShown, kTab5), kView2));
          ClickOn(p.GetControl(kPosTab6Id));
        },
        [](Page& p) { EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab6)); },
        [](Page& p) { ClickOn(p.GetControl(kPosTab1Id)); },
        [](Page& p) {
          EXPECT_EQ(VisibleIds(p), Plus(kAlwaysShown, kTab1));
          // The array counts from 0, so entry 0 is tab 1. After the round through all six tabs,
          // only the button of the tab now shown may still be checked.
          for (int t = 0; t < 6; ++t) {
            EXPECT_EQ(p.GetControl(kPosTabIds[t])->SendMessage(BM_GETCHECK) == BST_CHECKED, t == 0) << t;
          }
        },
    };
    // No step closes the page, so kStayedOpen is expected. Tests that click OK or the close button
    // expect IDOK or IDCANCEL instead.
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(PosPageTest, InCalledSetupThePortsTabShowsTheCameraView) {
  // The mode is set before the page is built. The steps below choose no tree node, so view 2 has
  // to come from the mode alone, where the test above starts with view 0.
  theApp.m_nProgramMode = kModeCalledSetup;
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) {
        EXPECT_EQ(VisibleIds(p), Plus(Plus(kAlwaysShown, kTab5), kView2));
        EXPECT_EQ(p.GetView(), 2);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, ASkinWithoutTheDatabaseTabShowsOnlyTheTabButtonsAndOkApplyThere) {
  // The default skin without the sections of tab 3's ids.
  std::ifstream in(Host("C:\\Program Files\\DVR\\skin\\Corvane.ini"));
  std::string skin((std::istreambuf_iterator<char>(in)), {});
  // Cuts one section per id, from its heading up to the next opening bracket. For 13067 that is
  // "[Set0.13067]" with the keys below it. Id 13238 is not in kTab3, since it is not among the
  // controls expected to be visible there, but its section is removed as well.
  for (UINT id : Plus(kTab3, Ids({{13238, 13238}}))) {
    skin = std::regex_replace(skin, std::regex("\\[Set0\\." + std::to_string(id) + "\\][^\\[]*"), "");
  }
  PutFile("C:\\skins\\Corvane.ini", skin);
  // The loaded skin is dropped and the shortened copy loaded before the page is built. The ASSERT
  // stops the test if loading fails, since the page would then not be showing the skin under test.
  vizedod::UnloadSkin();
  ASSERT_EQ(Vizedod_1("C:\\skins\\Corvane.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab3Id)); },
      [](Page& p) {
        // The click still changes the current tab although the tab has no controls to show. What
        // remains visible is exactly the set common to all tabs.
        EXPECT_EQ(p.GetCurTab(), 3);
        EXPECT_EQ(VisibleIds(p), kAlwaysShown);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, OpeningCutsTheNetworkRecordsToPosInfo) {
  // The records are stored once, before the loop. The pass with 4 must still find its records
  // after the pass with 0, so merely opening the page may not store the shortened table.
  std::vector<LanDeviceRecord> stored(16);
  for (int i = 0; i < 16; ++i) {
    stored[i].DeviceType = 3;
    stored[i].Port = 5000 + i;
    std::snprintf(stored[i].Address, sizeof stored[i].Address, "10.0.0.%d", i);
  }
  CaptureDeviceStore::SaveLanDevices(16, stored.data());
  for (const int posInfo : {0, 4}) {
    SCOPED_TRACE(posInfo);
    PutSettings(16, posInfo);
    Page page;
    page.steps = {[&](Page& p) {
      EXPECT_EQ(p.GetLanCount(), posInfo);
      EXPECT_EQ(p.GetCamCount(), 16);
      // No serial port: still one serial record.
      EXPECT_EQ(p.GetComCount(), 1);
      // The sum is 36 in both passes: one serial record, 16 network nodes, 16 cameras and the
      // three groups. The tree therefore keeps 16 network nodes even when GetLanCount gives 0 or
      // 4.
      EXPECT_EQ(p.GetNodeCount(), 1 + 16 + 16 + 3);
      // The tree's four images: group, port, camera group, camera.
      CImageList* images = static_cast<CTreeCtrl*>(p.GetControl(kPosTreeId))->GetImageList(TVSIL_NORMAL);
      ASSERT_NE(images, nullptr);
      EXPECT_EQ(images->GetImageCount(), 4);
      for (int i = 0; i < 16; ++i) {
        const LanDeviceRecord& r = p.GetLanRecords()[i];
        const bool kept = i < posInfo;
        EXPECT_EQ(r.DeviceType, kept ? 3 : 0) << i;
        EXPECT_EQ(r.Port, kept ? 5000 + i : 0) << i;
        EXPECT_EQ(std::string(r.Address).empty(), !kept) << i;
      }
    }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(PosPageTest, WithoutASettingsFileThePageOpensWithDefaults) {
  // The file has to be gone before the page is built, so that the values checked below can only be
  // defaults. OK must then still succeed without a file to start from.
  std::filesystem::remove(Host("C:\\Windows\\Tobrin.dat"));
  Page page;
  page.steps = {
      [](Page& p) {
        // The settings' defaults: POS_INFO 0 leaves no network record.
        EXPECT_EQ(p.GetLanCount(), 0);
        EXPECT_EQ(p.GetPosImageSize(), 0);
        ClickOn(p.GetControl(kPosTab5Id));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 0);
        SelectNode(p, 2, -1);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 2);
        ClickOn(p.GetControl(kPosOkId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
}

TEST_F(PosPageTest, EnterAndEscapeLeaveThePageOpenAndASecondOpeningRebuildsIt) {
  PutDevices({1, 2}, {2});
  Page page;
  // Keeps the list window of the first opening, so that the second opening can prove it made a new
  // one.
  HWND firstList{};
  bool stayed = false;
  page.steps = {
      [&](Page& p) {
        firstList = p.GetControl(kPosDeviceListId)->m_hWnd;
        p.GetControl(kPosDeviceListId)->SetFocus();
        dvr::inject::PressKey(VK_RETURN);
      },
      [](Page&) { dvr::inject::PressKey(VK_ESCAPE); },
      [&](Page& p) {
        // This step runs only if the page survived both Enter and Escape. Had either key closed
        // it, stayed would still be false after DoModal.
        stayed = true;
        ClickOn(p.GetCloseButton());
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  // The same object opened again: new controls, tables read anew.
  NextSteps(page, {[&](Page& p) {
    // The rows are checked for exact contents, so a second opening that added to the old rows
    // instead of starting over would fail here. The page also starts on tab 1 again.
    CWnd* list = p.GetControl(kPosDeviceListId);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->m_hWnd, firstList);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"dev1", "dev2"}));
    EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), std::vector<std::string>{"dev2"});
    EXPECT_EQ(p.GetCurTab(), 1);
  }});
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, TheListsShowTheDevicesAndTheUsedMap) {
  // The first list gives the indexes of the devices, the second the used devices in their order.
  // Index 3 is left out on purpose: the device list closes the gap, and the used list keeps the
  // order 4, 2 without sorting it.
  PutDevices({1, 2, 4}, {4, 2});
  Page page;
  page.steps = {[](Page& p) {
    EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId)), (std::vector<std::string>{"dev1", "dev2", "dev4"}));
    EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), (std::vector<std::string>{"dev4", "dev2"}));
    auto* used = static_cast<CListCtrl*>(p.GetControl(kPosUsedListId));
    // The item data of a row is the device index, not the row number: row 0 of the used list
    // belongs to device 4.
    EXPECT_EQ(used->GetItemData(0), 4u);
    EXPECT_EQ(used->GetItemData(1), 2u);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, AMapEntryWithoutANameShowsEmptyAndAGapIsSkipped) {
  // The two lists treat a missing device differently. Index 2 has no device and gets no row in the
  // device list, but map entry 7 keeps its row in the used list with an empty text.
  PutDevices({1, 3}, {3, 7}, 5);
  Page page;
  page.steps = {[](Page& p) {
    EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId)), (std::vector<std::string>{"dev1", "dev3"}));
    EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), (std::vector<std::string>{"dev3", ""}));
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, DeletingADeviceFreesItsFileAndItsUsedRows) {
  // Device 3 stands twice in the used list, so deleting it must remove both rows: 3, 1, 3, 5
  // becomes 1, 5.
  PutDevices({1, 2, 3, 4, 5}, {3, 1, 3, 5});
  ASSERT_TRUE(FileExists(DeviceFile(3)));
  Page page;
  page.steps = {
      [](Page& p) {
        // Rows count from 0 and devices from 1, so row 2 is device 3 here.
        SelectRow(p.GetControl(kPosDeviceListId), 2);
        ClickOn(p.GetControl(kPosDeleteDeviceId));
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), (std::vector<std::string>{"dev1", "dev5"}));
        ClickOn(p.GetControl(kPosApplyId));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_FALSE(FileExists(DeviceFile(3)));
  // The other devices keep their indexes and are not moved up to fill the gap. That is why the
  // highest index is still 5 with four devices left, and why the map can go on naming devices by
  // index.
  for (int i : {1, 2, 4, 5}) EXPECT_EQ(DeviceName(i), "dev" + std::to_string(i));
  EXPECT_EQ(DeviceName(3), "<none>");
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  EXPECT_EQ(pyrrin.GetMaxDeviceIndex(), 5);
  ASSERT_EQ(pyrrin.GetMapDeviceLength(kProgramFolder), 2);
  // Positions in the map count from 1, unlike the rows of the list.
  EXPECT_EQ(pyrrin.GetMapDeviceIndex(kProgramFolder, 1), 1);
  EXPECT_EQ(pyrrin.GetMapDeviceIndex(kProgramFolder, 2), 5);
}

TEST_F(PosPageTest, ADeviceDeletedFromTheEndLeavesNoSettingsForTheNextOfItsIndex) {
  PutDevices({1, 2}, {});
  {
    // The block ends this object's life before the page opens. The ASSERT makes sure the setting
    // was really stored; otherwise the 0 read at the end would prove nothing about the deletion.
    CPyrrinExt pyrrin;
    pyrrin.SetIgnoreRepeat(2, 1);
    ASSERT_EQ(pyrrin.GetIgnoreRepeat(2), 1);
  }
  Page page;
  page.steps = {
      [](Page& p) {
        SelectRow(p.GetControl(kPosDeviceListId), 1);
        ClickOn(p.GetControl(kPosDeleteDeviceId));
      },
      [](Page& p) { ClickOn(p.GetControl(kPosApplyId)); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(DeviceName(2), "<none>");
  // Opened again, the next new device takes index 2 afresh.
  NextSteps(page, {
                      [](Page& p) { ClickOn(p.GetControl(kPosNewDeviceId)); },
                      [](Page& p) { ClickOn(p.GetControl(kPosApplyId)); },
                  });
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(DeviceName(2), "New Device");
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  EXPECT_EQ(pyrrin.GetIgnoreRepeat(2), 0);
}

TEST_F(PosPageTest, ANewDeviceIsNamedInPlace) {
  PutDevices({1, 2}, {2});
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosNewDeviceId)); },
      [](Page& p) {
        auto* devices = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
        CEdit* editor = devices->GetEditControl();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(TextOf(editor), "New Device");
        editor->SetWindowText("Scanner");
        // Leaving the editor takes the name.
        p.GetControl(kPosUsedListId)->SetFocus();
      },
      [](Page& p) {
        auto* devices = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
        EXPECT_EQ(devices->GetEditControl(), nullptr);
        EXPECT_EQ(Rows(devices), (std::vector<std::string>{"dev1", "dev2", "Scanner"}));
        // An existing device renamed in place; Escape would keep the old name.
        devices->SetFocus();
        // A list view needs the keyboard focus before it can edit a label, and the step before had
        // moved the focus to the used list. Row 1 is dev2, which is also the used device, so its
        // new name must appear in both lists.
        CEdit* editor = devices->EditLabel(1);
        ASSERT_NE(editor, nullptr);
        editor->SetWindowText("Till");
        p.GetControl(kPosUsedListId)->SetFocus();
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId)), (std::vector<std::string>{"dev1", "Till", "Scanner"}));
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), std::vector<std::string>{"Till"});
        ClickOn(p.GetControl(kPosApplyId));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Both names reach the store under the index of their device: the renamed one keeps 2 and the
  // new one gets 3.
  EXPECT_EQ(DeviceName(2), "Till");
  EXPECT_EQ(DeviceName(3), "Scanner");
}

// Renamed by keyboard: the name typed into the editor is kept when Enter
// ends the edit, and when OK comes while the editor is still open. Enter
// must neither be swallowed by the page nor close it. On a store without
// devices the device added is the first row, named in place as well.
TEST_F(PosPageTest, ANameTypedInPlaceIsKeptByEnterAndByOk) {
  struct Case {
    const char* typed;
    bool enter;
    std::vector<int> stored;  // the devices before
  } cases[] = {{"Till1", true, {1}}, {"Till2", false, {1}}, {"Till3", true, {}}, {"Till4", false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases share one program folder. A device left over from the case before would shift the
    // index that the new device gets and break the check at the end.
    std::filesystem::remove_all(dvr::ProgramFolderHost() / "DV");
    PutDevices(c.stored, {});
    std::vector<std::string> rows;
    for (int i : c.stored) rows.push_back("dev" + std::to_string(i));
    rows.push_back(c.typed);
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(kPosNewDeviceId)); },
        [&](Page& p) {
          auto* devices = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
          ASSERT_NE(devices->GetEditControl(), nullptr);
          // The keys go to whatever has the focus, here the editor that opened by itself. The
          // expected row holds only the typed text, so the proposed name must be overwritten and
          // not extended.
          dvr::inject::TypeText(c.typed);
          if (c.enter) dvr::inject::PressKey(VK_RETURN);
        },
        [&](Page& p) {
          auto* devices = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
          // Without Enter the editor is still open at this point and its text is not yet in the
          // row, so the rows are compared only after Enter. The click on OK below must then take
          // the text from the open editor.
          EXPECT_EQ(devices->GetEditControl() == nullptr, c.enter);
          if (c.enter) EXPECT_EQ(Rows(devices), rows);
          ClickOn(p.GetControl(kPosOkId));
        },
    };
    EXPECT_EQ(page.DoModal(), IDOK);
    // The new device gets the index after the stored ones: 2 when device 1 existed, 1 on an empty
    // store.
    EXPECT_EQ(DeviceName(static_cast<int>(c.stored.size()) + 1), c.typed);
  }
}

TEST_F(PosPageTest, ExternalPortFollowsTheUsedList) {
  struct Case {
    std::vector<int> map;
    int stored;
    std::string written;
  };
  // An empty used list writes 0 even over a stored 7. With used devices a stored 0 becomes 9999,
  // while a port already set, such as 1234, is kept.
  const Case cases[] = {{{}, 7, "0"}, {{1, 2}, 0, "9999"}, {{1, 2}, 1234, "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::filesystem::remove_all(dvr::ProgramFolderHost() / "DV");
    PutDevices({1, 2}, c.map);
    PutSettings(4, 4, "ExternalPort=" + std::to_string(c.stored) + "\r\n");
    Page page;
    page.steps = {[](Page& p) { ClickOn(p.GetControl(kPosApplyId)); }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(ProfileText("SYSTEM", "ExternalPort", "C:\\Windows\\Tobrin.dat"), c.written);
  }
}

TEST_F(PosPageTest, RenamingDeletingAndAddingFollowTheirRules) {
  PutDevices({1, 2, 3}, {2});
  const std::string sixty(60, 'x');
  // The answer is scripted before the page opens, because the message box comes up while a step is
  // running. It serves the one box expected here, the refusal to add a device that is already
  // used.
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [&](Page& p) {
        // Row 0 can be neither renamed nor deleted.
        EXPECT_EQ(EndLabelEdit(p, 0, "other"), FALSE);
        SelectRow(p.GetControl(kPosDeviceListId), 0);
        ClickOn(p.GetControl(kPosDeleteDeviceId));
      },
      [&](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId)), (std::vector<std::string>{"dev1", "dev2", "dev3"}));
        // An empty name keeps the old one; a cancelled edit too.
        EXPECT_EQ(EndLabelEdit(p, 1, ""), FALSE);
        // A list view reports a cancelled edit with a null text, which is a different case from
        // the empty text above. Both must return FALSE so that the list keeps the old label.
        EXPECT_EQ(EndLabelEdit(p, 1, nullptr), FALSE);
        EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId))[1], "dev2");
        // A long name keeps 49 characters, in both lists.
        EXPECT_EQ(EndLabelEdit(p, 1, sixty.c_str()), TRUE);
        EXPECT_EQ(Rows(p.GetControl(kPosDeviceListId))[1], std::string(49, 'x'));
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId))[0], std::string(49, 'x'));
        // Adding a used device again: text 769 and nothing added.
        SelectRow(p.GetControl(kPosDeviceListId), 1);
        ClickOn(p.GetControl(kPosAddUsedId));
      },
      [](Page& p) {
        // The count of boxes also shows that the refused rename and the refused deletion of row 0
        // went by without a message.
        EXPECT_EQ(dvr::script::Asked().size(), 1u);
        EXPECT_EQ(dvr::script::Asked()[0].text, Vizedod_54(kTextAlreadyUsed, 1));
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)).size(), 1u);
        SelectRow(p.GetControl(kPosDeviceListId), 2);
        ClickOn(p.GetControl(kPosAddUsedId));
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), (std::vector<std::string>{std::string(49, 'x'), "dev3"}));
        SelectRow(p.GetControl(kPosUsedListId), 0);
        ClickOn(p.GetControl(kPosRemoveUsedId));
      },
      [](Page& p) {
        EXPECT_EQ(Rows(p.GetControl(kPosUsedListId)), std::vector<std::string>{"dev3"});
        ClickOn(p.GetControl(kPosNewDeviceId));
      },
      [](Page& p) {
        auto* devices = static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId));
        ASSERT_EQ(devices->GetItemCount(), 4);
        EXPECT_EQ(std::string(devices->GetItemText(3, 0).GetString()), "New Device");
        // The new device gets the index after the highest one, 3, and carries it as its item data
        // from the moment it is added, before Apply stores anything.
        EXPECT_EQ(devices->GetItemData(3), 4u);
        ClickOn(p.GetControl(kPosApplyId));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Device 2 was taken off the used list above, but that removes only its use. The device and its
  // new name are still stored.
  EXPECT_EQ(DeviceName(2), std::string(49, 'x'));
  EXPECT_EQ(DeviceName(4), "New Device");
}

// Opened on the full sample settings file and confirmed with OK without an
// edit, the page writes back every key as it was but the image size and the
// external port, which the sample lacks and the page writes as the 0 it
// reads for a missing key.
// "section/key: before -> after" for every key of the settings file whose
// value differs, sorted ("(none)" for a key one side lacks).
std::vector<std::string> KeyChanges(const std::string& before, const std::string& after) {
  auto a = corvane::testing::IniAsMap(before), b = corvane::testing::IniAsMap(after);
  std::vector<std::string> changes;
  // Both sides are walked so that keys found on only one of them are seen too. A key present on
  // both comes up twice, which is why a change already in the list is skipped.
  for (const auto* m : {&a, &b}) {
    for (const auto& [section, entries] : *m) {
      for (const auto& [key, value] : entries) {
        // The count is asked first because [] would create the missing key with an empty value,
        // and it would then look like a stored empty one. A key with value 1 that the second text
        // lacks gives "section/key: 1 -> (none)".
        const std::string from = a[section].count(key) ? a[section][key] : "(none)";
        const std::string to = b[section].count(key) ? b[section][key] : "(none)";
        const std::string change = section + "/" + key + ": " + from + " -> " + to;
        if (from != to && std::find(changes.begin(), changes.end(), change) == changes.end()) {
          changes.push_back(change);
        }
      }
    }
  }
  std::sort(changes.begin(), changes.end());
  return changes;
}

std::string FullSample() {
  // Read in binary so that the line ends reach the settings file as they are in the sample.
  std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(PosPageTest, OkWithoutEditsWritesBackWhatTheFileHeld) {
  const std::string sample = FullSample();
  // A sample that cannot be opened reads as empty text. Without this stop the page would be tested
  // on an empty settings file.
  ASSERT_FALSE(sample.empty());
  corvane::testing::PutFile(sample);
  const std::string before = corvane::testing::FileText();
  Page page;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(kPosOkId)); }};
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_EQ(KeyChanges(before, corvane::testing::FileText()),
            (std::vector<std::string>{"system/externalport: (none) -> 0", "system/posdata_imagesize: (none) -> 0"}));
}

// Every file of the device definitions (DV in the program folder), whole.
std::map<std::string, std::string> DeviceFiles() {
  std::map<std::string, std::string> files;
  // The iterator throws if the folder does not exist, so devices must have been stored before this
  // is called. The map sorts by file name, which makes two snapshots comparable and shows files
  // added or removed as well as changed ones.
  for (const auto& e : std::filesystem::directory_iterator(dvr::ProgramFolderHost() / "DV")) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The popups of the page that store what they show: each opened on the
// full sample with two used devices whose definitions hold entries,
// confirmed with its OK, then the page with its OK. The device files come
// back byte for byte, the settings file key for key but for what the page
// itself rewrites.
TEST_F(PosPageTest, ItsPopupsConfirmedWithoutEditsWriteBackWhatTheFilesHeld) {
  struct Case {
    const char* name;
    std::vector<std::function<void(Page&)>> open;
    UINT ok;
  };
  auto section = [](int kind) -> std::vector<std::function<void(Page&)>> {
    // The kinds count from 1 and the button table from 0. The kind is captured by value because
    // the step runs long after this lambda has returned.
    return {[](Page& p) { ClickOn(p.GetControl(kPosTab2Id)); },
            [kind](Page& p) { ClickOn(p.GetControl(kPosSectionButtonIds[kind - 1])); }};
  };
  const Case cases[] = {
      {"parse options popup",
       {[](Page& p) {
         // Row 1 is device 2, the one whose definition is filled with entries below.
         static_cast<CListCtrl*>(p.GetControl(kPosDeviceListId))->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
         ClickOn(p.GetControl(kPosParseOptionsId));
       }},
       kParseOkId},
      {"line break list", section(kSectionLineBreak), kSectionOk},
      {"replace list", section(kSectionReplace), kSectionOk},
      {"event list", section(kSectionEvent), kSectionOk},
      {"hidden strings list", section(kSectionHideString), kSectionOk},
  };
  // The page writes the external port it uses for its used devices.
  const std::vector<std::string> rewrites = {"system/externalport: (none) -> 9999",
                                             "system/posdata_imagesize: (none) -> 0"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dvr::ProgramFolderHost() / "DV");
    PutDevices({1, 2}, {2, 1});
    // A device with sub-devices, every option and its parsing order stored.
    PutDefinition(2, "EnableSubDevice", 1);
    {
      CPyrrinExt pyrrin;
      pyrrin.SetIgnoreRepeat(2, 1);
      pyrrin.SetUseRtrim(2, 1);
      pyrrin.SetUseLtrim(2, 0);
      pyrrin.SetUseXML(2, 0);
      pyrrin.SetSubDeviceCount(2, 3);
      // The three sub-devices use the first three places and the rest stay 0. The size passed is
      // that of the whole array in bytes, not the number of places used.
      int order[10] = {3, 1, 2};
      pyrrin.SetParsingOrder(2, order, sizeof order);
      // Entries count from 0 and their number is stored by a call of its own. Each list therefore
      // writes entry 0 and then the length 1.
      pyrrin.SetSectionData(2, kSectionLineBreak, 0, 0x10, 0x00, "0D 0A", 0, 0, nullptr);
      pyrrin.SetSectionLength(2, kSectionLineBreak, 1);
      pyrrin.SetReplaceData(2, kSectionReplace, 0, 0x10, "VOID", 0x10, "CANCEL", 1, 2, 0);
      pyrrin.SetSectionLength(2, kSectionReplace, 1);
      POSEVENTINFO event{};
      // The event holds only a pointer to this array, so the array must live until SetSectionData
      // has returned.
      std::uint32_t alarm[5] = {1, 0, 0, 0, 0};
      event.pBlock[0] = alarm;
      pyrrin.SetSectionData(2, kSectionEvent, 0, 0x11, 0x00, "SALE", 0, 0, &event);
      pyrrin.SetSectionLength(2, kSectionEvent, 1);
      // The library's count of the hidden strings, as a list saved before
      // leaves it beside the strings themselves.
      pyrrin.SetSectionLength(2, kSectionHideString, 2);
    }
    // The strings themselves are written straight into the device file, with keys counting from 1.
    // TOT has to agree with the length 2 set through the library above.
    WritePrivateProfileString("HIDESTRING", "TOT", "2", DeviceFile(2).c_str());
    WritePrivateProfileString("HIDESTRING", "1", "PIN", DeviceFile(2).c_str());
    WritePrivateProfileString("HIDESTRING", "2", "CARD NO", DeviceFile(2).c_str());
    corvane::testing::PutFile(FullSample());
    // Both snapshots are taken after the last write of the setup and before the page exists, so
    // every difference found later comes from the page or its popup.
    const std::string before = corvane::testing::FileText();
    const auto devicesBefore = DeviceFiles();
    Page page;
    int tries = 0;
    HWND popup = nullptr;
    page.steps.assign(c.open.begin(), c.open.end());
    page.steps.insert(page.steps.end(), {
        [&](Page& p) {
          // The popup is recognized as an active window other than the page that has the expected
          // OK button. Until it appears the step asks to be run again. The 250th try reports a
          // failure and moves on with popup still null, so the next step does not wait and closes
          // the page.
          CWnd* active = CWnd::FromHandle(::GetActiveWindow());
          if (!active || active == &p || !active->GetDlgItem(static_cast<int>(c.ok))) {
            if (++tries < 250) return p.RunAgainLater();
            ADD_FAILURE() << "the popup did not come up";
            return;
          }
          tries = 0;
          // The handle is kept and not the CWnd, because FromHandle may return a temporary object
          // that does not last until the next step.
          popup = active->m_hWnd;
          ClickOn(active->GetDlgItem(static_cast<int>(c.ok)));
        },
        [&](Page& p) {
          // The page gets its OK only once the popup's window is gone. The counter was set back to
          // 0 above, so this wait has its full number of tries.
          if (popup && ::IsWindow(popup) && ++tries < 250) return p.RunAgainLater();
          EXPECT_FALSE(popup && ::IsWindow(popup)) << "the popup stayed open after its OK";
          ClickOn(p.GetControl(kPosOkId));
        },
    });
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(dvr::script::Asked().size(), 0u);
    EXPECT_EQ(KeyChanges(before, corvane::testing::FileText()), rewrites);
    EXPECT_EQ(DeviceFiles(), devicesBefore);
  }
}

TEST_F(PosPageTest, TheImageSizeGoesToThePagesSettingsFileOnOkOnly) {
  for (const int mode : {kModeLoginSetup, kModeRemoteSetup}) {
    SCOPED_TRACE(mode);
    const char* file = mode == kModeRemoteSetup ? "C:\\Windows\\tobrin.tmp" : "C:\\Windows\\Tobrin.dat";
    // Both files are written anew for each mode, without the image size key. A value that lands in
    // the wrong file can then be noticed.
    PutSettings(4, 4);
    PutSettings(4, 4, "", "C:\\Windows\\tobrin.tmp");
    theApp.m_nProgramMode = mode;
    theApp.m_strConfigFileName = mode == kModeRemoteSetup ? "tobrin.tmp" : "Tobrin.dat";
    // Closing without saving comes first, while the key is still missing. After the OK pass the
    // file holds 1, and an unwanted write on closing could no longer be told apart.
    for (const bool ok : {false, true}) {
      Page page;
      page.steps = {
          [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
          [](Page& p) { SelectNode(p, 2, 0); },
          [](Page& p) { ClickOn(p.GetControl(kPosImageSmallId)); },
          [](Page& p) { ClickOn(p.GetControl(kPosImageLargeId)); },
          [&](Page& p) {
            // Small was clicked before large, so this also shows that the second choice takes the
            // mark from the first.
            EXPECT_EQ(p.GetControl(kPosImageSmallId)->SendMessage(BM_GETCHECK), BST_UNCHECKED);
            EXPECT_EQ(p.GetControl(kPosImageLargeId)->SendMessage(BM_GETCHECK), BST_CHECKED);
            EXPECT_EQ(p.GetPosImageSize(), 1);
            ClickOn(ok ? p.GetControl(kPosOkId) : p.GetCloseButton());
          },
      };
      EXPECT_EQ(page.DoModal(), ok ? IDOK : IDCANCEL);
      EXPECT_EQ(ProfileText("SYSTEM", "POSDATA_IMAGESIZE", file), ok ? "1" : "<none>");
    }
    if (mode == kModeRemoteSetup) {
      EXPECT_EQ(ProfileText("SYSTEM", "POSDATA_IMAGESIZE", "C:\\Windows\\Tobrin.dat"), "<none>");
    }
  }
}

TEST_F(PosPageTest, AnImageSizeTheSettingsFileRefusesIsSaidAndThePageStaysOpenWithIt) {
  for (const UINT button : {kPosOkId, kPosApplyId}) {
    SCOPED_TRACE(button);
    PutSettings(4, 4);
    const std::string before = corvane::testing::FileText();
    // The object lives to the end of the pass, so the file stays read-only through the attempted
    // save.
    const corvane::testing::ReadOnly locked = corvane::testing::ReadOnly::At(corvane::testing::WindowsFile());
    // Boxes asked in the pass before are forgotten, since exactly one message is expected per
    // button. The flag is set to 0 below so that the last check can show that a refused save does
    // not raise it.
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(IDOK);
    theApp.m_bSettingsChanged = 0;
    bool kept = false;
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
        [](Page& p) { SelectNode(p, 2, 0); },
        [](Page& p) { ClickOn(p.GetControl(kPosImageLargeId)); },
        [button](Page& p) { ClickOn(p.GetControl(button)); },
        [&kept](Page& p) {
          // After OK this step runs only if the page is still open; otherwise kept stays false. It
          // checks both the value held by the page and the button that shows it.
          kept = p.GetPosImageSize() == 1 && p.GetControl(kPosImageLargeId)->SendMessage(BM_GETCHECK) == BST_CHECKED;
        },
    };
    const INT_PTR result = page.DoModal();
    EXPECT_EQ(result, kStayedOpen);
    EXPECT_TRUE(kept) << "the large image size was lost";
    std::vector<std::string> told;
    for (const auto& asked : dvr::script::Asked()) told.push_back(asked.text);
    EXPECT_EQ(told, std::vector<std::string>{Vizedod_54(kTextSettingsNotSaved, 1)});
    EXPECT_EQ(corvane::testing::FileText(), before);
    EXPECT_EQ(theApp.m_bSettingsChanged, 0);
  }
  // Leaves no scripted answers or recorded boxes behind for the tests that follow.
  dvr::script::Reset();
}

class PosPagePeers : public PosPageTest {
 protected:
  // Belongs to the fixture, so the peer windows last for the whole test and across both openings
  // of the page.
  PeerWindows peers_;
};

TEST_F(PosPagePeers, OkAfterThePortsTabToldTheRecorderOnce) {
  peers_.Start("PosWindowPeer.exe DVR", "DVR");
  // The log line that counts as telling the recorder: the message number followed by two zeros.
  const std::string told = std::to_string(kCaptureSettingsChanged) + " 0 0";
  // Cameras only (remote setup): no port controls taken, no restart.
  theApp.m_nProgramMode = kModeRemoteSetup;
  Page page;
  page.steps = {
      [](Page& p) { Press(p, kPosOkId); },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  // The first opening ends with OK without showing the ports tab, and the log must not have grown
  // beyond its one line. This makes the tab the cause of the message in the second opening.
  EXPECT_EQ(PeerWindows::Log("DVR").size(), 1u) << "not told before the ports tab was shown";
  NextSteps(page, {
                      [](Page& p) { Press(p, kPosTab5Id); },
                      [](Page& p) {
                        EXPECT_TRUE(p.GetPortsShown());
                        EXPECT_FALSE(p.GetRestartCapture());
                        Press(p, kPosOkId);
                      },
                  });
  EXPECT_EQ(page.DoModal(), IDOK);
  const auto log = PeerWindows::Log("DVR");
  // The exact line is counted over the whole log, which covers both openings. A message sent twice
  // by the second OK would fail just like a missing one.
  EXPECT_EQ(std::count(log.begin(), log.end(), told), 1) << ::testing::PrintToString(log);
}

TEST_F(PosPageTest, TheLauncherAndTheFrameOpenThePage) {
  // The function at the end is run on the page that was opened. It checks the drawn title and that
  // the device list exists, so an empty window with the right title would not pass.
  corvane::testing::ExpectLauncherAndFrameOpen<CDlgPos>(
      kSectionButton7, 7, Vizedod_54(kTextPosTitle, 1), [](CDlgPos& page) {
        EXPECT_EQ(DrawnText(page.GetTitle()), Vizedod_54(kTextPosTitle, 1));
        EXPECT_NE(page.GetControl(kPosDeviceListId), nullptr);
      });
}

TEST_F(PosPageTest, LooksAsExpectedOnTheDeviceTab) {
  // The expected picture contains the rows made from these devices, so changing them here requires
  // a new picture.
  PutDevices({1, 2, 4}, {4, 2});
  Page page;
  // LooksLike returns text, and an empty one means that the page matched. On a failure the test
  // prints what it returned.
  EXPECT_EQ(dvr::testing::LooksLike(page, std::string(CORVANE_POS_TESTDATA) + "/pos_page.png"), "");
}

}  // namespace
}  // namespace corvane::pos::testing
