// The video tile: its caption, painting, recording of real H.264 frames to
// .mp4, PTZ by mouse, drag and drop, the PTZ client and the context menu,
// with a host that records what the tile asks of it.
#include "viewer/live/video_tile_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "outside/stovane/read_back_test_support.h"
#include "outside/vizedod/ordinals.h"
#include "outside/yarvik/av_video.h"
#include "platform/display/input_injection.h"
#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "platform/testing/guard_page.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "tools/recorder-sim/media_encode.h"
#include "viewer/live/frame_kinds.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/skin/skin_text.h"
#include "viewer/main/test_support.h"

namespace {

namespace fs = std::filesystem;
using stovane::testing::Read;
using stovane::testing::ReadBack;
using dvr::testing::GuardedBuffer;
using dvr::testing::PumpPending;
using lyskor::testing::Host;

constexpr COLORREF kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0);

class TestHost : public ITileHost {
 public:
  std::vector<std::string> calls;
  int version = 0;
  std::string aviPath = "C:\\rec";
  int zoomed = 0;
  std::string address = "10.0.0.5", user = "admin", password = "1234";
  int mayRecord = 1;

  int SelectTile(int tile) override { return Note("select", tile), 1; }
  void BeginDrag(int tile) override {
    if (calls.empty() || calls.back() != "drag " + std::to_string(tile)) Note("drag", tile);
  }
  void DropDrag(int tile) override { Note("drop", tile); }
  void ToggleZoom(int tile) override { Note("zoom", tile); }
  int SendPtz(int tile, int command, int value1, int value2) override {
    calls.push_back("ptz " + std::to_string(tile) + " " + std::to_string(command) + " " + std::to_string(value1) +
                    " " + std::to_string(value2));
    return 1;
  }
  void SetSwitching(int tile, int on) override { calls.push_back("switching " + std::to_string(tile) + " " + std::to_string(on)); }
  int GetNetworkVersion(int) override { return version; }
  int GetAviPath(char* buffer, int size) override {
    if (static_cast<int>(aviPath.size()) >= size) return 0;
    std::strcpy(buffer, aviPath.c_str());
    return 1;
  }
  int GetPtServerInfo(int, char* a, char* u, char* p, int* port) override {
    if (!zoomed) return 0;
    std::snprintf(a, kPtAddressSize, "%s", address.c_str());
    std::snprintf(u, kPtUserSize, "%s", user.c_str());
    std::snprintf(p, kPtPasswordSize, "%s", password.c_str());
    *port = 3000;
    return 1;
  }
  int MayRecordTile(int) override { return mayRecord; }

  std::vector<std::string> Ptz() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind("ptz", 0) == 0) out.push_back(c);
    return out;
  }

 private:
  void Note(const char* what, int tile) { calls.push_back(std::string(what) + " " + std::to_string(tile)); }
};

// A picture of `width` x `height` whose top half is red and bottom half
// green, rows packed, in the row order the sign of `height` gives.
std::vector<BYTE> HalfPicture(int width, int height) {
  const int rows = height < 0 ? -height : height;
  std::vector<BYTE> pixels(static_cast<std::size_t>(width) * rows * 3);
  for (int y = 0; y < rows; ++y) {
    const bool topHalf = y < rows / 2;
    const int stored = height > 0 ? rows - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      BYTE* p = pixels.data() + (static_cast<std::size_t>(stored) * width + x) * 3;
      p[0] = 0;
      p[1] = topHalf ? 0 : 255;
      p[2] = topHalf ? 255 : 0;
    }
  }
  return pixels;
}

class TileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dvr::script::Reset();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "live", WS_POPUP | WS_VISIBLE, 0, 0, 1400, 900, HWND(),
                                nullptr));
    time = SYSTEMTIME{2024, 1, 2, 2, 3, 4, 5, 0};
  }
  void TearDown() override {
    tiles.clear();
    parent.DestroyWindow();
    PumpPending();
  }

  CVideoTileWnd* Tile(int index, const CRect& rect) {
    tiles.push_back(std::make_unique<CVideoTileWnd>());
    CVideoTileWnd* tile = tiles.back().get();
    EXPECT_TRUE(tile->Create(&parent, index, &host));
    tile->Place(&rect, TRUE);
    PumpPending();
    return tile;
  }

  static COLORREF Pixel(CWnd* window, int x, int y) {
    HDC dc = ::GetDC(window->GetSafeHwnd());
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(window->GetSafeHwnd(), dc);
    return c;
  }
  static int CountColour(CWnd* window, const CRect& area, COLORREF colour) {
    HDC dc = ::GetDC(window->GetSafeHwnd());
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += ::GetPixel(dc, x, y) == colour;
    ::ReleaseDC(window->GetSafeHwnd(), dc);
    return n;
  }
  CPoint Screen(CWnd* window, int x, int y) {
    CPoint p(x, y);
    window->ClientToScreen(&p);
    return p;
  }
  void ShowPicture(CVideoTileWnd* tile, int width, int height, int camera = 1) {
    const auto pixels = HalfPicture(width, height);
    tile->UpdateCaption(1, "S1", &time, "Gate;North", camera, pixels.data(), pixels.size(), width, height);
  }

  dvr::testing::VirtualClock clock;
  TestHost host;
  CWnd parent;
  std::vector<std::unique_ptr<CVideoTileWnd>> tiles;
  SYSTEMTIME time{};
};

// ---------------------------------------------------------------------------
// Caption

