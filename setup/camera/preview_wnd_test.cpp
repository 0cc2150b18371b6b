// The preview window in a headless top-level window: pictures by pixels,
// the display library's colour key, editing with injected mouse input.
#include "setup/camera/preview_wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/kernel/module.h"
#include "platform/testing/guard_page.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/ui_test_support.h"
#include "setup/camera/motion_detector.h"

namespace corvane::camera::testing {
namespace {

constexpr int kClientWidth = 352;
constexpr int kClientHeight = 240;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Several rounds, because handling one message can queue further work, such as a repaint, that a
// single round might leave behind.
void Pump() {
  for (int i = 0; i < 5; ++i) dvr::testing::PumpPending();
}

// Reads what is already on the window and causes no paint itself, so drawing that goes through the
// message queue must be pumped first. The DC goes back before the return, after the colour has
// been copied.
COLORREF PixelAt(HWND hwnd, int x, int y) {
  HDC dc = ::GetDC(hwnd);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(hwnd, dc);
  return c;
}

class Parent : public CWnd {
 public:
  Parent() {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "page", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, HWND(),
             nullptr);
    ::SetForegroundWindow(m_hWnd);
  }
  // The handle is null when creation failed or the window is already gone, so DestroyWindow runs
  // only for a live window.
  ~Parent() override {
    if (m_hWnd) DestroyWindow();
  }
};

// Gives every test a visible preview of image format 0 with a 352 x 240 client. Tests that need
// another format or bitmap replace wnd_ and go on using the same parent.
class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    // The border takes one pixel on each side: a client of 352 x 240.
    ASSERT_TRUE(Make(0));
  }
  // Assigning the new object destroys the previous preview, so the old window is gone before
  // Create makes another with the same id. The rectangle is 354 x 242 to leave 352 x 240 inside
  // the border. The result of Create is returned for the caller to assert.
  BOOL Make(int format, int channels = 16, int standard = 0) {
    wnd_ = std::make_unique<CPreviewWnd>();
    const BOOL created = wnd_->Create(RECT{20, 20, 20 + kClientWidth + 2, 20 + kClientHeight + 2}, &parent_, 1242,
                                      channels, format, standard, 7, nullptr, RGB(0, 0, 255));
    wnd_->ShowWindow(SW_SHOW);
    Pump();
    return created;
  }
  HWND Hwnd() const { return wnd_->m_hWnd; }
  // Injected mouse input takes screen coordinates, while the tests reason in client coordinates.
  POINT Screen(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(Hwnd(), &p);
    return p;
  }
  // A picture of two rows of colours, 4 pixels wide, packed BGR.
  static std::vector<BYTE> TwoRows(COLORREF first, COLORREF second) {
    // A row is 4 * 3 = 12 bytes and the picture 24, with the first colour first in memory. Which
    // row ends up on top depends on the sign of the height given to ShowFrame.
    std::vector<BYTE> p;
    for (COLORREF c : {first, second}) {
      for (int x = 0; x < 4; ++x) p.insert(p.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
    return p;
  }

  // Declared before wnd_ so that it is destroyed after it: the child preview must go before its
  // parent window.
  Parent parent_;
  std::unique_ptr<CPreviewWnd> wnd_;
};

TEST_F(Preview, TheSignOfTheHeightDecidesWhichRowIsOnTop) {
  const auto picture = TwoRows(kRed, kBlue);
  struct Case {
    int height;
    COLORREF top, bottom;
  };
  for (const Case& c : {Case{-2, kRed, kBlue}, Case{2, kBlue, kRed}}) {
    SCOPED_TRACE(c.height);
    wnd_->ShowFrame(4, c.height, picture.data(), static_cast<DWORD>(picture.size()), 0);
    Pump();
    EXPECT_EQ(wnd_->GetPaintState(), 1);
    EXPECT_EQ(PixelAt(Hwnd(), 100, 30), c.top);
    EXPECT_EQ(PixelAt(Hwnd(), 100, 200), c.bottom);
  }
  // A width whose rows are not a multiple of four bytes keeps its rows.
  std::vector<BYTE> odd;
  // Rows are 3 * 3 = 9 bytes, 18 in total. A reader that assumed rows padded to 12 bytes would
  // look for the second row at byte 12 instead of 9. The samples at x = 300 fall in the last
  // source pixel, since 300 * 3 / 352 is between 2 and 3.
  for (COLORREF c : {kRed, kBlue}) {
    for (int x = 0; x < 3; ++x) odd.insert(odd.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
  }
  wnd_->ShowFrame(3, -2, odd.data(), static_cast<DWORD>(odd.size()), 0);
  Pump();
  EXPECT_EQ(PixelAt(Hwnd(), 300, 30), kRed);
  EXPECT_EQ(PixelAt(Hwnd(), 300, 200), kBlue);
}

TEST_F(Preview, ShortPicturesAndEmptySizesAreNoPicture) {
  wnd_->ShowColour(RGB(0, 255, 0));
  Pump();
  // 23 bytes where 4 x 2 pixels at 3 bytes need 24. This call and the two with a zero dimension
  // must leave both the green fill and paint state 2 as they were.
  dvr::testing::GuardedBuffer shortPicture(4 * 2 * 3 - 1);  // one byte short
  wnd_->ShowFrame(4, 2, shortPicture.data(), static_cast<DWORD>(shortPicture.size()), 0);
  wnd_->ShowFrame(0, 2, shortPicture.data(), static_cast<DWORD>(shortPicture.size()), 0);
  wnd_->ShowFrame(4, 0, shortPicture.data(), static_cast<DWORD>(shortPicture.size()), 0);
  Pump();
  EXPECT_EQ(wnd_->GetPaintState(), 2);
  EXPECT_EQ(PixelAt(Hwnd(), 100, 100), RGB(0, 255, 0));
  // The exact size is a picture; the guard page shows nothing beyond it is read.
  dvr::testing::GuardedBuffer exact(4 * 2 * 3);
  // Black differs from the green still showing, so the pixel check proves that the picture was
  // really drawn.
  std::memset(exact.data(), 0, exact.size());
  wnd_->ShowFrame(4, 2, exact.data(), static_cast<DWORD>(exact.size()), 0);
  Pump();
  EXPECT_EQ(PixelAt(Hwnd(), 100, 100), RGB(0, 0, 0));
}

TEST_F(Preview, APictureFromAnotherThreadIsDrawnByTheWindowsThread) {
  wnd_->ShowColour(RGB(0, 255, 0));
  Pump();
  const auto picture = TwoRows(kRed, kRed);
  std::thread capture([&] { wnd_->ShowFrame(4, 2, picture.data(), static_cast<DWORD>(picture.size()), 0); });
  // The window's thread is blocked here until the capture thread ends, so ShowFrame must return
  // without waiting for the window's thread; otherwise the two would deadlock. The drawing happens
  // in the Pump that follows.
  capture.join();
  Pump();
  EXPECT_EQ(PixelAt(Hwnd(), 100, 100), kRed);
}

TEST_F(Preview, AResizeNeverBringsBackAnOlderPictureFromAnotherThread) {
  const auto red = TwoRows(kRed, kRed);
  std::thread capture([&] { wnd_->ShowFrame(4, 2, red.data(), static_cast<DWORD>(red.size()), 0); });
  capture.join();
  Pump();
  ASSERT_EQ(PixelAt(Hwnd(), 100, 100), kRed);
  const auto blue = TwoRows(kBlue, kBlue);
  // Called on the window's own thread, the picture is on screen when ShowFrame returns, so the
  // next check needs no pump. The red picture may still be in the buffer filled from the other
  // thread, which is what the resize below could wrongly bring back.
  wnd_->ShowFrame(4, 2, blue.data(), static_cast<DWORD>(blue.size()), 0);
  ASSERT_EQ(PixelAt(Hwnd(), 100, 100), kBlue);
  // New surfaces for the new size: the copy kept from the other thread is
  // no longer the picture shown.
  ::SetWindowPos(Hwnd(), HWND(), 0, 0, kClientWidth - 40, kClientHeight - 40, SWP_NOMOVE | SWP_NOZORDER);
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
  Pump();
  // Only the return of red is ruled out; what is shown until the next picture arrives is left
  // open. The client is now 310 x 198, so (100, 100) is still inside it.
  EXPECT_NE(PixelAt(Hwnd(), 100, 100), kRed);
}

TEST_F(Preview, ChangedCellsOnlyWithTheMotionTestAndSmallOnesAsAPixel) {
  std::vector<BYTE> black(4 * 2 * 3, 0);
  // Keeps the corner text from covering the pixels sampled below.
  wnd_->SetCornerText(FALSE, 0, 0);
  wnd_->SetChangedCells({RECT{10, 10, 20, 20}, RECT{30, 5, 31, 30}, RECT{-1, 0, 5, 5}});
  struct Case {
    DWORD flags;
    bool drawn;
  };
  for (const Case& c : {Case{kPreviewChangedCells, false}, Case{kPreviewMotionTest, false},
                        Case{kPreviewMotionTest | kPreviewChangedCells, true}}) {
    SCOPED_TRACE(c.flags);
    // The mask 0xFF covers all the display flags, so each case starts with none set and nothing
    // carries over from the case before.
    wnd_->SetDisplayFlag(0xFF, FALSE);
    wnd_->SetDisplayFlag(c.flags, TRUE);
    wnd_->SetChangedCells({RECT{10, 10, 20, 20}, RECT{30, 5, 31, 30}, RECT{-1, 0, 5, 5}});
    wnd_->ShowFrame(4, 2, black.data(), static_cast<DWORD>(black.size()), 0);
    Pump();
    const COLORREF mark = c.drawn ? kBlue : RGB(0, 0, 0);
    EXPECT_EQ(PixelAt(Hwnd(), 10, 10), mark);
    // Right and bottom are exclusive, so the last row of the cell 10..20 is 19 and this pixel is
    // on its lower frame.
    EXPECT_EQ(PixelAt(Hwnd(), 15, 19), mark);
    EXPECT_EQ(PixelAt(Hwnd(), 15, 15), RGB(0, 0, 0));  // framed, not filled
    EXPECT_EQ(PixelAt(Hwnd(), 30, 5), mark);             // under 2 pixels wide: one pixel
    EXPECT_EQ(PixelAt(Hwnd(), 30, 6), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(Hwnd(), 0, 0), RGB(0, 0, 0));       // a cell left of 0 is not drawn
  }
}

// A 2 x 2 24-bit BMP file of one colour at a Windows path.
void WriteBmp(const char* windowsPath, COLORREF colour) {
  std::filesystem::path host;
  // A failed assertion in a helper returns from the helper only; the calling test carries on.
  ASSERT_TRUE(dvr::HostPath(windowsPath, &host));
  std::filesystem::create_directories(host.parent_path());
  // 54 bytes of headers, then two rows of 2 * 3 = 6 bytes, each padded to 8 because BMP rows are
  // multiples of four: 70 bytes in all.
  std::vector<BYTE> file(54 + 2 * 8, 0);
  // Writes the low byte first, as BMP fields are little-endian, whatever the byte order of the
  // host.
  auto put = [&](size_t at, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<DWORD>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 2; ++x) {
      BYTE* p = &file[54 + row * 8 + x * 3];
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  }
  std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

TEST_F(Preview, TheBackgroundBitmapAndMessages) {
  WriteBmp("C:\\Program Files\\DVR\\logo_test.bmp", RGB(0, 128, 255));
  for (const char* path : {"C:\\Program Files\\DVR\\logo_test.bmp", "C:\\Program Files\\DVR\\missing.bmp"}) {
    SCOPED_TRACE(path);
    wnd_ = std::make_unique<CPreviewWnd>();
    ASSERT_TRUE(wnd_->Create(RECT{20, 20, 120, 120}, &parent_, 1242, 16, 0, 0, 0, path, kBlue));
    wnd_->ShowWindow(SW_SHOW);
    // The green fill comes first so that a missing bitmap can be told from a drawn one: the paint
    // state becomes 0 in both cases, but only a loaded bitmap replaces the green.
    wnd_->ShowColour(RGB(0, 255, 0));
    wnd_->ShowBackground();
    Pump();
    EXPECT_EQ(wnd_->GetPaintState(), 0);
    // Without a bitmap nothing is drawn: the colour stays.
    const bool loaded = std::string(path).find("missing") == std::string::npos;
    EXPECT_EQ(PixelAt(Hwnd(), 50, 50), loaded ? RGB(0, 128, 255) : RGB(0, 255, 0));
  }
  // Works on the window left by the last pass of the loop, the one whose bitmap is missing. The
  // black fill removes the green, so any red found comes from the text.
  wnd_->ShowColour(RGB(0, 0, 0));
  wnd_->DrawMessage("NO VIDEO", "Arial", 20);
  int red = 0;
  // The window is 100 x 100 with its border, so the client is 98 pixels wide. Counting mostly red
  // pixels over a band, not testing one point, keeps the check independent of glyph shapes and
  // smoothed edges.
  for (int x = 0; x < 98; ++x) {
    for (int y = 30; y < 70; ++y) {
      const COLORREF c = PixelAt(Hwnd(), x, y);
      red += GetRValue(c) > 150 && GetGValue(c) < 60 && GetBValue(c) < 60;
    }
  }
  EXPECT_GT(red, 10);  // red text across the middle
}

// Editing over a detector whose fine grid (4-pixel cells) covers the
// client area.
class PreviewEditing : public Preview {
 protected:
  void SetUp() override {
    Preview::SetUp();
    cam_.MD_Base[0] = kClientWidth;
    cam_.MD_Base[1] = kClientHeight;
    const RECT client{0, 0, kClientWidth, kClientHeight};
    detector_ = std::make_unique<CMotionDetector>(TRUE, &cam_, &client);
    detector_->Configure(0, 0, kClientWidth, kClientHeight, nullptr);
    wnd_->SetDetector(detector_.get());
    // Loads an empty set of regions. Without it the queries would answer -1, for regions never
    // set, where the tests count from 0.
    wnd_->SetMotionRegions(FALSE, 0, nullptr, TRUE);
    wnd_->SetDisplayFlag(kPreviewEditing | kPreviewMotionRegions, TRUE);
    // Mode 1 makes a drag draw motion rectangles; the mask test switches to mode 2.
    wnd_->SetEditMode(1);
  }
  // Takes screen points. Pumping after every step lets the window handle the press before the move
  // and the move before the release, as with a real mouse.
  void DragTo(POINT from, POINT to) {
    dvr::inject::ButtonDown(from.x, from.y);
    Pump();
    dvr::inject::MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
    Pump();
    dvr::inject::ButtonUp(to.x, to.y);
    Pump();
  }
  CAMERAREC cam_{};
  std::unique_ptr<CMotionDetector> detector_;
};

TEST_F(PreviewEditing, ADragAddsOneSnappedRectangleAndAReleaseOutsideNone) {
  DragTo(Screen(10, 10), Screen(50, 40));
  ASSERT_EQ(wnd_->GetMotionRectCount(), 1);
  RECT r[4];
  ASSERT_EQ(wnd_->GetMotionRects(4, r, 0), 1);
  // With 4-pixel cells, the start 10 lies in cell 8..11 and snaps down to 8. The end 50 lies in
  // cell 48..51 and gives 52, and 40 lies in cell 40..43 and gives 44.
  EXPECT_EQ(r[0].left, 8);
  EXPECT_EQ(r[0].top, 8);
  EXPECT_EQ(r[0].right, 52);
  EXPECT_EQ(r[0].bottom, 44);
  EXPECT_EQ(PixelAt(Hwnd(), 8, 8), RGB(0, 0, 0));  // the region's black frame

  DragTo(Screen(100, 100), Screen(kClientWidth + 40, 120));  // released outside
  EXPECT_EQ(wnd_->GetMotionRectCount(), 1);
  EXPECT_EQ(wnd_->GetMotionRects(0, r, 0), -1);  // more than the room given: nothing copied

  // Editing off: a drag does nothing.
  wnd_->SetDisplayFlag(kPreviewEditing, FALSE);
  DragTo(Screen(200, 100), Screen(250, 150));
  EXPECT_EQ(wnd_->GetMotionRectCount(), 1);
}

TEST_F(PreviewEditing, TheFortyFirstRectangleIsRefused) {
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1);
  std::vector<RECT> rows;
  // One-pixel bands with one-pixel gaps cannot merge, so the region keeps exactly 40 rectangles.
  // They are set raw because snapping to 4-pixel cells would join them.
  for (int i = 0; i < 40; ++i) rows.push_back({0, 2 * i, 8, 2 * i + 1});  // 40 bands, one rectangle each
  wnd_->SetMotionRegions(FALSE, 40, rows.data(), TRUE);
  ASSERT_EQ(wnd_->GetMotionRectCount(), 40);
  // The answer is queued before the drag, since the message box opens while the drag's input is
  // being handled and would otherwise have nobody to close it.
  dvr::script::AnswerMessageBox(IDOK);
  DragTo(Screen(200, 150), Screen(250, 200));
  EXPECT_EQ(wnd_->GetMotionRectCount(), 40);
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Vizedod_54(kTooManyAreasText, 1));
  // Two empty strings would also compare equal above, so the text must be shown to exist.
  EXPECT_FALSE(asked[0].text.empty());
}

TEST_F(PreviewEditing, RegionQueriesByCameraType) {
  const RECT two[2] = {{0, 0, 16, 16}, {100, 100, 120, 120}};
  wnd_->SetMotionRegions(FALSE, 2, two, TRUE);
  RECT r[4];
  struct Case {
    int type, index, count;
  };
  // With type 0 the index is ignored: 3 still gives the two rectangles. With type -1 it selects a
  // region: 0 holds the two, 2 is empty and 4 is past the last of the four, hence -1.
  for (const Case& c : {Case{0, 3, 2}, Case{-1, 0, 2}, Case{-1, 2, 0}, Case{-1, 4, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.index);
    wnd_->SetCameraType(c.type);
    EXPECT_EQ(wnd_->GetMotionRects(4, r, c.index), c.count);
    EXPECT_EQ(wnd_->GetMotionRectCount(), 2);  // the sum of four regions with type -1
  }
  // Snapped when not raw: (left, top + 1) to its cell's top-left, (right - 1,
  // bottom - 1) to its cell's bottom-right.
  const RECT loose{5, 5, 30, 30};
  wnd_->SetCameraType(0);
  wnd_->SetMotionRegions(FALSE, 1, &loose, FALSE);
  ASSERT_EQ(wnd_->GetMotionRects(4, r, 0), 1);
  // Left and top come from the point (5, 6), in the cell starting at (4, 4). Right and bottom come
  // from (29, 29), in cell 28..31, whose exclusive edge is 32.
  EXPECT_EQ(r[0].left, 4);
  EXPECT_EQ(r[0].top, 4);
  EXPECT_EQ(r[0].right, 32);
  EXPECT_EQ(r[0].bottom, 32);
  // The whole picture is the client rectangle.
  wnd_->SetMotionRegions(TRUE, 0, nullptr, FALSE);
  ASSERT_EQ(wnd_->GetMotionRects(4, r, 0), 1);
  EXPECT_EQ(r[0].right, kClientWidth);
  // Before any regions were set the queries answer -1.
  CPreviewWnd fresh;
  // -1 keeps "no regions set yet" apart from 0, "set, but empty". The window needs no Create for
  // this answer.
  EXPECT_EQ(fresh.GetMotionRectCount(), -1);
  EXPECT_EQ(fresh.GetMotionRects(4, r, 0), -1);
}

TEST_F(PreviewEditing, MaskRectanglesAreDrawnAndCounted) {
  wnd_->SetEditMode(2);
  DragTo(Screen(10, 10), Screen(50, 40));
  RECT region[8];
  RECT drawn[6];
  int drawnCount = 0;
  ASSERT_EQ(wnd_->GetMaskRects(8, region, &drawnCount, drawn), 1);
  EXPECT_EQ(drawnCount, 1);
  EXPECT_EQ(drawn[0].right, 52);
  // Each drag snaps to 12 lines, the first to 60..72, and the next starts 20 lines lower, so the
  // rectangles stay apart and count singly. With the first drag that makes five: a drag is still
  // accepted when four exist, and refused only at five.
  for (int i = 0; i < 4; ++i) DragTo(Screen(10, 60 + 20 * i), Screen(30, 70 + 20 * i));
  EXPECT_EQ(wnd_->GetMaskRectCount(), 5);
  dvr::script::AnswerMessageBox(IDOK);  // a sixth is refused
  DragTo(Screen(200, 10), Screen(220, 20));
  EXPECT_EQ(wnd_->GetMaskRectCount(), 5);
  EXPECT_EQ(dvr::script::Asked().size(), 1u);
}

// The display library for image formats 1 and 2.
int (*OpenRecord())(std::uint32_t*) {
  // GetModuleHandle finds only a library that is already loaded, so a preview of format 1 or 2
  // must have been made first. The callers check the result for null.
  return reinterpret_cast<int (*)(std::uint32_t*)>(GetProcAddress(GetModuleHandle("Dunmorel.dll"), "DunmorelFake_OpenRecord"));
}

TEST_F(Preview, TheDisplayLibraryIsOpenedForTheChannelsAndStandard) {
  struct Case {
    int channels, standard;
    std::uint32_t height, split, last;
  };
  for (const Case& c : {Case{32, 0, 480, 33, 6}, Case{16, 1, 576, 16, 0}}) {
    SCOPED_TRACE(c.channels);
    ASSERT_TRUE(Make(1, c.channels, c.standard));
    auto read = OpenRecord();
    ASSERT_NE(read, nullptr);
    std::uint32_t words[16];
    ASSERT_EQ(read(words), 1);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 3u);
    // The library is bound to the preview window itself, not to its parent.
    EXPECT_EQ(words[2], Hwnd().value);
    EXPECT_EQ(words[4], 1u);
    EXPECT_EQ(words[5], 0x100010u);
    EXPECT_EQ(words[6], 704u);
    EXPECT_EQ(words[7], c.height);
    EXPECT_EQ(words[9], c.split);
    EXPECT_EQ(words[10], 0xFF0000u);
    // The overlay update value that Make passes to Create.
    EXPECT_EQ(words[11], 7u);
    EXPECT_EQ(words[12], c.last);
  }
}

TEST_F(Preview, TheColourKeyIsReplacedByThePicture) {
  ASSERT_TRUE(Make(1));
  // Two bytes a pixel, the brightness second: U Y V Y of a bright grey.
  std::vector<BYTE> picture;
  // Each group of four bytes covers two pixels, so 8 * 4 / 2 = 16 groups give 64 bytes, the two
  // bytes a pixel that format 1 requires.
  for (int i = 0; i < 8 * 4 / 2; ++i) picture.insert(picture.end(), {128, 200, 128, 200});
  auto draws = reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandle("Dunmorel.dll"), "DunmorelFake_DrawCount"));
  ASSERT_NE(draws, nullptr);
  // Compared against a starting count because the counter may already include draws made before
  // this picture.
  const int before = draws();
  wnd_->ShowFrame(8, 4, picture.data(), static_cast<DWORD>(picture.size()), 1);
  // The library draws once the window's thread is idle again (a timer).
  for (int i = 0; i < 100 && draws() == before; ++i) dvr::PumpFor(10);
  ASSERT_GT(draws(), before);
  const COLORREF shown = PixelAt(Hwnd(), 100, 100);
  EXPECT_NE(shown, CDunmorelDll::kColourKey);
  // Video brightness starts at 16: (298 * 184 + 128) >> 8 = 214, with one step allowed for
  // rounding. Both colour bytes are the neutral 128, so red and green must be equal.
  EXPECT_NEAR(GetGValue(shown), (298 * (200 - 16) + 128) >> 8, 1);
  EXPECT_EQ(GetRValue(shown), GetGValue(shown));
}

}  // namespace
}  // namespace corvane::camera::testing
