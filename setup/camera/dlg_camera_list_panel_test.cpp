// The camera list panel, opened from the camera page's button 5137 as the
// operator opens it, closed by its button, Enter and Escape.
#include "setup/camera/dlg_camera_list_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_camera.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {
namespace dlg_camera_list_panel_test_local {

using namespace camera_popup_ids;
using Page = dvr::testing::Scripted<CDlgCamera>;

// The controls that could save or leave the page.
constexpr UINT kLocked[] = {5002, 5003, 5004, 1202, 1204};

class CameraListPanel : public CameraPopupTest {
 protected:
  // Loss_Event=1 on the first camera matters: the page enables control 5058 only while 5057 is
  // ticked, so without it the unlocked checks on 5058 would fail.
  void SetUp() override {
    CameraPopupTest::SetUp();
    PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\nLoss_Event=1\n[Camera2]\nUSE=1\n");
  }
};

// Checks both directions with one flag, as each control must be enabled exactly when the page
// isn't locked. The ids are listed here separately from the page's own table, so a control the
// page stops locking shows up as a failure. A failed ASSERT leaves only this helper; the calling
// step goes on.
void ExpectPageLocked(Page& p, bool locked) {
  for (UINT id : kLocked) {
    ASSERT_NE(p.GetControl(id), nullptr) << id;
    EXPECT_EQ(p.GetControl(id)->IsWindowEnabled(), !locked) << id;
  }
  EXPECT_EQ(p.GetCloseButton()->IsWindowEnabled(), !locked);
  EXPECT_EQ(p.GetControl(5057)->IsWindowEnabled(), !locked);
  // The loss actions follow the ticked loss event.
  EXPECT_EQ(p.GetControl(5058)->IsWindowEnabled(), !locked);
}

// Gives null while the panel has no list. The panel object itself must exist already, and the page
// makes it only at the first opening.
CSkinList* ListOf(Page& p) { return static_cast<CSkinList*>(p.GetListPanel()->GetControl(kListPanelList)); }

// Goes through two full rounds of opening and closing. Each click ends its step, and its effect is
// checked in the next one.
TEST_F(CameraListPanel, OpensLockedClosesUnlockedAndOpensAgainFresh) {
  HWND first{};
  Page page;
  page.steps = {
      [](Page& p) {
        ExpectPageLocked(p, false);
        ClickOn(p.GetControl(kListPanelButton));
      },
      [&](Page& p) {
        CDlgCameraListPanel* panel = p.GetListPanel();
        ASSERT_TRUE(panel && panel->IsOpen());
        first = panel->GetSafeHwnd();
        CRect r;
        panel->GetWindowRect(&r);
        // The right and bottom edges are left plus width and top plus height, so 958 and 661.
        EXPECT_EQ(r, CRect(588, 211, 588 + 370, 211 + 450));
        EXPECT_TRUE(panel->GetExStyle() & WS_EX_TOPMOST);
        CSkinList* list = ListOf(p);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetHeaderCtrl()->GetItemCount(), 5);
        // Repeated from the panel's column table on purpose of comparison: index 2, for example,
        // must have width 80 and text 332.
        const int widths[] = {60, 40, 80, 60, 90};
        const int texts[] = {75, 798, 332, 316, 799};
        for (int i = 0; i < 5; ++i) {
          EXPECT_EQ(list->GetColumnWidth(i), widths[i]) << i;
          LVCOLUMN column{};
          char text[64] = {};
          // The mask picks what GetColumn fills in. The buffer and its size must be set before the
          // call, and the buffer must be cleared for each column so that no earlier header text
          // can pass.
          column.mask = LVCF_TEXT | LVCF_FMT;
          column.pszText = text;
          column.cchTextMax = sizeof text;
          ASSERT_TRUE(list->GetColumn(i, &column));
          EXPECT_STREQ(text, Vizedod_54(texts[i], 1)) << i;
          EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER) << i;
        }
        EXPECT_EQ(list->GetItemCount(), 0);
        // Plants a row in the first window's list. The count of 0 after the second opening then
        // proves that the list was built again and not just shown again.
        list->InsertItem(0, "left behind");
        ExpectPageLocked(p, true);
        ClickOn(panel->GetControl(kListPanelClose));
      },
      [](Page& p) {
        // The panel object outlives its window, so it can still be asked after closing; its
        // controls can't be found any more.
        EXPECT_FALSE(p.GetListPanel()->IsOpen());
        EXPECT_EQ(p.GetListPanel()->GetControl(kListPanelList), nullptr);
        ExpectPageLocked(p, false);
        ClickOn(p.GetControl(kListPanelButton));
      },
      [&](Page& p) {
        ASSERT_TRUE(p.GetListPanel()->IsOpen());
        ASSERT_NE(ListOf(p), nullptr);
        EXPECT_EQ(ListOf(p)->GetItemCount(), 0);
        EXPECT_EQ(ListOf(p)->GetHeaderCtrl()->GetItemCount(), 5);
        ExpectPageLocked(p, true);
        ClickOn(p.GetListPanel()->GetControl(kListPanelClose));
      },
      [](Page& p) { ClickOn(p.GetCloseButton()); },
  };
  // The last step clicks the page's own close button, which was disabled while the panel was open.
  // IDCANCEL shows that it works again.
  EXPECT_EQ(page.DoModal(), IDCANCEL);
}