TEST_F(TileTest, CaptionPartsFollowFlagsAndState) {
  auto texts = [](const std::vector<CTileOverlay::Part>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(p.text);
    return out;
  };
  CTileOverlay overlay;
  overlay.SetFlags(0x09);
  EXPECT_EQ(texts(overlay.CaptionParts(0)), std::vector<std::string>({"1 "}));  // no camera: no site
  overlay.Update(2, "S1", &time, "Gate", 1, nullptr, 0, 0, 0);
  EXPECT_EQ(texts(overlay.CaptionParts(0)), std::vector<std::string>({"1 ", "S1 "}));

  const auto pixels = HalfPicture(4, 4);
  overlay.Update(1, "S1", &time, "Gate;North", 1, pixels.data(), pixels.size(), 4, 4);
  overlay.SetFlags(0x1F);
  const auto parts = overlay.CaptionParts(2);
  EXPECT_EQ(texts(parts), std::vector<std::string>({"3 ", "S1 ", "[2] ", "Gate", "North", "2024-01-02 03:04:05 "}));
  EXPECT_TRUE(parts[3].ownLine && parts[4].ownLine);
  overlay.SetFlags(0x3F);
  EXPECT_EQ(overlay.CaptionParts(2).size(), parts.size());  // 0x20 adds nothing

  // Values cut to their fields; a title of only ";" gives two empty lines.
  const std::string longSite(40, 'x');
  overlay.SetFlags(0x0C);
  overlay.Update(2, longSite.c_str(), &time, ";", 1, nullptr, 0, 0, 0);
  EXPECT_EQ(texts(overlay.CaptionParts(0)), std::vector<std::string>({std::string(19, 'x') + " ", "", ""}));
}

// The caption over a picture is the text and its shadow as drawn there
// directly, pixel for pixel, on every picture and after every change of
// its text, whichever way the tile paints (a picture, or video loss).
TEST_F(TileTest, TheCaptionIsTheTextDrawnOverThePicture) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 200, 150));
  CVideoTileWnd* plain = Tile(1, CRect(210, 0, 410, 150));  // no caption: the text is drawn into it here
  tile->SetOverlayFlags(0x1F);
  const auto capture = [](CWnd* window) {
    HDC dc = ::GetDC(window->GetSafeHwnd());
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(window->GetSafeHwnd(), dc);
    return pixels;
  };
  const auto drawText = [](CWnd* window, const std::vector<std::string>& lines) {
    HDC dc = ::GetDC(window->GetSafeHwnd());
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SetBkMode(dc, TRANSPARENT);
    int y = 2;
    for (const std::string& line : lines) {
      ::SetTextColor(dc, RGB(0, 0, 0));
      ::TextOut(dc, 3, y + 1, line.c_str(), static_cast<int>(line.size()));
      ::SetTextColor(dc, RGB(255, 255, 255));
      ::TextOut(dc, 2, y, line.c_str(), static_cast<int>(line.size()));
      y += metrics.tmHeight;
    }
    ::ReleaseDC(window->GetSafeHwnd(), dc);
  };
  struct Step {
    int mode, camera, second;
    const char* title;
    std::vector<std::string> lines;
  };
  const Step steps[] = {
      {1, 1, 5, "Gate;North", {"1 S1 [2] ", "Gate", "North", "2024-01-02 03:04:05 "}},
      {1, 1, 5, "Gate;North", {"1 S1 [2] ", "Gate", "North", "2024-01-02 03:04:05 "}},  // the next picture
      {1, 10, 6, "Gate;North", {"1 S1 [11] ", "Gate", "North", "2024-01-02 03:04:06 "}},
      {1, 1, 6, "Yard", {"1 S1 [2] Yard 2024-01-02 03:04:06 "}},
      {2, 1, 6, "Yard", {"1 S1 [2] Yard 2024-01-02 03:04:06 "}},  // video loss
      {1, 1, 6, "Gate;North", {"1 S1 [2] ", "Gate", "North", "2024-01-02 03:04:06 "}},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(++n);
    time.wSecond = static_cast<WORD>(step.second);
    // A picture of its own each time: red, green and n in blue.
    std::vector<BYTE> pixels = HalfPicture(8, 8);
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = static_cast<BYTE>(40 * n);
    for (CVideoTileWnd* t : {tile, plain})
      t->UpdateCaption(step.mode, "S1", &time, step.title, step.camera, step.mode == 1 ? pixels.data() : nullptr,
                       step.mode == 1 ? pixels.size() : 0, 8, 8);
    PumpPending();
    drawText(plain, step.lines);
    EXPECT_EQ(capture(tile), capture(plain));
  }
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(TileTest, NoPictureIsBlueWithVideoLossAtTheBottomRight) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 300, 200));
  tile->UpdateCaption(2, "S1", &time, "Gate", 0, nullptr, 0, 0, 0);
  EXPECT_EQ(tile->GetCaptionState(), kCaptionNoPicture);
  EXPECT_EQ(Pixel(tile, 5, 100), kBlue);
  EXPECT_GT(CountColour(tile, CRect(150, 170, 300, 200), kWhite), 10);  // the text
  EXPECT_EQ(CountColour(tile, CRect(0, 0, 150, 150), kWhite), 0);       // nowhere else (no caption flags)
}

TEST_F(TileTest, NoCameraShowsTheLogo) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 200, 150));
  EXPECT_EQ(Pixel(tile, 3, 3), RGB(0, 0, 0));  // no logo yet
  tile->SetLogo((std::string(dvr::kProgramFolderWindows) + "\\logo.bmp").c_str());
  tile->Invalidate(FALSE);
  tile->UpdateWindow();
  EXPECT_EQ(Pixel(tile, 3, 3), RGB(40, 40, 44));  // the logo's background, stretched over the tile
  EXPECT_EQ(Pixel(tile, 196, 146), RGB(40, 40, 44));
}

