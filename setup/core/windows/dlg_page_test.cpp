// The page and popup bases with the default skin: the shared close button
// and title, dragging by the body, closing.
#include "setup/core/windows/dlg_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/system_root.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/core/windows/dlg_popup.h"

namespace corvane::core::testing {
namespace {

using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;

constexpr int kPageSkinId = 1101;

// A page as every derived page builds itself.
class TestPage : public CDlgPage {
 public:
  // Counts the runs of OnDestroy, so a test can see that the page was taken down exactly once.
  int destroyedControls = 0;

 protected:
  BOOL OnInitDialog() override {
    CDlgPage::OnInitDialog();
    // Draws the picture without TakePageSkin, so m_bPageSkin stays FALSE and WM_PAINT goes to
    // CSkinDialog's painting.
    Vizedod_14(kPageSkinId, m_hWnd, 0);
    CreateControls();
    return TRUE;
  }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { OnDragByBody(nFlags, point); }
  afx_msg void OnDestroy() {
    CDlgPage::OnDestroy();
    // The base handler has already removed the controls; this second call checks that repeating it
    // does no harm.
    DestroyControls();
    ++destroyedControls;
  }
  DECLARE_MESSAGE_MAP()
};

// The derived map is searched before the base's, so these entries replace those CDlgPage has for
// the same messages.
BEGIN_MESSAGE_MAP(TestPage, CDlgPage)
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kPageCloseButtonId, &TestPage::OnCloseButton)
END_MESSAGE_MAP()

class TestPopup : public CDlgPopup {
 protected:
  BOOL OnInitDialog() override {
    CDlgPopup::OnInitDialog();
    // A fixed place and size, so that the drag test can pick a point inside the popup.
    SetWindowPos(nullptr, 100, 100, 300, 200, SWP_NOZORDER);
    return TRUE;
  }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { OnDragByBody(nFlags, point); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestPopup, CDlgPopup)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

using dvr::testing::ClientRectOf;

int ChildrenWithId(CWnd& parent, int id) {
  int n = 0;
  // Walks the direct children only; each comparison adds 1 for a match and 0 otherwise.
  for (CWnd* c = parent.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) n += c->GetDlgCtrlID() == id;
  return n;
}

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::testing::StartWithSkin(0);
    // Section 0 makes CreateControls build the title, so tests start from a page that has one.
    theApp.m_nStartSection = 0;
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    // theApp is shared by all tests, so a section set by one of them must not stay for the next.
    theApp.m_nStartSection = 0;
    CWnd::DeleteTempMap();
  }
};

TEST_F(PageTest, CloseButtonAndTitleStandWhereTheSkinPutsThemOnceAndCloseCancels) {
  Scripted<TestPage> page;
  page.steps = {
      [](auto& p) {
        ASSERT_NE(p.GetCloseButton(), nullptr);
        ASSERT_NE(p.GetTitle(), nullptr);
        EXPECT_EQ(ClientRectOf(&p, p.GetCloseButton()), CRect(930, 8, 1012, 36));
        EXPECT_EQ(ClientRectOf(&p, p.GetTitle()), CRect(16, 8, 600, 36));
        // The pointer is kept to show that the second CreateControls leaves the same button in
        // place, not a new one at the same spot.
        CSkinButton* close = p.GetCloseButton();
        p.CreateControls();  // a second time builds nothing
        EXPECT_EQ(p.GetCloseButton(), close);
        EXPECT_EQ(ChildrenWithId(p, kPageCloseButtonId), 1);
        EXPECT_EQ(ChildrenWithId(p, kPageTitleId), 1);
        // The point lies inside the close button, which spans 930 to 1012 across and 8 to 36 down.
        const CPoint target = p.Screen(970, 22);
        dvr::inject::Click(target.x, target.y);
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_EQ(page.destroyedControls, 1);
  // The page object outlives its window, so its pointers must have been cleared along with the
  // controls.
  EXPECT_EQ(page.GetCloseButton(), nullptr);
  EXPECT_EQ(page.GetTitle(), nullptr);
}

TEST_F(PageTest, InsideTheSetupFrameAPageHasNoTitle) {
  // Set after SetUp, which puts it to 0, and before DoModal, because CreateControls reads it while
  // the page is built.
  theApp.m_nStartSection = 3;
  Scripted<TestPage> page;
  page.steps = {[](auto& p) {
    EXPECT_NE(p.GetCloseButton(), nullptr);
    EXPECT_EQ(p.GetTitle(), nullptr);
    EXPECT_EQ(ChildrenWithId(p, kPageTitleId), 0);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PageTest, ASkinWithoutTheCloseButtonGivesNone) {
  std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
  const auto ini = dvr::SystemRoot() / "drives" / "c" / "bare.ini";
  // Only the page picture is defined, so neither the close button nor the title has an entry to be
  // built from.
  std::ofstream(ini) << "[Skin]\nName=bare\nLauncher=1\nStartSection=0\n[Set0.1101]\nLook=window\nRect=0,0,400,300\n";
  ASSERT_EQ(Vizedod_1("C:\\bare.ini", nullptr, 0), 1) << vizedod::LastLoadError();
  Scripted<TestPage> page;
  page.steps = {[](auto& p) {
    EXPECT_EQ(p.GetCloseButton(), nullptr);
    EXPECT_EQ(p.GetTitle(), nullptr);
    // Nothing was built, so both calls work on null pointers; the page's own OnDestroy repeats
    // this once more.
    p.DestroyControls();
    p.DestroyControls();
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(PageTest, ADragOnTheBodyMovesThePageAndAPopup) {
  CRect before, after;
  Scripted<TestPage> page;
  page.steps = {
      [&](auto& p) {
        p.GetWindowRect(&before);
        // A point on the bare body, away from the button and title in the top 36 rows. It is
        // turned into screen coordinates once, before the page moves.
        const CPoint from = p.Screen(500, 300);
        dvr::inject::Drag(from, CPoint(from.x + 40, from.y + 30));
      },
      [&](auto& p) { p.GetWindowRect(&after); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(40, 30));
  // A drag may only move the page; a changed size would mean that an edge had been pulled.
  EXPECT_EQ(after.Size(), before.Size());

  Scripted<TestPopup> popup;
  popup.steps = {
      [&](auto& p) {
        p.GetWindowRect(&before);
        // The middle of the 300 x 200 popup. This drag goes left and down, so negative distances
        // are covered too.
        const CPoint from = p.Screen(150, 100);
        dvr::inject::Drag(from, CPoint(from.x - 25, from.y + 10));
      },
      [&](auto& p) { p.GetWindowRect(&after); },
      [](auto& p) { p.SendMessage(WM_COMMAND, IDCANCEL); },
  };
  // The popup is ended by the command sent in its last step, whereas the page above just ran out
  // of steps.
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(-25, 10));
}

TEST_F(PageTest, InitialisingAPageCopiesTheSettingsIntoTheApplication) {
  Scripted<TestPage> page;
  // The id is set before the window exists and must still be there once the page has been
  // initialised.
  page.SetModuleId(7);
  page.steps = {[](auto& p) {
    EXPECT_EQ(p.m_nModuleId, 7);
    // The steps run after OnInitDialog, which has called CopySettings by then, so the
    // application's fields can be checked here.
    EXPECT_FALSE(theApp.m_strConfigPath.IsEmpty());
    EXPECT_NE(theApp.m_strConfigPath.Find("Tobrin.dat"), -1);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

}  // namespace
}  // namespace corvane::core::testing
