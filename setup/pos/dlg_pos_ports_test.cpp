// The POS page's ports tab: the tree, the three kinds of settings, taking
// them into the records, the font and colour previews, and what OK stores
// in the registry and tells the text capture program and the recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry_test_support.h"
#include "setup/pos/capture_device_store.h"
#include "setup/pos/capture_program_link.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_test_support.h"
#include "setup/pos/peer_windows_test_support.h"

namespace corvane::pos::testing {
namespace {

using dvr::testing::Eventually;

// The count covers direct children, as the loop moves from the first child along its siblings and
// never goes down a level. A group without children gives 0, because GetChildItem then returns
// null.
int Children(CDlgPos& page, HTREEITEM group) {
  auto* tree = static_cast<CTreeCtrl*>(page.GetControl(kPosTreeId));
  int n = 0;
  for (HTREEITEM c = tree->GetChildItem(group); c; c = tree->GetNextSiblingItem(c)) ++n;
  return n;
}

// Root items are siblings of one another, so the same walk counts the groups. The tests expect 3
// where ports are listed and 1 where the cameras stand alone.
int Roots(CDlgPos& page) {
  auto* tree = static_cast<CTreeCtrl*>(page.GetControl(kPosTreeId));
  int n = 0;
  for (HTREEITEM r = tree->GetRootItem(); r; r = tree->GetNextSiblingItem(r)) ++n;
  return n;
}

// An absent value reads as 0xFFFFFFFF, so it fails a comparison with the small numbers expected
// here instead of passing as a stored 0. An expectation of 0xFFFFFFFF itself could not tell the
// two apart.
DWORD RegDword(const std::string& key, const char* name) {
  return dvr::testing::RegistryNumber(HKEY_LOCAL_MACHINE, key, name).value_or(0xFFFFFFFF);
}

// The numbers stored under `key`, each checked by its value name.
void ExpectDwords(const std::string& key, std::initializer_list<std::pair<const char*, DWORD>> values) {
  for (const auto& [name, value] : values) EXPECT_EQ(RegDword(key, name), value) << key << " " << name;
}

std::string RegString(const std::string& key, const char* name) {
  return dvr::testing::RegistryText(HKEY_LOCAL_MACHINE, key, name).value_or("<none>");
}

// This fills the control and no more. The typed text reaches a record later, when a step selects
// another node, changes the tab or presses OK, so checks on the records belong in a step after
// that.
void Type(CDlgPos& page, UINT id, const char* text) { page.GetControl(id)->SetWindowText(text); }

// The result is a zero-based list position, or -1 when nothing is selected. It is not the number
// the entry stands for, which the source list keeps as item data.
int Selected(CDlgPos& page, UINT id) { return static_cast<CComboBox*>(page.GetControl(id))->GetCurSel(); }

// Four network port records, the first of device `type` on `port`.
void PutFirstLanPort(int type, int port, int protocol = 0) {
  // All four records are saved, the last three with their initial values, so a test that uses this
  // has exactly one network port set up by it.
  std::vector<LanDeviceRecord> lan(4);
  lan[0].DeviceType = type;
  lan[0].ProtocolType = static_cast<std::uint8_t>(protocol);
  lan[0].Port = port;
  CaptureDeviceStore::SaveLanDevices(4, lan.data());
}

// Each mode gets a page of its own, built after the mode and the settings are in place. Two serial
// ports are registered first, so the serial group can show 2 children where the mode lists ports
// at all.
TEST_F(PosPageTest, TheTreeHoldsThePortsOnlyInLocalSetup) {
  sysfs_.AddTtyS(0, 4);
  sysfs_.AddTtyS(1, 4);
  struct Case {
    int mode;
    int posInfo;
    int roots;
    int lanNodes;
  };
  // The second number goes into the settings and the last two are what the tree must show. Local
  // setup with 2 gives three groups and 2 network nodes, while remote setup with 4 gives one group
  // and 0 network nodes.
  const Case cases[] = {{kModeLoginSetup, 4, 3, 4}, {kModeLocalSetup, 2, 3, 2}, {kModeRemoteSetup, 4, 1, 0},
                        {kModeCalledSetup, 4, 1, 0}};
  for (const Case& c : cases) {
    // The mode is added to the message of a failed check, since all four cases run through the
    // same lines.
    SCOPED_TRACE(c.mode);
    theApp.m_nProgramMode = c.mode;
    PutSettings(4, c.posInfo);
    Page page;
    page.steps = {[&](Page& p) {
      EXPECT_EQ(Roots(p), c.roots);
      // Node takes a group and a child, with -1 for the group itself. The cameras are group 2 even
      // where they are the only root, so this check runs in every mode.
      EXPECT_EQ(Children(p, Node(p, 2, -1)), 4);
      if (c.roots == 3) {
        EXPECT_EQ(Children(p, Node(p, 0, -1)), 2);
        EXPECT_EQ(Children(p, Node(p, 1, -1)), c.lanNodes);
        auto* tree = static_cast<CTreeCtrl*>(p.GetControl(kPosTreeId));
        EXPECT_EQ(std::string(tree->GetItemText(Node(p, 0, 0)).GetString()), "COM 1");
        EXPECT_EQ(std::string(tree->GetItemText(Node(p, 1, 1)).GetString()), "LAN 2");
        // The serial records take their ports' numbers.
        EXPECT_EQ(p.GetComRecords()[1].Port, 2);
      }
    }};
    // No step closes the page, so DoModal must report that it was still open when the steps ran
    // out. A different result would mean that something ended the dialog early.
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// Selecting the network group must move the selection on to its first port, because a group has no
// record of its own to show. View 1 with index 0 is the first network record, here port 4100 with
// device 2.
TEST_F(PosPageTest, AGroupWithChildrenShowsItsFirstChild) {
  PutDevices({1, 2}, {1, 2});
  PutFirstLanPort(2, 4100);
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 1, -1); },
      [](Page& p) {
        auto* tree = static_cast<CTreeCtrl*>(p.GetControl(kPosTreeId));
        EXPECT_EQ(tree->GetSelectedItem(), Node(p, 1, 0));
        EXPECT_EQ(p.GetView(), 1);
        EXPECT_EQ(p.GetPortIndex(), 0);
        EXPECT_EQ(TextOf(p.GetControl(kPosLanPortId)), "4100");
        EXPECT_EQ(TextOf(p.GetControl(kPosPortDeviceId)), "dev2");
        EXPECT_TRUE(Enabled(p.GetControl(kPosPortDeviceId)));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The source list is built from records that have a device, and the two lists beside it follow the
// chosen source. Camera 0 starts on the second network record, camera 1 on the serial one, and OK
// then shows which values survive.
TEST_F(PosPageTest, TheCameraSourceListsFollowTheRecords) {
  // Called setup: the serial record keeps the port the registry holds.
  theApp.m_nProgramMode = kModeCalledSetup;
  PutDevices({3, 5}, {3, 5});
  {
    // The block ends the library object before the page is opened, so the page does its own
    // reading of the counts set here.
    CPyrrinExt pyrrin;
    pyrrin.SetSubDeviceCount(3, 6);
    pyrrin.SetSubDeviceCount(5, 10000000);
  }
  PutDefinition(3, "EnableSubDevice", 1);
  PutDefinition(3, "EnableDeviceID", 1);
  PutDefinition(5, "EnableSubDevice", 1);
  ComDeviceRecord com{};
  com.DeviceType = 3;
  com.Port = 2;
  // An ordinary range with both ends included: 3 to 5 must give the ids 3, 4 and 5, and camera 1
  // is set to the middle one.
  com.StartPollingID = 3;
  com.EndPollingID = 5;
  CaptureDeviceStore::SaveComDevices(1, &com);
  std::vector<LanDeviceRecord> lan(4);
  lan[1].DeviceType = 5;
  // The start lies above the end on purpose. The page must end up with an empty id list here, not
  // with one that counts down or runs on.
  lan[1].StartPollingID = 6;
  lan[1].EndPollingID = 2;
  CaptureDeviceStore::SaveLanDevices(4, lan.data());
  std::vector<CameraTextRecord> cams(4);
  cams[0].ConnectType = 2;
  cams[0].ConnectIndex = 1;
  cams[0].SubDeviceID = 300;  // beyond what the list offers: kept
  cams[1].ConnectType = 1;
  cams[1].DeviceID = 4;
  cams[1].SubDeviceID = 5;
  CaptureDeviceStore::SaveCameraTextSettings(4, cams.data());
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) {
        // The serial entry is named after its port number, 2, though it is the first record. The
        // network entry is named after its place, so record 1 becomes "Lan 2". Records without a
        // device are left out.
        EXPECT_EQ(Entries(p.GetControl(kPosSourceId)), (std::vector<std::string>{"Not Select", "Com 2", "Lan 2"}));
        auto* sources = static_cast<CComboBox*>(p.GetControl(kPosSourceId));
        // The item data holds the connection type times 100 plus the record's index: type 1 with
        // index 0 is 100, type 2 with index 1 is 201. The list position cannot serve for this, as
        // records without a device leave no gap in the list.
        EXPECT_EQ(sources->GetItemData(1), 100u);
        EXPECT_EQ(sources->GetItemData(2), 201u);
        EXPECT_EQ(Selected(p, kPosSourceId), 2);
        // A network source whose polling range starts above its end: no id.
        EXPECT_TRUE(Entries(p.GetControl(kPosDeviceIdId)).empty());
        // Ten million sub-devices: the first 255 are listed.
        EXPECT_EQ(Entries(p.GetControl(kPosSubDeviceId)).size(), 256u);
        // The stored id 300 has no entry among the 255, so nothing is selected. OK must then leave
        // the 300 in the record, which the registry check after the dialog confirms.
        EXPECT_EQ(Selected(p, kPosSubDeviceId), -1);
        SelectNode(p, 2, 1);
      },
      [](Page& p) {
        EXPECT_EQ(Selected(p, kPosSourceId), 1);
        EXPECT_EQ(Entries(p.GetControl(kPosDeviceIdId)), (std::vector<std::string>{"3", "4", "5"}));
        EXPECT_EQ(TextOf(p.GetControl(kPosDeviceIdId)), "4");
        EXPECT_TRUE(Enabled(p.GetControl(kPosDeviceIdId)));
        // Device 3 has 6 sub-devices, listed after "Not Select", which makes 7 entries. An id is
        // therefore also its list position, and camera 1 with id 5 shows "Input 1".
        EXPECT_EQ(Entries(p.GetControl(kPosSubDeviceId)),
                  (std::vector<std::string>{"Not Select", "Reader 1", "Reader 2", "Reader 3", "Reader 4", "Input 1",
                                            "Input 2"}));
        EXPECT_EQ(TextOf(p.GetControl(kPosSubDeviceId)), "Input 1");
        // No source: only "Not Select", the lists disabled.
        Choose(p, kPosSourceId, 0);
      },
      [](Page& p) {
        EXPECT_EQ(Entries(p.GetControl(kPosDeviceIdId)), std::vector<std::string>{"Not Select"});
        EXPECT_FALSE(Enabled(p.GetControl(kPosDeviceIdId)));
        EXPECT_EQ(Entries(p.GetControl(kPosSubDeviceId)), std::vector<std::string>{"Not Select"});
        ClickOn(p.GetControl(kPosOkId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  // Registry keys count from 1, so camera 0 is under CAM\1. It was left by selecting another node
  // and must come back unchanged, while camera 1 lost its source and its device id of 4 with it.
  ExpectDwords("SOFTWARE\\ULVANE\\CAM\\1", {{"ConnectType", 2}, {"ConnectIndex", 1}, {"SubDeviceID", 300}});
  ExpectDwords("SOFTWARE\\ULVANE\\CAM\\2", {{"ConnectType", 0}, {"DeviceID", 0}});
}

// The line limit has two controls for one number: a ticked box stands for 0, and a cleared one for
// the count typed beside it. The steps go there and back, and leaving the node is what puts the
// value into the record.
TEST_F(PosPageTest, CameraControlsTakenMarkNoRestart) {
  // Remote setup: the tree holds only the cameras.
  theApp.m_nProgramMode = kModeRemoteSetup;
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 2, 1); },
      [](Page& p) {
        // Lines 0: no limit, the count disabled.
        EXPECT_EQ(p.GetControl(kPosNoLimitId)->SendMessage(BM_GETCHECK), BST_CHECKED);
        EXPECT_FALSE(Enabled(p.GetControl(kPosLinesId)));
        ClickOn(p.GetControl(kPosNoLimitId));
      },
      [](Page& p) {
        // Cleared with a number below 1: it becomes 1.
        EXPECT_TRUE(Enabled(p.GetControl(kPosLinesId)));
        EXPECT_EQ(TextOf(p.GetControl(kPosLinesId)), "1");
        Type(p, kPosLinesId, "5");
        SelectNode(p, 2, 2);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCamRecords()[1].Lines, 5);
        SelectNode(p, 2, 1);
      },
      [](Page& p) { ClickOn(p.GetControl(kPosNoLimitId)); },
      [](Page& p) {
        EXPECT_FALSE(Enabled(p.GetControl(kPosLinesId)));
        SelectNode(p, 2, 0);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCamRecords()[1].Lines, 0);
        // Camera settings were changed twice by now. Unlike a change to a port, they must leave
        // the restart flag alone.
        EXPECT_FALSE(p.GetRestartCapture());
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// A port's controls open up step by step: without a device the port number is disabled, with one
// it can be typed, and the address needs both UDP and a device that is polled. Leaving the node
// stores it all and sets the restart flag.
TEST_F(PosPageTest, NetworkControlsGoIntoTheirRecordAndMarkARestart) {
  PutDevices({1, 2}, {1, 2});
  PutDefinition(2, "EnablePolling", 1);
  PutDefinition(2, "EnableSubDevice", 1);
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 1, 1); },
      [](Page& p) {
        EXPECT_FALSE(Enabled(p.GetControl(kPosLanPortId)));
        EXPECT_EQ(TextOf(p.GetControl(kPosLanPortId)), "0");
        // Entry 2 is device 2, the one defined with polling above. The record checked later holds
        // the same number as its DeviceType.
        Choose(p, kPosPortDeviceId, 2);
      },
      [](Page& p) {
        EXPECT_TRUE(Enabled(p.GetControl(kPosProtocolId)));
        EXPECT_TRUE(Enabled(p.GetControl(kPosLanPortId)));
        EXPECT_EQ(Entries(p.GetControl(kPosPollStartId)).size(), 30u);
        // UDP with a polled device just chosen: the address can be typed.
        Choose(p, kPosProtocolId, 1);
      },
      [](Page& p) {
        EXPECT_TRUE(Enabled(p.GetControl(kPosAddressId)));
        EXPECT_TRUE(Enabled(p.GetControl(kPosMonitorId)));
        Type(p, kPosLanPortId, "5000");
        Type(p, kPosAddressId, "10.0.0.9");
        // The chosen position is also the id here: entry 3 is stored as StartPollingID 3.
        Choose(p, kPosPollStartId, 3);
        SelectNode(p, 2, 2);
      },
      [](Page& p) {
        EXPECT_TRUE(p.GetRestartCapture());
        const LanDeviceRecord& r = p.GetLanRecords()[1];
        EXPECT_EQ(r.DeviceType, 2);
        EXPECT_EQ(r.ProtocolType, 1);
        EXPECT_EQ(r.Port, 5000);
        EXPECT_STREQ(r.Address, "10.0.0.9");
        EXPECT_EQ(r.StartPollingID, 3);
        SelectNode(p, 1, 1);
      },
      [](Page& p) {
        // Loaded back as taken; a device without polling loses the address.
        EXPECT_EQ(TextOf(p.GetControl(kPosAddressId)), "10.0.0.9");
        Choose(p, kPosPortDeviceId, 1);
      },
      [](Page& p) {
        Choose(p, kPosProtocolId, 1);
      },
      [](Page& p) {
        EXPECT_FALSE(Enabled(p.GetControl(kPosAddressId)));
        EXPECT_EQ(TextOf(p.GetControl(kPosAddressId)), "");
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Leaving the tab and returning must neither drop the typed port number nor move to another node,
// so 6001 has to outlive the trip through tab 4. The 4000 from the registry would show up again if
// the page reloaded its stored records.
TEST_F(PosPageTest, ThePortsTabShownAgainKeepsWhatWasTyped) {
  PutDevices({1}, {1});
  PutFirstLanPort(1, 4000);
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 1, 0); },
      [](Page& p) {
        Type(p, kPosLanPortId, "6001");
        ClickOn(p.GetControl(kPosTab4Id));
      },
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 1);
        EXPECT_EQ(TextOf(p.GetControl(kPosLanPortId)), "6001");
        // A click on the shown tab's own button reloads nothing.
        Type(p, kPosLanPortId, "6002");
        ClickOn(p.GetControl(kPosTab5Id));
      },
      [](Page& p) { EXPECT_EQ(TextOf(p.GetControl(kPosLanPortId)), "6002"); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PosPageTest, InCalledSetupTheCameraShownIsTheCameraStored) {
  theApp.m_nProgramMode = kModeCalledSetup;
  std::vector<CameraTextRecord> cams(4);
  for (int i = 0; i < 4; ++i) {
    // Each camera gets numbers of its own, so a record written under the wrong index shows at
    // once: index 3 holds 13, 103 and 4, and index 0 holds 10, 100 and 1.
    cams[i].YPos = static_cast<std::uint8_t>(10 + i);
    cams[i].DwellTime = 100 + i;
    cams[i].Lines = static_cast<std::uint8_t>(1 + i);
  }
  CaptureDeviceStore::SaveCameraTextSettings(4, cams.data());
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 2, 3); },
      [](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(kPosYPosId)), "13");
        Type(p, kPosYPosId, "33");
        ClickOn(p.GetControl(kPosTab1Id));
      },
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) {
        // Camera 0 is shown again, and it is camera 0 that is taken.
        auto* tree = static_cast<CTreeCtrl*>(p.GetControl(kPosTreeId));
        EXPECT_EQ(tree->GetSelectedItem(), Node(p, 2, 0));
        EXPECT_EQ(p.GetPortIndex(), 0);
        EXPECT_EQ(TextOf(p.GetControl(kPosYPosId)), "10");
        ClickOn(p.GetControl(kPosOkId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  // The 33 was taken when the tab was left, with camera 3 still shown. Had the index stayed at 3
  // while camera 0 was on display, OK would have put camera 0's 10 into CAM\4.
  ExpectDwords("SOFTWARE\\ULVANE\\CAM\\4", {{"YPos", 33}, {"DwellTime", 103}, {"Lines", 4}});
  ExpectDwords("SOFTWARE\\ULVANE\\CAM\\1", {{"YPos", 10}});
}

// The same page object runs twice, so members from the first run are still there in the second.
// Only the first run shows the ports tab, and the three numbers must come through both.
TEST_F(PosPageTest, ASecondOpeningThatNeverShowsThePortsTabStoresTheCamerasAsTheyWere) {
  theApp.m_nProgramMode = kModeCalledSetup;
  std::vector<CameraTextRecord> cams(4);
  cams[0].YPos = 10;
  cams[0].DwellTime = 100;
  cams[0].Lines = 2;
  CaptureDeviceStore::SaveCameraTextSettings(4, cams.data());
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { ClickOn(p.GetControl(kPosOkId)); },
  };
  ASSERT_EQ(page.DoModal(), IDOK);
  // The same page object opened again: its ports controls are never loaded,
  // so nothing may be taken from them.
  NextSteps(page, {[](Page& p) { ClickOn(p.GetControl(kPosOkId)); }});
  ASSERT_EQ(page.DoModal(), IDOK);
  ExpectDwords("SOFTWARE\\ULVANE\\CAM\\1", {{"YPos", 10}, {"DwellTime", 100}, {"Lines", 2}});
}

// Pixels of a control's area that have `colour`.
int PixelsOf(CWnd* control, COLORREF colour) {
  // Pending painting is done first, since GetPixel reads what is on the screen at that moment.
  control->UpdateWindow();
  HDC dc = GetWindowDC(control->m_hWnd);
  CRect r;
  control->GetClientRect(&r);
  int count = 0;
  for (int y = 0; y < r.Height(); ++y) {
    // The comparison adds 1 for a match and 0 otherwise. Colours must match exactly, so blended
    // pixels at the edge of a letter do not count.
    for (int x = 0; x < r.Width(); ++x) count += GetPixel(dc, x, y) == colour;
  }
  ReleaseDC(control->m_hWnd, dc);
  return count;
}

// One choice in the font dialog must reach four places: the page's colour and font, the two
// previews, the camera's record and the registry. The answer is queued before the page runs,
// because the dialog opens inside the click and takes it from there.
TEST_F(PosPageTest, TheFontChooserSetsThePreviewsAndTheCameraRecord) {
  dvr::script::Push(dvr::script::Answer{dvr::script::Kind::kFont, true, 0, "Liberation Sans", RGB(255, 0, 0), 200});
  LONG height = 0;
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](Page& p) { SelectNode(p, 2, 1); },
      [](Page& p) {
        // The swatch must hold no red before the choice, or the later count would prove nothing.
        EXPECT_EQ(PixelsOf(p.GetControl(kPosColorSwatchId), RGB(255, 0, 0)), 0);
        ClickOn(p.GetControl(kPosFontButtonId));
      },
      [&](Page& p) {
        EXPECT_EQ(p.GetTextColor(), RGB(255, 0, 0));
        EXPECT_STREQ(p.GetLogFont().lfFaceName, "Liberation Sans");
        height = p.GetLogFont().lfHeight;
        EXPECT_NE(height, 0);
        CWnd* swatch = p.GetControl(kPosColorSwatchId);
        CRect r;
        swatch->GetClientRect(&r);
        // Filled but for its black frame.
        EXPECT_GE(PixelsOf(swatch, RGB(255, 0, 0)), (r.Width() - 2) * (r.Height() - 2));
        // The sample text in red, in the middle of its frame.
        EXPECT_GT(PixelsOf(p.GetControl(kPosFontSampleId), RGB(255, 0, 0)), 20);
        ClickOn(p.GetControl(kPosOkId));
      },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_EQ(RegString("SOFTWARE\\ULVANE\\CAM\\2", "lfFaceName"), "Liberation Sans");
  // The registry keeps the height as an unsigned number while lfHeight may be negative, so the
  // value is cast back before the two are compared.
  EXPECT_EQ(static_cast<LONG>(RegDword("SOFTWARE\\ULVANE\\CAM\\2", "lfHeight")), height);
  EXPECT_EQ(RegDword("SOFTWARE\\ULVANE\\CAM\\2", "Color"), static_cast<DWORD>(RGB(255, 0, 0)));
}