TEST_F(TileTest, PicturesShowUprightInBothRowOrdersAndAnyWidth) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 200, 200));
  for (int height : {4, -4}) {
    SCOPED_TRACE(height);
    ShowPicture(tile, 6, height);  // rows of 18 bytes: not a multiple of 4
    ASSERT_EQ(tile->GetCaptionState(), kCaptionPicture);
    EXPECT_EQ(Pixel(tile, 100, 60), kRed);
    EXPECT_EQ(Pixel(tile, 100, 190), kGreen);
    EXPECT_EQ(Pixel(tile, 195, 190), kGreen);
  }
}

// The picture is kept as it came, whatever its rows' length (padded to 4
// bytes or not) and wherever the client's buffer starts: a snapshot gives
// back every byte. The client's picture ends at a guard page.
TEST_F(TileTest, ASnapshotHoldsEveryByteOfThePictureAsItCame) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 160, 120));
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1}, {5, -3}, {6, 4}, {21, 7}, {22, -9}, {64, 5}, {97, 13}, {352, -240}, {704, 480}};
  std::uint32_t seed = 5;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const int rows = size.height < 0 ? -size.height : size.height;
    dvr::testing::GuardedBuffer picture(static_cast<std::size_t>(size.width) * rows * 3);
    for (std::size_t i = 0; i < picture.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      picture.data()[i] = static_cast<BYTE>(seed >> 16);
    }
    tile->UpdateCaption(1, "S1", &time, "Gate", 1, picture.data(), picture.size(), size.width, size.height);
    SnapshotFrame frame{};
    std::vector<BYTE> packed;
    ASSERT_TRUE(tile->Overlay().TakeSnapshot(0, &frame, &packed));
    EXPECT_EQ(frame.width, size.width);
    EXPECT_EQ(frame.height, size.height);
    ASSERT_EQ(packed.size(), picture.size());
    EXPECT_EQ(std::memcmp(packed.data(), picture.data(), packed.size()), 0);
    PumpPending();
  }
}

TEST_F(TileTest, LargeTileIsPaintedWhole) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 1300, 850));
  ShowPicture(tile, 8, 8);
  EXPECT_EQ(Pixel(tile, 1290, 845), kGreen);
  EXPECT_EQ(Pixel(tile, 1100, 300), kRed);
  EXPECT_EQ(Pixel(tile, 10, 845), kGreen);
}

TEST_F(TileTest, SwitchingMarksAndSelectionFrame) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 200, 150));
  tile->UpdateCaption(2, "S1", &time, "", 0, nullptr, 0, 0, 0);
  const CRect mark(200 - 20, 0, 200, 20);
  EXPECT_EQ(CountColour(tile, mark, RGB(0, 220, 0)), 0);
  tile->SetSwitchState(1);
  EXPECT_GT(CountColour(tile, mark, RGB(0, 220, 0)), 10);
  tile->SetSwitchState(2);
  EXPECT_EQ(CountColour(tile, mark, RGB(0, 220, 0)), 0);
  EXPECT_GT(CountColour(tile, mark, RGB(128, 128, 128)), 10);
  EXPECT_NE(Pixel(tile, 0, 75), kYellow);
  tile->Select(TRUE);
  EXPECT_EQ(Pixel(tile, 0, 75), kYellow);
  EXPECT_EQ(Pixel(tile, 199, 75), kYellow);
  // Without a camera no switching mark is drawn.
  tile->UpdateCaption(0, "", nullptr, "", -1, nullptr, 0, 0, 0);
  EXPECT_EQ(CountColour(tile, mark, RGB(128, 128, 128)), 0);
}

TEST_F(TileTest, PictureShorterThanItsSizeIsNoPicture) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 100, 100));
  // Each buffer ends at a guard page: a read past it faults.
  const int width = 10, height = 8;
  GuardedBuffer exact(width * height * 3);
  std::memset(exact.data(), 0, exact.size());
  tile->UpdateCaption(1, "S1", &time, "", 0, exact.data(), exact.size(), width, height);
  EXPECT_EQ(tile->GetCaptionState(), kCaptionPicture);
  GuardedBuffer shorter(width * height * 3 - 1);
  const struct {
    const BYTE* data;
    unsigned long length;
    int width, height;
  } bad[] = {{shorter.data(), shorter.size(), width, height}, {exact.data(), exact.size(), 0, height},
             {exact.data(), exact.size(), width, 0},          {exact.data(), exact.size(), -width, height},
             {nullptr, 240, width, height},                   {exact.data(), exact.size(), 100000, 100000}};
  for (const auto& b : bad) {
    tile->UpdateCaption(1, "S1", &time, "", 0, exact.data(), exact.size(), width, height);
    tile->UpdateCaption(1, "S1", &time, "", 0, b.data, b.length, b.width, b.height);
    EXPECT_EQ(tile->GetCaptionState(), kCaptionNoPicture) << b.width << "x" << b.height << " " << b.length;
    EXPECT_EQ(Pixel(tile, 5, 5), kBlue);
  }
}

// The network client's threads hand pictures over; the paint happens on
// the tile's thread.
TEST_F(TileTest, PictureFromAnotherThreadIsPaintedByTheWindowThread) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 120, 90));
  const auto pixels = HalfPicture(8, 8);
  std::atomic<int> done{0};
  const DWORD windowThread = ::GetCurrentThreadId();
  std::thread callback([&] {
    for (int i = 0; i < 20; ++i)
      tile->UpdateCaption(i % 2 ? 2 : 1, "S1", &time, "", 0, pixels.data(), pixels.size(), 8, 8);
    tile->UpdateCaption(1, "S1", &time, "", 0, pixels.data(), pixels.size(), 8, 8);
    done = 1;
    dvr::WakeMessageWait(windowThread);
  });
  // Bounded: if the two threads wait on each other, the watchdog moves the
  // virtual time past the pump's deadline and the test fails instead of hanging.
  std::thread watchdog([&] {
    if (!dvr::testing::Eventually([&] { return done.load() == 1; })) dvr::clock::Advance(10);
  });
  EXPECT_EQ(dvr::PumpUntil([&] { return done.load() == 1; }, dvr::clock::MonotonicMs() + 1),
            dvr::PumpResult::kDone);
  watchdog.join();
  callback.join();
  PumpPending();
  EXPECT_EQ(Pixel(tile, 60, 80), kGreen);
}