// The opening button isn't among the locked controls, so it can be pressed a second time.
// ShowListPanel then returns early because IsOpen is TRUE.
TEST_F(CameraListPanel, TheButtonAgainWhileOpenNeitherMakesASecondPanelNorMovesTheFirst) {
  Page page;
  HWND first{};
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kListPanelButton)); },
      [&](Page& p) {
        first = p.GetListPanel()->GetSafeHwnd();
        // Moves the panel away from its starting place of 588, 211. A panel placed again by
        // OnInitDialog would be back there, so finding it at 100, 400 shows that nothing was
        // redone. SWP_NOSIZE makes the two zeros count for nothing.
        p.GetListPanel()->SetWindowPos(nullptr, 100, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ClickOn(p.GetControl(kListPanelButton));
      },
      [&](Page& p) {
        EXPECT_EQ(p.GetListPanel()->GetSafeHwnd(), first);
        CRect r;
        p.GetListPanel()->GetWindowRect(&r);
        EXPECT_EQ(r.TopLeft(), CPoint(100, 400));
        ExpectPageLocked(p, true);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Escape arrives as OnCancel and Enter as OnOK, and both lead to OnClose. The unlocked page at the
// end shows that the host was told, not merely that the window went away.
TEST_F(CameraListPanel, EnterAndEscapeCloseThePanelAsItsButtonDoes) {
  for (BYTE key : {BYTE(VK_ESCAPE), BYTE(VK_RETURN)}) {
    SCOPED_TRACE(key);
    Page page;
    page.steps = {
        [](Page& p) { ClickOn(p.GetControl(kListPanelButton)); },
        [&](Page& p) {
          // The key goes to the window that has the focus, so the panel must take it first.
          p.GetListPanel()->SetFocus();
          dvr::inject::PressKey(key);
        },
        [](Page& p) {
          EXPECT_FALSE(p.GetListPanel()->IsOpen());
          ExpectPageLocked(p, false);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

// Covers the branch where the skin has no entry for the list: the panel must still open and close
// with its button alone.
TEST_F(CameraListPanel, ASkinWithoutTheListGivesTheCloseButtonOnly) {
  std::filesystem::path shipped;
  ASSERT_TRUE(dvr::HostPath(kSkin, &shipped));
  std::ifstream in(shipped);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cuts from the section's heading up to the next opening bracket, which is where the following
  // section starts.
  const std::string without = std::regex_replace(text, std::regex(R"(\[Set0\.5140\][^\[]*)"), "");
  // If the pattern matched nothing, the sizes would be equal and the rest would run on the full
  // skin.
  ASSERT_NE(without.size(), text.size());
  PutFile(without, "NoList.ini");
  // The reduced skin is loaded before the page is made, so that the panel is built from it.
  ASSERT_EQ(Vizedod_1("C:\\Windows\\NoList.ini", nullptr, 0), 1) << vizedod::LastLoadError();
  // Replaces the settings from SetUp. Loss_Event can be left out because this test doesn't check
  // the lock.
  PutFile("[SYSTEM]\nBD_CHANNEL=2\n[Camera1]\nUSE=1\n");
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kListPanelButton)); },
      [](Page& p) {
        ASSERT_TRUE(p.GetListPanel()->IsOpen());
        EXPECT_EQ(p.GetListPanel()->GetControl(kListPanelList), nullptr);
        ClickOn(p.GetListPanel()->GetControl(kListPanelClose));
      },
      [](Page& p) { EXPECT_FALSE(p.GetListPanel()->IsOpen()); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace dlg_camera_list_panel_test_local
}  // namespace
}  // namespace corvane::camera::testing
