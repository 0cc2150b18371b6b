// The notice window: placed from the skin, its text handed over from
// another thread.
#include "setup/core/windows/dlg_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "outside/vizedod/ordinals.h"
#include "platform/files/system_root.h"
#include "platform/ui/ui_test_support.h"

namespace corvane::core::testing {
namespace {

class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This skin supplies the frame area and the panel whose sizes the first test expects.
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
};

TEST_F(NoticeTest, StandsTopmostInTheMiddleOfTheFrameAreaWithTheLastTextSet) {
  CDlgNotice notice;
  notice.ShowStatus(TRUE, "Connecting...");
  ASSERT_TRUE(notice.GetSafeHwnd());
  CRect r;
  notice.GetWindowRect(&r);
  // The corner is at 1024 / 2 - 420 / 2 = 302 and 768 / 2 - 90 / 2 = 339.
  EXPECT_EQ(r, CRect(302, 339, 722, 429));  // 1024 x 768 area, 420 x 90 panel
  EXPECT_TRUE(notice.GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(notice.IsWindowVisible());
  EXPECT_EQ(notice.GetTextRect(), CRect(10, 10, 410, 80));
  EXPECT_STREQ(notice.GetText(), "Connecting...");

  // The remote-setup worker's texts reach the window through its queue.
  std::thread worker([&] {
    notice.SetText("Receiving...");
    notice.SetText("Sending...");
  });
  worker.join();
  // The worker's calls only stored the text and posted messages. This thread has not handled any
  // since, so the old text still stands.
  EXPECT_STREQ(notice.GetText(), "Connecting...") << "not changed under the painting thread";
  // Two messages are waiting, but both find "Sending..." pending, so "Receiving..." is never
  // taken.
  dvr::testing::PumpPending();
  EXPECT_STREQ(notice.GetText(), "Sending...");

  notice.ShowStatus(FALSE, "");
  EXPECT_FALSE(notice.IsWindowVisible());
  notice.EndDialog(1);
}

TEST_F(NoticeTest, WithoutFourPanelValuesTheTextHasNoRoom) {
  std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
  const auto ini = dvr::SystemRoot() / "drives" / "c" / "three.ini";
  // The panel has three values instead of four. The temporary stream closes at the end of the
  // statement, which completes the file before it is loaded.
  std::ofstream(ini) << "[Skin]\nName=three\nLauncher=1\nStartSection=0\n"
                        "[Set1.1101]\nLook=window\nRect=0,0,800,600\n"
                        "[Set1.1102]\nLook=panel\nRect=0,0,200,50\nValues=1,2,3\n";
  ASSERT_EQ(Vizedod_1("C:\\three.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  CDlgNotice notice;
  notice.ShowStatus(TRUE, "Invisible");
  // The text rectangle keeps its initial zeros because the skin's values are not used at all, not
  // even the three given.
  EXPECT_TRUE(notice.GetTextRect().IsRectEmpty());
  CRect r;
  notice.GetWindowRect(&r);
  // Placing does not depend on those values: 800 / 2 - 200 / 2 = 300 and 600 / 2 - 50 / 2 = 275.
  EXPECT_EQ(r, CRect(300, 275, 500, 325));
  notice.EndDialog(1);
}

}  // namespace
}  // namespace corvane::core::testing