std::vector<std::pair<int, unsigned>> g_presented;  // window thread
void NotePresented(int tile, unsigned picture) { g_presented.emplace_back(tile, picture); }

std::vector<BYTE> SolidPicture(int width, int height, BYTE b, BYTE g, BYTE r) {
  std::vector<BYTE> pixels(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = b, pixels[i + 1] = g, pixels[i + 2] = r;
  return pixels;
}

// A client's thread never waits for the window thread: it takes its
// pictures, converted there, while the window thread is busy elsewhere. The
// window thread then paints each tile that got pictures with the first one
// that waited and, in one more paint, the newest, and leaves the others
// alone.
TEST_F(TileTest, PicturesFromAnotherThreadDoNotWaitAndTheFirstWaitingAndTheNewestArePainted) {
  CVideoTileWnd* left = Tile(0, CRect(0, 0, 120, 90));
  CVideoTileWnd* right = Tile(1, CRect(130, 0, 250, 90));
  CVideoTileWnd::SetPresentHook(&NotePresented);
  g_presented.clear();
  ShowPicture(left, 8, 8);
  ShowPicture(right, 8, 8);
  EXPECT_EQ(g_presented, (std::vector<std::pair<int, unsigned>>{{0, 1}, {1, 1}}));  // on this thread: at once
  g_presented.clear();

  const auto half = HalfPicture(16, 12), blue = SolidPicture(16, 12, 255, 0, 0);
  std::atomic<int> done{0};
  std::thread callback([&] {
    for (int i = 0; i < 4; ++i) left->UpdateCaption(1, "S1", &time, "", 0, half.data(), half.size(), 16, 12);
    left->UpdateCaption(1, "S1", &time, "", 0, blue.data(), blue.size(), 16, 12);
    done = 1;
  });
  // This thread pumps nothing meanwhile; should the client's thread wait
  // for it after all, the pump below frees it and the test fails.
  const bool returned = dvr::testing::Eventually([&] { return done.load() == 1; });
  if (!returned) dvr::PumpUntil([&] { return done.load() == 1; }, dvr::clock::MonotonicMs() + 60000);
  callback.join();
  EXPECT_TRUE(returned) << "the client's thread waited for the window thread";
  EXPECT_TRUE(g_presented.empty());

  PumpPending();
  EXPECT_EQ(g_presented, (std::vector<std::pair<int, unsigned>>{{0, 2}, {0, 6}}));
  EXPECT_EQ(Pixel(left, 60, 20), kBlue);
  EXPECT_EQ(Pixel(right, 60, 80), kGreen);
  CVideoTileWnd::SetPresentHook(nullptr);
}

// With paint rounds, the client's threads do not wake the window thread
// for each picture: the first picture after a quiet refresh is painted at
// once, those of the next refresh wait for the round's timer and are
// painted together, each tile with something new once, the others not at
// all; a refresh without pictures stops the timer.
TEST_F(TileTest, PicturesFromAnotherThreadArePaintedInRoundsOfOneRefresh) {
  CTilePaintRounds rounds;
  ASSERT_TRUE(rounds.Create());
  CVideoTileWnd* tile[3] = {Tile(0, CRect(0, 0, 120, 90)), Tile(1, CRect(130, 0, 250, 90)),
                            Tile(2, CRect(260, 0, 380, 90))};
  for (CVideoTileWnd* t : tile) {
    t->SetPaintRounds(&rounds);
    ShowPicture(t, 8, 8);  // on this thread: at once
  }
  CVideoTileWnd::SetPresentHook(&NotePresented);
  g_presented.clear();
  const auto blue = SolidPicture(16, 12, 255, 0, 0);
  const auto fromClient = [&](std::initializer_list<int> tiles) {
    std::thread([&] {
      for (int t : tiles) tile[t]->UpdateCaption(1, "S1", &time, "", 0, blue.data(), blue.size(), 16, 12);
    }).join();
  };
  using Painted = std::vector<std::pair<int, unsigned>>;

  fromClient({0});
  PumpPending();
  EXPECT_EQ(g_presented, (Painted{{0, 2}}));
  g_presented.clear();

  fromClient({1, 2, 2});
  PumpPending();
  EXPECT_TRUE(g_presented.empty()) << "painted before the refresh ended";
  dvr::clock::Advance(CTilePaintRounds::kRoundMs);
  PumpPending();
  // Tile 2's first waiting picture now, its newest with the next round.
  EXPECT_EQ(g_presented, (Painted{{1, 2}, {2, 2}}));
  g_presented.clear();
  dvr::clock::Advance(CTilePaintRounds::kRoundMs);
  PumpPending();
  EXPECT_EQ(g_presented, (Painted{{2, 3}}));
  EXPECT_EQ(Pixel(tile[2], 60, 20), kBlue);
  g_presented.clear();

  // A round without pictures: the timer stops, and the next picture is
  // painted at once again.
  dvr::clock::Advance(CTilePaintRounds::kRoundMs);
  PumpPending();
  dvr::clock::Advance(CTilePaintRounds::kRoundMs);
  PumpPending();
  EXPECT_TRUE(g_presented.empty());
  fromClient({1});
  PumpPending();
  EXPECT_EQ(g_presented, (Painted{{1, 3}}));
  CVideoTileWnd::SetPresentHook(nullptr);
  tiles.clear();
}

// Pictures handed over while the window thread paints again and again:
// each paint shows one whole picture, never part of one and part of the
// next, and never one older than the paint before it showed.
TEST_F(TileTest, PicturesHandedOverWhilePaintingAreShownWholeAndInOrder) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 120, 90));
  const auto red = SolidPicture(16, 12, 0, 0, 255), blue = SolidPicture(16, 12, 255, 0, 0);
  // Shown once here, so the tile's size is known and the client's thread
  // converts every picture after it.
  tile->UpdateCaption(1, "S1", &time, "", 0, red.data(), red.size(), 16, 12);
  ASSERT_EQ(Pixel(tile, 60, 45), kRed);
  CVideoTileWnd::SetPresentHook(&NotePresented);
  g_presented.clear();
  constexpr int kPictures = 300;
  std::atomic<int> done{0};
  std::thread callback([&] {
    for (int i = 0; i < kPictures; ++i) {
      const auto& p = i % 2 ? blue : red;
      tile->UpdateCaption(1, "S1", &time, "", 0, p.data(), p.size(), 16, 12);
    }
    done = 1;
  });
  int torn = 0;
  while (!done.load()) {
    tile->Invalidate(FALSE);
    tile->UpdateWindow();
    const COLORREF top = Pixel(tile, 2, 2), bottom = Pixel(tile, 117, 87);
    if (top != bottom || (top != kRed && top != kBlue)) ++torn;
  }
  callback.join();
  PumpPending();
  CVideoTileWnd::SetPresentHook(nullptr);
  EXPECT_EQ(torn, 0);
  ASSERT_FALSE(g_presented.empty());
  for (std::size_t i = 1; i < g_presented.size(); ++i)
    EXPECT_LT(g_presented[i - 1].second, g_presented[i].second) << "paint " << i;
  EXPECT_EQ(g_presented.back().second, static_cast<unsigned>(kPictures + 1));
  EXPECT_EQ(Pixel(tile, 60, 45), kBlue);
}

