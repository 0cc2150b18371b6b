// The tray icon against the platform's tray table.
#include "viewer/main/tray_icon.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/clock.h"
#include "platform/mfc.h"
#include "platform/ui/queue/pump.h"

namespace {

constexpr UINT kTrayMessage = WM_APP + 7;
constexpr UINT kTrayId = 1;

std::vector<dvr::shell::TrayIcon> Icons() { return dvr::shell::TrayIcons(); }

// Stands in for the main window: it counts the icon's callbacks and keeps the last lParam, which
// carries the mouse message.
class TrayWindow : public CWnd {
 public:
  UINT received = 0;
  LPARAM mouse = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The wParam of a callback is the icon's id, so both must match; other messages go on to CWnd.
    if (message == kTrayMessage && wParam == kTrayId) {
      ++received;
      mouse = lParam;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.CreateEx(0, "STATIC", "tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, 0)); }
  void TearDown() override { window.DestroyWindow(); }
  TrayWindow window;
  CTrayIcon tray;
};

TEST_F(TrayIconTest, TipsAreCutAndKeptAsTheOperationsSay) {
  // A made-up handle value: the test only compares it for equality.
  const HICON icon = reinterpret_cast<HICON>(0x128);
  ASSERT_TRUE(tray.Add(window.m_hWnd, kTrayId, kTrayMessage, icon, std::string(70, 't').c_str()));
  ASSERT_EQ(Icons().size(), 1u);
  // Of the 70 characters 63 remain, as the 64-byte buffer needs one for the terminator.
  EXPECT_EQ(Icons()[0].tip, std::string(63, 't'));
  EXPECT_EQ(Icons()[0].callbackMessage, kTrayMessage);
  EXPECT_EQ(Icons()[0].icon, icon);

  EXPECT_TRUE(tray.SetTip("viewer"));
  EXPECT_EQ(Icons()[0].tip, "viewer");
  EXPECT_TRUE(tray.Restore());  // a new task bar: the tip survives
  ASSERT_EQ(Icons().size(), 1u);
  EXPECT_EQ(Icons()[0].tip, "viewer");

  EXPECT_TRUE(tray.Remove());
  EXPECT_TRUE(Icons().empty());
  // The entry is already gone, so the shell's refusal comes back as FALSE.
  EXPECT_FALSE(tray.Remove());
  // The same object can add again after Remove, and a null tip is stored as empty text.
  EXPECT_TRUE(tray.Add(window.m_hWnd, kTrayId, kTrayMessage, icon, nullptr));
  EXPECT_EQ(Icons()[0].tip, "");
  const HICON other = reinterpret_cast<HICON>(0x129);
  EXPECT_TRUE(tray.SetIcon(other));
  EXPECT_EQ(Icons()[0].icon, other);
  // CTrayIcon has no destructor to delete the entry, so the test does it.
  tray.Remove();
}

TEST_F(TrayIconTest, ADoubleClickPostsTheCallbackMessage) {
  ASSERT_TRUE(tray.Add(window.m_hWnd, kTrayId, kTrayMessage, nullptr, "viewer"));
  ASSERT_TRUE(dvr::shell::ClickTrayIcon(window.m_hWnd, kTrayId, WM_LBUTTONDBLCLK));
  // The callback is posted, so the queue must be pumped before it arrives; the wait ends at the
  // first one or after 5000 ms.
  dvr::PumpUntil([&] { return window.received > 0; }, dvr::clock::DeadlineAfter(5000));
  EXPECT_EQ(window.received, 1u);
  EXPECT_EQ(window.mouse, WM_LBUTTONDBLCLK);
  tray.Remove();
}

}  // namespace
