// The megapixel viewer link against the stand-in viewer program beside the
// test binary: one viewer per position, the picture through the shared
// memory, the WM_COPYDATA kinds both ways, strangers and short payloads.
#include "viewer/live/sarrowener.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outside/ambrix/ambrix.h"
#include "platform/testing/control_driver.h"
#include "viewer/main/main_window_test_support.h"

namespace {

using dvr::testing::PumpPending;
using lyskor::testing::ReadRootFile;
using lyskor::testing::WaitPumping;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Events(int position) {
  return Lines(ReadRootFile(("C:\\sarrowen_" + std::to_string(position) + ".txt").c_str()));
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class MegaPixelTest : public lyskor::testing::MainWindowFixture {
 protected:
  // A payload of three words from `from` to the main window.
  LRESULT SendCopy(HWND from, std::vector<std::uint32_t> words, ULONG_PTR kind = kMegaPixelDataKind) {
    std::vector<BYTE> bytes;
    for (std::uint32_t w : words)
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(w >> (8 * i)));
    COPYDATASTRUCT copy{kind, static_cast<DWORD>(bytes.size()), bytes.data()};
    return dlg->SendMessage(WM_COPYDATA, static_cast<WPARAM>(from.value), reinterpret_cast<LPARAM>(&copy));
  }
  void ClickMegaPixel() {
    dvr::testing::ClickOn(&dlg->Button(kButtonMegaPixel));
    PumpPending();
  }
  // The viewer asked to send `kind` to the main window.
  void ViewerSends(int position, int kind) { ::PostMessage(dlg->MegaPixel().Viewer(position), WM_APP + kind, 0, 0); }
};

}  // namespace

TEST_F(MegaPixelTest, OneViewerPerTileFedThroughSharedMemory) {
  OpenIdle(StoreProfile());
  dlg->LiveView().SetOverlayFlags(0x1F);
  // Tile 0 shows a 4 x 2 picture, top row first; its title is longer than
  // the header's field.
  std::vector<BYTE> pixels(4 * 2 * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 5 + 1);
  const std::string title(63, 'T');
  const SYSTEMTIME time{2024, 5, 5, 17, 12, 34, 56, 0};
  dlg->LiveView().Tile(0).UpdateCaption(1, "Harbour gate north", &time, title.c_str(), 2, pixels.data(),
                                        static_cast<unsigned long>(pixels.size()), 4, -2);
  ASSERT_EQ(dlg->LiveView().GetSelectedTile(), 0);
  const HWND owner = dlg->GetSafeHwnd();

  ClickMegaPixel();
  const HWND viewer = dlg->MegaPixel().Viewer(0);
  ASSERT_TRUE(viewer);
  ClickMegaPixel();  // running: only its picture again
  EXPECT_EQ(dlg->MegaPixel().Viewer(0), viewer);
  EXPECT_EQ(Lines(ReadRootFile("C:\\sarrowen_starts.txt")),
            std::vector<std::string>{"/c0 /p3 /h" + std::to_string(owner.value)});
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(0), "got 5"); }));

  // The header's bytes: size, width, signed height, position, caption and
  // site name cut to 99 characters, zeros elsewhere; then the pixels.
  SnapshotFrame frame{};
  std::vector<BYTE> packed;
  ASSERT_TRUE(dlg->LiveView().Tile(0).Overlay().TakeSnapshot(0, &frame, &packed));
  ASSERT_GT(std::string(frame.caption).size(), 99u);
  std::vector<std::uint8_t> header(248, 0);
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(24, 24);
  put(28, 4);
  put(32, static_cast<std::uint32_t>(-2));
  put(36, 0);
  std::memcpy(&header[40], frame.caption, 99);
  std::memcpy(&header[140], "Harbour gate north", 18);
  ambrix::SharedPicture shared;
  ASSERT_TRUE(ambrix::ReadSharedMemory(owner, 0, &shared));
  EXPECT_EQ(shared.header, header);
  EXPECT_EQ(shared.pixels, std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
  EXPECT_EQ(shared.block, std::vector<std::uint8_t>(80, 0));
  EXPECT_EQ(shared.trailer, std::vector<std::uint8_t>(5120, 0));

  // The viewer's "shared memory created" is answered with the picture.
  ViewerSends(0, CSarrowener::kViewerCreated);
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(0), "sent 4 1"); }));
  EXPECT_EQ(Events(0), (std::vector<std::string>{"got 5", "got 5", "sent 4 1"}));

  // Bad payloads answer 0 and close nothing.
  EXPECT_EQ(SendCopy(viewer, {1, 0}), 0);
  EXPECT_EQ(SendCopy(viewer, {2, 0, 4}), 0);
  EXPECT_EQ(SendCopy(viewer, {1, 1, 4}), 0);
  EXPECT_EQ(dlg->MegaPixel().Viewer(0), viewer);

  // A tile without a picture: kind 2. Kind 99 frees the slot.
  ASSERT_EQ(dlg->LiveView().SelectTile(1), 1);
  ClickMegaPixel();
  const HWND second = dlg->MegaPixel().Viewer(1);
  ASSERT_TRUE(second);
  ViewerSends(1, CSarrowener::kViewerCreated);
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(1), "sent 4 1"); }));
  EXPECT_TRUE(Has(Events(1), "got 2"));
  ViewerSends(1, CSarrowener::kViewerClosing);
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(1), "sent 99 1"); }));
  EXPECT_FALSE(dlg->MegaPixel().Viewer(1));
  ::PostMessage(second, WM_CLOSE, 0, 0);

  // "Failed to create" closes the viewer.
  ViewerSends(0, CSarrowener::kViewerFailed);
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(0), "closed"); }));
  EXPECT_TRUE(Has(Events(0), "sent 1 0"));
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(1), "closed"); }));

  // A window this program did not start is closed.
  CWnd stranger;
  ASSERT_TRUE(stranger.CreateEx(0, AfxRegisterWndClass(0), "stranger", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  const HWND strangerHandle = stranger.GetSafeHwnd();
  EXPECT_EQ(SendCopy(strangerHandle, {1, 0, 4}), 0);
  ASSERT_TRUE(WaitPumping([&] { return !::IsWindow(strangerHandle); }));

  // The main window's end closes the viewers it keeps.
  ASSERT_EQ(dlg->LiveView().SelectTile(2), 1);
  ClickMegaPixel();
  ASSERT_TRUE(dlg->MegaPixel().Viewer(2));
  dlg->DestroyWindow();
  ASSERT_TRUE(WaitPumping([&] { return Has(Events(2), "closed"); }));
}