// The picture is kept as it came: a tile made larger shows it again,
// converted for its new size, without a new picture.
TEST_F(TileTest, ATileOfANewSizeShowsItsPictureAgain) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 40, 30));
  ShowPicture(tile, 8, 8);
  ASSERT_EQ(Pixel(tile, 20, 25), kGreen);
  const CRect larger(0, 0, 400, 300);
  tile->Place(&larger, TRUE);
  PumpPending();
  EXPECT_EQ(Pixel(tile, 395, 295), kGreen);
  EXPECT_EQ(Pixel(tile, 200, 60), kRed);
  EXPECT_EQ(Pixel(tile, 5, 160), kGreen);
}

// A picture handed over as the decoder's planes shows, snaps and shows
// again at a new size exactly as its 24-bit form does, after the decoder
// has moved on to later pictures (the tile holds the planes it was given).
TEST_F(TileTest, PlanesShowAndSnapAsTheir24BitFormEvenAfterTheDecoderMovedOn) {
  CVideoTileWnd* bgrTile = Tile(0, CRect(0, 0, 133, 100));
  CVideoTileWnd* planesTile = Tile(1, CRect(200, 0, 333, 100));
  const auto frames = recorder_sim::EncodeH264(352, 240, 4);
  avvideo::Decoder decoder;
  ASSERT_TRUE(decoder.Open(avvideo::Codec::kH264, 352, 240));
  int width = 0, height = 0;
  ASSERT_TRUE(decoder.Decode(frames[0].data(), static_cast<int>(frames[0].size()), &width, &height));
  std::vector<BYTE> bgr(static_cast<std::size_t>(width) * height * 3);
  ASSERT_TRUE(decoder.WriteBgr(bgr.data(), bgr.size()));
  avvideo::Planes planes;
  ASSERT_TRUE(decoder.GetPlanes(&planes));
  const picture::Yuv420& y = planes.picture;
  const QUORVEL_PLANES record{y.y, y.u, y.v, static_cast<int>(y.yStride), static_cast<int>(y.uStride),
                              static_cast<int>(y.vStride), width, height, planes.frame};
  bgrTile->UpdateCaption(1, "S1", &time, "Gate", 1, bgr.data(), bgr.size(), width, height);
  planesTile->UpdateCaption(1, "S1", &time, "Gate", 1, nullptr, 0, width, height, &record);
  for (std::size_t i = 1; i < frames.size(); ++i)
    ASSERT_TRUE(decoder.Decode(frames[i].data(), static_cast<int>(frames[i].size()), &width, &height));
  PumpPending();
  ASSERT_EQ(planesTile->GetCaptionState(), kCaptionPicture);

  auto pixels = [](CWnd* tile) {
    CRect client;
    tile->GetClientRect(&client);
    std::vector<COLORREF> all;
    HDC dc = ::GetDC(tile->GetSafeHwnd());
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) all.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(tile->GetSafeHwnd(), dc);
    return all;
  };
  EXPECT_TRUE(pixels(planesTile) == pixels(bgrTile));

  SnapshotFrame want{}, got{};
  std::vector<BYTE> wantPixels, gotPixels;
  ASSERT_TRUE(bgrTile->Overlay().TakeSnapshot(0, &want, &wantPixels));
  ASSERT_TRUE(planesTile->Overlay().TakeSnapshot(0, &got, &gotPixels));
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_TRUE(gotPixels == wantPixels);

  const CRect larger(0, 0, 400, 300), largerToo(400, 0, 800, 300);
  bgrTile->Place(&larger, TRUE);
  planesTile->Place(&largerToo, TRUE);
  PumpPending();
  EXPECT_TRUE(pixels(planesTile) == pixels(bgrTile));
}

// ---------------------------------------------------------------------------
// Recording

class RecordingTest : public TileTest {
 protected:
  static constexpr int kWidth = 176, kHeight = 144, kGop = 10;