// The page with its openings of the capture monitor recorded.
class MonitorPos : public CDlgPos {
 public:
  // Ports are kept by value in the order they were opened, so they can still be checked after the
  // call that passed them has returned.
  std::vector<POSMONITORPORT> opened;

 protected:
  void OpenCaptureMonitor(const POSMONITORPORT& port) override { opened.push_back(port); }
};
using MonitorPage = dvr::testing::Scripted<MonitorPos>;

// The records hold list positions, and the monitor must get real values. For the serial port, 3
// becomes 9600 baud, parity 2 becomes 'E', data bits 3 becomes 8 and stop bits 1 becomes 1.5. For
// the network port, protocol 1 becomes mode 2.
TEST_F(PosPageTest, TheMonitorIsOpenedWithThePortShown) {
  // The sole serial port has index 2, so it is number 3. The saved record has no port number, and
  // the monitor must still be given 3.
  sysfs_.AddTtyS(2, 4);
  PutDevices({1}, {1});
  ComDeviceRecord com{};
  com.DeviceType = 1;
  com.baud = 3;
  com.parity = 2;
  com.dataBits = 3;
  com.stopBits = 1;
  com.flowControl = 2;
  CaptureDeviceStore::SaveComDevices(1, &com);
  PutFirstLanPort(1, 7001, 1);
  MonitorPage page;
  page.steps = {
      [](MonitorPage& p) { ClickOn(p.GetControl(kPosTab5Id)); },
      [](MonitorPage& p) {
        EXPECT_TRUE(Enabled(p.GetControl(kPosMonitorId)));
        ClickOn(p.GetControl(kPosMonitorId));
      },
      [](MonitorPage& p) { SelectNode(p, 1, 0); },
      [](MonitorPage& p) { ClickOn(p.GetControl(kPosMonitorId)); },
      [](MonitorPage& p) {
        // An ASSERT, as the lines after it index both entries and must not run if one is missing.
        ASSERT_EQ(p.opened.size(), 2u);
        const POSMONITORPORT& serial = p.opened[0];
        EXPECT_EQ(serial.nPortKind, 0);
        EXPECT_EQ(serial.nPort, 3);
        EXPECT_EQ(serial.nBaud, 9600);
        EXPECT_EQ(serial.cParity, 'E');
        EXPECT_EQ(serial.nDataBits, 8);
        EXPECT_FLOAT_EQ(serial.fStopBits, 1.5f);
        EXPECT_EQ(serial.nFlowControl, 2);
        const POSMONITORPORT& network = p.opened[1];
        EXPECT_EQ(network.nPortKind, 1);
        EXPECT_EQ(network.nMode, 2);
        EXPECT_EQ(network.nPort, 7001);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

class PosPortPeers : public PosPageTest {
 protected:
  // Held by the fixture, so the started programs last for the whole test, including the checks
  // made after the page has closed.
  PeerWindows peers_;
};

// A changed serial port needs a restart of the capture program, so OK must close the running one,
// start another and tell the recorder once. Both programs are stand-alone processes here, and
// their logs show what reached them.
TEST_F(PosPortPeers, OkAfterASerialPortRestartsTheCaptureProgramAndTellsTheRecorder) {
  sysfs_.AddTtyS(0, 4);
  PutDevices({1}, {1});
  peers_.Start("Ulvane.exe", "Ulvane");
  peers_.Start("PosWindowPeer.exe DVR", "DVR");
  // The answer has to be ready before the monitor button is pressed, because the refusal appears
  // in a message box that waits for one.
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [](Page& p) { Press(p, kPosTab5Id); },
      [](Page& p) {
        EXPECT_EQ(p.GetView(), 0);
        // The monitor is refused while the capture program runs.
        Choose(p, kPosPortDeviceId, 1);
      },
      [](Page& p) {
        Press(p, kPosMonitorId);
        EXPECT_EQ(dvr::script::Asked().size(), 1u);
        Choose(p, kPosBaudId, 7);
        Choose(p, kPosParityId, 2);
        Choose(p, kPosDataBitsId, 3);
      },
      [](Page& p) { Press(p, kPosOkId); },
  };
  EXPECT_EQ(page.DoModal(), IDOK);
  ExpectDwords("SOFTWARE\\ULVANE\\COM", {{"Count", 1}});
  // The chosen positions share one number: parity 2 gives 0x2, baud 7 gives 0x70 and data bits 3
  // gives 0x30000, together 0x30072.
  ExpectDwords("SOFTWARE\\ULVANE\\COM\\1", {{"DeviceType", 1}, {"Port", 1}, {"SetupUlvane", 0x30072}});
  ExpectDwords("SOFTWARE\\ULVANE\\CAM", {{"Count", 4}});
  // One "open" comes from the start above and the second from the restart. The new process needs
  // time to come up, so the log is polled, and the single close message is counted after that.
  EXPECT_TRUE(Eventually([] { return PeerWindows::Count(PeerWindows::Log("Ulvane"), "open") == 2; }));
  // The new instance's window, which the tear-down closes.
  EXPECT_TRUE(Eventually([] { return FindWindow(nullptr, "Ulvane") != nullptr; }));
  EXPECT_EQ(PeerWindows::Count(PeerWindows::Log("Ulvane"), std::to_string(WM_CLOSE) + " 0 0"), 1);
  EXPECT_EQ(PeerWindows::Count(PeerWindows::Log("DVR"), std::to_string(kCaptureSettingsChanged) + " 0 0"), 1);
}

}  // namespace
}  // namespace corvane::pos::testing