  void SetUp() override {
    TileTest::SetUp();
    fs::create_directories(Host("C:\\rec"));
    frames = recorder_sim::EncodeH264(kWidth, kHeight, 40, kGop);
    ASSERT_EQ(frames.size(), 40u);
    tile = Tile(2, CRect(0, 0, 176, 144));
    ShowPicture(tile, kWidth, kHeight, 0);
  }

  void Feed(int from, int to, int codecKind = kCodecH264) {
    for (int i = from; i < to; ++i) {
      SYSTEMTIME t = time;
      t.wMilliseconds = static_cast<WORD>(i * 40 % 1000);
      t.wSecond = static_cast<WORD>(5 + i * 40 / 1000);
      tile->DrawFrame(0, &t, frames[i].data(), 19, static_cast<unsigned long>(frames[i].size()), codecKind,
                      i % kGop == 0, nullptr, nullptr, kWidth, kHeight);
    }
  }

  std::string ExpectedName(const char* suffix = "") {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char name[128];
    std::snprintf(name, sizeof name, "C:\\rec\\P3_%04d%02d%02d_%02d%02d%02d%s.mp4", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, suffix);
    return name;
  }

  void Tick() {
    dvr::clock::Advance(kTileTimerMs);
    PumpPending();
  }

  std::vector<std::vector<BYTE>> frames;
  CVideoTileWnd* tile = nullptr;
};

TEST_F(RecordingTest, StartedMidStreamWritesTheKeptKeyFrameFirstThenEveryFrame) {
  Feed(0, 5);  // frame 0 is kept
  tile->SetRecording(TRUE);
  ASSERT_TRUE(tile->IsRecording());
  const std::string first = ExpectedName();
  ASSERT_TRUE(fs::exists(Host(first.c_str()))) << first;
  Feed(5, 40);
  tile->SetRecording(FALSE);
  EXPECT_TRUE(tile->IsFileOpen());  // closed by the next tick
  Tick();
  EXPECT_FALSE(tile->IsFileOpen());
  const ReadBack r = Read(Host(first.c_str()));
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(r.streams, 1);
  EXPECT_EQ(r.codec, AV_CODEC_ID_H264);
  EXPECT_EQ(r.width, kWidth);
  EXPECT_EQ(r.height, kHeight);
  EXPECT_EQ(r.packets, 1 + 35);  // the kept key frame, then frames 5 to 39
  EXPECT_EQ(r.keyPackets, 1 + 3);

  // A second recording within the same second gets a name of its own.
  tile->SetRecording(TRUE);
  Feed(10, 20);
  tile->SetRecording(FALSE);
  Tick();
  const ReadBack second = Read(Host(ExpectedName("_2").c_str()));
  EXPECT_EQ(second.packets, 10);  // started on a key frame: nothing kept goes first
  EXPECT_EQ(Read(Host(first.c_str())).packets, 36);
}

TEST_F(RecordingTest, RefusedStartsOpenNothing) {
  Feed(0, 3);
  dvr::script::AnswerMessageBox(IDOK);
  host.version = 1002;
  tile->SetRecording(TRUE);
  EXPECT_FALSE(tile->IsRecording());
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "DVR is Old Version! Save Failure");
  host.version = 1005;

  tile->SetSwitchState(1);
  tile->SetRecording(TRUE);
  EXPECT_FALSE(tile->IsRecording());
  tile->SetSwitchState(2);

  host.mayRecord = 0;  // a hidden tile of the one-tile layout
  tile->SetRecording(TRUE);
  EXPECT_FALSE(tile->IsRecording());
  host.mayRecord = 1;

  host.aviPath = "C:\\missing\\folder";  // the file cannot be made
  tile->SetRecording(TRUE);
  EXPECT_FALSE(tile->IsRecording());
  EXPECT_FALSE(tile->IsFileOpen());
  EXPECT_TRUE(fs::is_empty(Host("C:\\rec")));
}

TEST_F(RecordingTest, BadFramesStopTheRecordingWithItsFileClosed) {
  Feed(0, 3);
  tile->SetRecording(TRUE);
  const std::string name = ExpectedName();
  Feed(3, 6);
  Feed(6, 7, 9);  // a codec kind the file cannot hold
  EXPECT_FALSE(tile->IsRecording());
  EXPECT_FALSE(tile->IsFileOpen());
  EXPECT_EQ(Read(Host(name.c_str())).packets, 4);

  // A tile switched to camera switching closes its file at the next frame
  // instead of writing it; a recording that got no frame leaves no file.
  tile->SetRecording(TRUE);
  const std::string empty = ExpectedName("_2");
  ASSERT_TRUE(fs::exists(Host(empty.c_str())));
  tile->SetSwitchState(1);
  Feed(7, 8);
  EXPECT_FALSE(tile->IsRecording());
  EXPECT_FALSE(tile->IsFileOpen());
  EXPECT_FALSE(fs::exists(Host(empty.c_str())));
  tile->SetSwitchState(2);

  tile->ResetPicture();
  tile->SetRecording(TRUE);
  EXPECT_TRUE(fs::exists(Host(empty.c_str())));  // the name is free again
  tile->SetRecording(FALSE);
  Tick();
  EXPECT_FALSE(fs::exists(Host(empty.c_str())));

  // Mode 0 (the camera gone) stops a recording.
  tile->SetRecording(TRUE);
  EXPECT_TRUE(tile->IsRecording());
  tile->UpdateCaption(0, "", nullptr, "", -1, nullptr, 0, 0, 0);
  EXPECT_FALSE(tile->IsRecording());
}

// Every start that does not record, and a recording that stops by itself,
// says why in the tile, in the default skin's words, for a few seconds; a
// start that records clears it.
TEST_F(RecordingTest, EveryRefusalSaysWhyInTheTile) {
  std::ifstream skin(LYSKOR_DEFAULT_SKIN, std::ios::binary);
  std::ofstream(Host("c:\\DezAded.ini"), std::ios::binary) << skin.rdbuf();
  ASSERT_EQ(Vizedod_1("c:\\DezAded.ini", nullptr, kViewerSkinSet), 1) << vizedod::LastLoadError();
  // The picture's bottom half is green: the notice is the red there.
  const CRect bottom(0, kHeight - 24, kWidth, kHeight);
  auto noticeShown = [&] { return CountColour(tile, bottom, kRed) > 0; };
  Feed(0, 3);
  ASSERT_FALSE(noticeShown());
  struct Case {
    const char* what;
    std::function<void()> arrange, undo;
    UINT text;
  } cases[] = {
      {"no picture", [&] { tile->UpdateCaption(2, "S1", &time, "", 0, nullptr, 0, 0, 0); },
       [&] { ShowPicture(tile, kWidth, kHeight, 0); }, kTextRecordNoPicture},
      {"switching", [&] { tile->SetSwitchState(1); }, [&] { tile->SetSwitchState(2); }, kTextRecordSwitching},
      {"hidden in the one-tile layout", [&] { host.mayRecord = 0; }, [&] { host.mayRecord = 1; }, kTextRecordOneTile},
      {"no folder", [&] { host.aviPath.clear(); }, [&] { host.aviPath = "C:\\rec"; }, kTextRecordNoFolder},
      {"no file", [&] { host.aviPath = "C:\\missing\\folder"; }, [&] { host.aviPath = "C:\\rec"; },
       kTextRecordNoFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    tile->SetRecording(TRUE);
    EXPECT_FALSE(tile->IsRecording());
    EXPECT_EQ(tile->GetRefusal(), c.text);
    EXPECT_FALSE(GetSkinText(c.text).IsEmpty());
    EXPECT_TRUE(noticeShown());
    c.undo();
  }
  EXPECT_TRUE(fs::is_empty(Host("C:\\rec")));

  // The notice goes after a while, or with a start that records.
  for (DWORD waited = 0; waited <= kRefusalShownMs; waited += kTileTimerMs) Tick();
  EXPECT_EQ(tile->GetRefusal(), 0u);
  EXPECT_FALSE(noticeShown());
  host.mayRecord = 0;
  tile->SetRecording(TRUE);
  host.mayRecord = 1;
  tile->SetRecording(TRUE);
  EXPECT_TRUE(tile->IsRecording());
  EXPECT_EQ(tile->GetRefusal(), 0u);
  EXPECT_FALSE(noticeShown());

  // A recording whose frames the file does not take stops and says so.
  Feed(3, 4, 7);
  EXPECT_FALSE(tile->IsRecording());
  EXPECT_EQ(tile->GetRefusal(), kTextRecordWriteFailed);
  EXPECT_TRUE(noticeShown());
  vizedod::UnloadSkin();
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(TileTest, PtzByMouseRegionsAndWheel) {
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 300, 300));
  tile->SetPtzMouse(TRUE);
  dvr::inject::ButtonDown(Screen(tile, 10, 10).x, Screen(tile, 10, 10).y);
  PumpPending();
  EXPECT_EQ(host.Ptz(), std::vector<std::string>({"ptz 0 8 0 -1"}));
  dvr::inject::MoveTo(Screen(tile, 150, 150).x, Screen(tile, 150, 150).y);  // the centre stops it
  PumpPending();
  dvr::inject::MoveTo(Screen(tile, 150, 10).x, Screen(tile, 150, 10).y);  // the next move starts "up"
  PumpPending();
  dvr::inject::ButtonUp(Screen(tile, 150, 10).x, Screen(tile, 150, 10).y);
  PumpPending();
  EXPECT_EQ(host.Ptz(), std::vector<std::string>({"ptz 0 8 0 -1", "ptz 0 8 1 -1", "ptz 0 1 0 -1", "ptz 0 1 1 -1"}));

  host.calls.clear();
  const CPoint centre = Screen(tile, 150, 150);
  dvr::inject::Wheel(centre.x, centre.y, 120);
  PumpPending();
  dvr::clock::Advance(100);
  dvr::inject::Wheel(centre.x, centre.y, -120);  // within 250 ms: stops the zoom in
  PumpPending();
  EXPECT_EQ(host.Ptz(), std::vector<std::string>({"ptz 0 11 0 -1", "ptz 0 11 1 -1"}));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));

  host.calls.clear();
  dvr::inject::Wheel(centre.x, centre.y, -120);
  PumpPending();
  EXPECT_EQ(host.Ptz(), std::vector<std::string>({"ptz 0 10 0 -1"}));
  EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
  dvr::clock::Advance(200);  // a tick, 200 ms after the step
  PumpPending();
  EXPECT_EQ(host.Ptz().size(), 1u);
  dvr::clock::Advance(200);  // the next tick, past 250 ms
  PumpPending();
  EXPECT_EQ(host.Ptz(), std::vector<std::string>({"ptz 0 10 0 -1", "ptz 0 10 1 -1"}));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(TileTest, DragToAnotherTileAsksForASwap) {
  CVideoTileWnd* one = Tile(0, CRect(0, 0, 150, 150));
  CVideoTileWnd* two = Tile(1, CRect(160, 0, 310, 150));
  dvr::inject::Drag(Screen(one, 50, 50), Screen(two, 50, 50));
  PumpPending();
  EXPECT_EQ(host.calls, std::vector<std::string>({"select 0", "drag 0", "drop 1"}));
  host.calls.clear();
  dvr::clock::Advance(1000);  // not a double click
  dvr::inject::Drag(Screen(one, 50, 50), Screen(one, 100, 100));  // released on itself
  PumpPending();
  EXPECT_EQ(host.calls, std::vector<std::string>({"select 0", "drag 0"}));
}

TEST_F(TileTest, DoubleClickZoomsAndStartsThePtzClient) {
  CLyskorApp app;
  app.m_bPtServerUse = 1;
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 150, 150));
  ShowPicture(tile, 8, 8, 4);
  const fs::path args = Host("C:\\drovel_args.txt");
  fs::remove(args);
  host.zoomed = 1;
  const CPoint at = Screen(tile, 50, 50);
  dvr::inject::DoubleClick(at.x, at.y);
  PumpPending();
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "zoom 0"), host.calls.end());
  ASSERT_TRUE(dvr::testing::Eventually([&] { return fs::exists(args); }));
  std::ifstream in(args);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>({"/aadmin", "/b1234", "/r10.0.0.5", "/p3000", "/c5"}));

  // A PTZ client window already open: the message and no start.
  fs::remove(args);
  CWnd open;
  ASSERT_TRUE(open.CreateEx(0, AfxRegisterWndClass(0), "Drovel", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  dvr::script::AnswerMessageBox(IDOK);
  dvr::inject::DoubleClick(at.x, at.y);
  PumpPending();
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "이미 떠 있는 창을 종료 하세요");
  open.DestroyWindow();
}

// The tile's only refusal paths that start nothing and show nothing; the
// start, when it happens, is synchronous, so a process not started is seen
// at once by the host having been asked and nothing asked of the user.
TEST_F(TileTest, PtzClientNotStartedWithoutServerDataOrWithUnsafeValues) {
  CLyskorApp app;
  app.m_bPtServerUse = 1;
  CVideoTileWnd* tile = Tile(0, CRect(0, 0, 150, 150));
  const fs::path args = Host("C:\\drovel_args.txt");
  fs::remove(args);
  for (const char* password : {"12 34", "a/b", "x\"y"}) {
    host.zoomed = 1;
    host.password = password;
    const CPoint at = Screen(tile, 50, 50);
    dvr::inject::DoubleClick(at.x, at.y);
    PumpPending();
    EXPECT_TRUE(dvr::script::Asked().empty()) << password;
  }
  EXPECT_FALSE(fs::exists(args));
}

// ---------------------------------------------------------------------------
// Context menu

class MenuProbeTile : public CVideoTileWnd {
 public:
  std::vector<UINT> states;
  std::vector<std::string> texts;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) {
      states.clear();
      texts.clear();
      for (UINT id : {kCmdTileRecord, kCmdTileSnapshot, kCmdTileSwitching}) {
        const HMENU menu = reinterpret_cast<HMENU>(wParam);
        states.push_back(::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
        char text[64] = {};
        ::GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
        texts.push_back(text);
      }
    }
    return CVideoTileWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(TileTest, ContextMenuRecordsSnapsAndSwitches) {
  fs::create_directories(Host("C:\\rec"));
  auto probe = std::make_unique<MenuProbeTile>();
  MenuProbeTile* tile = probe.get();
  ASSERT_TRUE(tile->Create(&parent, 0, &host));
  CRect rect(0, 0, 160, 120);
  tile->Place(&rect, TRUE);
  tiles.push_back(std::move(probe));
  const CPoint at = Screen(tile, 40, 40);
  auto menu = [&](UINT choice) {
    dvr::script::ChooseMenuItem(static_cast<int>(choice));
    dvr::inject::Click(at.x, at.y, dvr::inject::MouseButton::kRight);
    PumpPending();
  };

  // The items' texts come from the default skin.
  std::ifstream skin(LYSKOR_DEFAULT_SKIN, std::ios::binary);
  std::ofstream(Host("c:\\DezAded.ini"), std::ios::binary) << skin.rdbuf();
  ASSERT_EQ(Vizedod_1("c:\\DezAded.ini", nullptr, kViewerSkinSet), 1) << vizedod::LastLoadError();
  menu(0);  // no camera: every item disabled
  vizedod::UnloadSkin();
  EXPECT_EQ(tile->states, std::vector<UINT>({MF_GRAYED, MF_GRAYED, MF_GRAYED}));
  EXPECT_EQ(tile->texts, std::vector<std::string>({"Record", "Snapshot", "Camera Switching"}));

  ShowPicture(tile, 16, 12, 2);
  tile->SetSwitchState(2);
  menu(kCmdTileRecord);
  EXPECT_EQ(tile->states, std::vector<UINT>({0u, 0u, 0u}));
  EXPECT_TRUE(tile->IsRecording());
  menu(kCmdTileRecord);
  EXPECT_EQ(tile->states[0], static_cast<UINT>(MF_CHECKED));
  EXPECT_FALSE(tile->IsRecording());

  menu(kCmdTileSwitching);
  EXPECT_EQ(host.calls.back(), "switching 0 1");
  tile->SetSwitchState(1);
  menu(kCmdTileSwitching);
  EXPECT_EQ(tile->states[2], static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(host.calls.back(), "switching 0 0");
  tile->SetSwitchState(0);
  menu(0);
  EXPECT_EQ(tile->states[2], static_cast<UINT>(MF_GRAYED));

  // The snapshot window holds the tile's picture; closing it deletes it.
  menu(kCmdTileSnapshot);
  HWND snapshot = ::FindWindow(nullptr, "Snapshot");
  ASSERT_TRUE(snapshot);
  CRect client;
  ::GetClientRect(snapshot, &client);
  EXPECT_EQ(client.Width(), 16);
  EXPECT_EQ(client.Height(), 12);
  ::SendMessage(snapshot, WM_CLOSE, 0, 0);
  PumpPending();
  EXPECT_FALSE(::IsWindow(snapshot));
  dvr::clock::Advance(kTileTimerMs);  // the tick forgets the closed window without touching its object
  PumpPending();
}

}  // namespace
