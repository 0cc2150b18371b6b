// The viewer's skinned button and display over the default skin: clicks
// by the mouse at the display, pictures by their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/main/test_support.h"
#include "viewer/profile/login_ids.h"
#include "viewer/site_setup/site_setup_test_support.h"
#include "viewer/skin/dialog_items.h"
#include "viewer/skin/skin_display.h"
#include "viewer/skin/skin_image_button.h"

namespace {

using namespace lyskor::testing;
constexpr int kHostTemplate = 9133;
constexpr int kButtonId = 1010;

// A dialog holding one template button attached as a skinned button; it
// records the press and release notifications.
class ButtonHost : public CDialog {
 public:
  ButtonHost() : CDialog(kHostTemplate) {
    dvr::DialogTemplate host = lyskor::Window(WS_POPUP | WS_VISIBLE, 240, 160);
    // The 20 by 10 size is provisional: Attach moves the button over its skin element, which for
    // the login image is 130 by 30 pixels.
    host.items.push_back(lyskor::Item("BUTTON", kButtonId, "", BS_PUSHBUTTON, 0, 0, 20, 10));
    dvr::ResourceTable table;
    table.dialogs.emplace_back(kHostTemplate, host);
    dvr::RegisterResources(table);
  }
  ~ButtonHost() override {
    // The window goes while `button` and `notes` still exist; the base destructor would run only
    // after both members are gone.
    if (GetSafeHwnd()) DestroyWindow();
  }
  BOOL Open(int kind, int skinId) {
    // Create has to come first: its initial data exchange runs DDX_Control, which ties `button` to
    // the template's control, and Attach needs that window.
    if (!CDialog::Create(kHostTemplate)) return FALSE;
    button.Attach(this, kind, skinId, nullptr, 0, 1, 0);
    return TRUE;
  }
  // The mouse at a point of the button (client coordinates, maybe off
  // it), each handled before the next.
  void Down(int x, int y) { Handled(&dvr::testing::PressOn, x, y); }
  void Up(int x, int y) { Handled(&dvr::testing::ReleaseOn, x, y); }
  void Move(int x, int y) { Handled(&dvr::testing::MoveOn, x, y); }
  void DoubleClick(int x, int y) { Handled(&dvr::testing::DoubleClickOn, x, y); }

  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kButtonId, button);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A note counts only when the header names the button by window and id and its code equals
      // wParam. Other notifications are swallowed unrecorded, so a badly filled one shows as a
      // missing entry in `notes`.
      if (header->hwndFrom == button.GetSafeHwnd() && header->idFrom == kButtonId && header->code == wParam)
        notes.push_back(static_cast<int>(header->code));
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  CSkinImageButton button;
  std::vector<int> notes;

 private:
  void Handled(void (*mouse)(CWnd*, CPoint), int x, int y) {
    mouse(&button, CPoint(x, y));
    Pump();
  }
};

// The controls take their rectangles and images from the skin, so each test here needs the one
// that the base SetUp loads.
class SkinControlsTest : public SiteSetupTest {};

TEST_F(SkinControlsTest, ReleaseSetsTheStateByKind) {
  struct Case {
    int kind;
    int saved;       // the check before the click
    bool inside;     // released over the button
    int state;       // afterwards
    int alternate;   // afterwards
  };
  // Released inside, a push ends at 0, a latch at 1, a toggle at the opposite of its saved check,
  // and an alternate at 0 with its picture pair flipped. Released outside, the three kinds tried
  // end at 1 and no pair flips.
  const Case cases[] = {
      {CSkinImageButton::kPush, 0, true, 0, 0},      {CSkinImageButton::kLatch, 0, true, 1, 0},
      {CSkinImageButton::kToggle, 0, true, 1, 0},    {CSkinImageButton::kToggle, 1, true, 0, 0},
      {CSkinImageButton::kAlternate, 0, true, 0, 1}, {CSkinImageButton::kToggle, 1, false, 1, 0},
      {CSkinImageButton::kAlternate, 0, false, 1, 0}, {CSkinImageButton::kLatch, 0, false, 1, 0},
  };
  for (const Case& c : cases) {
    // A new host for each case starts with empty notes and an unflipped pair.
    ButtonHost host;
    ASSERT_TRUE(host.Open(c.kind, kSkinLoginLogin));
    host.button.SetCheck(c.saved);
    host.Down(5, 5);
    EXPECT_EQ(host.button.GetCheck(), 1);
    // The login button is 130 pixels wide, so x = 500 is well outside it, while x = 5 is inside.
    if (c.inside)
      host.Up(5, 5);
    else
      host.Up(500, 5);
    EXPECT_EQ(host.button.GetCheck(), c.state) << c.kind << " " << c.saved << " " << c.inside;
    EXPECT_EQ(host.button.Alternate(), c.alternate) << c.kind << " " << c.inside;
    // The press (0) and the release (1) are both notified, even when the release falls outside the
    // button.
    EXPECT_EQ(host.notes, std::vector<int>({0, 1})) << c.kind;
  }
}

// A disabled button shows its image greyed: the skin's images carry the
// captions, so an image drawn as it is would look pressable. Enabled again
// it shows its image as before.
TEST_F(SkinControlsTest, DisabledButtonShowsItsImageGreyed) {
  ButtonHost host;
  ASSERT_TRUE(host.Open(CSkinImageButton::kPush, kSkinLoginLogin));
  const CRect area = host.button.Area();
  ASSERT_FALSE(area.IsRectEmpty());
  // The button's picture, drawn into a memory DC the size of its area.
  auto picture = [&] {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.right;
    // A negative height makes the bitmap top-down, so row y starts at pixel y * width. At 32 bits
    // a pixel the rows need no padding, and since the area starts at 0,0 its right and bottom are
    // the width and height.
    info.bmiHeader.biHeight = -area.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    host.button.Draw(dc);
    std::vector<std::uint32_t> pixels;
    // Only the low 24 bits of each pixel are compared, because the top byte carries no colour in a
    // BI_RGB bitmap.
    const auto* p = static_cast<const std::uint32_t*>(bits);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) pixels.push_back(p[y * area.right + x] & 0xFFFFFF);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
  };
  // Counts the pixels whose strongest and weakest channels differ by more than 24. A pixel of 200,
  // 180, 170 has a spread of 30 and counts; one of 100, 110, 120 has 20 and passes as grey.
  auto colourful = [](const std::vector<std::uint32_t>& pixels) {
    int count = 0;
    for (std::uint32_t p : pixels) {
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      count += std::max({r, g, b}) - std::min({r, g, b}) > 24;
    }
    return count;
  };
  const std::vector<std::uint32_t> enabled = picture();
  // Over a quarter of the pixels must be coloured at first, or the zero expected of the disabled
  // button would prove nothing.
  ASSERT_GT(colourful(enabled), static_cast<int>(enabled.size()) / 4) << "the login button's image has colour";
  host.button.EnableWindow(FALSE);
  const std::vector<std::uint32_t> disabled = picture();
  EXPECT_EQ(colourful(disabled), 0) << "the disabled button shows its colours";
  EXPECT_NE(disabled, enabled);
  host.button.EnableWindow(TRUE);
  // Pixel for pixel the same as the first picture, so greying must leave the image itself
  // unchanged.
  EXPECT_EQ(picture(), enabled);
}

TEST_F(SkinControlsTest, DoubleClickedToggleEndsUncheckedAndHeldPushDrawsUpOutside) {
  {
    ButtonHost host;
    ASSERT_TRUE(host.Open(CSkinImageButton::kToggle, kSkinLoginHide));
    // Press, release, the second press as a double click, release.
    host.DoubleClick(5, 5);
    // The first click takes the toggle from 0 to 1 and the second takes it back to 0.
    EXPECT_EQ(host.button.GetCheck(), 0);
    // The second press arrives as a double click and sends no press note, which leaves one press
    // and two releases.
    EXPECT_EQ(host.notes, std::vector<int>({0, 1, 1}));
  }
  {
    ButtonHost host;
    ASSERT_TRUE(host.Open(CSkinImageButton::kPush, kSkinLoginLogin));
    host.Down(5, 5);
    EXPECT_EQ(host.button.ImageState(), CSkinImageButton::kImagePressed);
    // Dragged off while still held, the button draws itself up before any release.
    host.Move(400, 300);
    EXPECT_EQ(host.button.ImageState(), CSkinImageButton::kImageUp);
    host.Up(400, 300);
    EXPECT_EQ(host.button.ImageState(), CSkinImageButton::kImageUp);
    // The move in between adds no note.
    EXPECT_EQ(host.notes, std::vector<int>({0, 1}));
  }
}

TEST_F(SkinControlsTest, ImageStateFollowsPressedAndAlternate) {
  ButtonHost host;
  ASSERT_TRUE(host.Open(CSkinImageButton::kAlternate, kSkinLoginLogin));
  // Indexed by pressed first, then by alternate.
  const int expected[2][2] = {{CSkinImageButton::kImageUp, CSkinImageButton::kImageUpAlternate},
                              {CSkinImageButton::kImagePressed, CSkinImageButton::kImagePressedAlternate}};
  EXPECT_EQ(expected[1][0], 0);
  // One button serves both rounds. Its pair starts at 0, and the click that ends the first round
  // flips it to 1, which is what keeps it in step with the loop's `alternate`.
  for (int alternate = 0; alternate < 2; ++alternate) {
    for (int pressed = 0; pressed < 2; ++pressed) {
      host.button.SetCheck(pressed);
      EXPECT_EQ(host.button.ImageState(), expected[pressed][alternate]) << pressed << alternate;
    }
    // The last pass left the button checked, so it is cleared to let the click start from an
    // unpressed button.
    host.button.SetCheck(0);
    host.Down(5, 5);
    host.Up(5, 5);  // flips the alternate pair
  }
}

TEST_F(SkinControlsTest, SkinIdsTheSkinLacksOrAlreadyHeld) {
  ButtonHost host;
  ASSERT_TRUE(host.Open(CSkinImageButton::kPush, kSkinLoginLogin));
  const CRect login = host.button.Area();
  // Area is relative to the button itself and so starts at 0,0; the window's place in the host,
  // checked below, is 20,146 with the same 130 by 30 size.
  EXPECT_EQ(login, CRect(0, 0, 130, 30));
  CRect window;
  host.button.GetWindowRect(&window);
  host.ScreenToClient(&window);
  EXPECT_EQ(window, CRect(20, 146, 150, 176));
  // Both 0 and the id already held answer 1 and leave the area and the id as they were.
  EXPECT_EQ(host.button.SetSkinId(0), 1);
  EXPECT_EQ(host.button.SetSkinId(kSkinLoginLogin), 1);
  EXPECT_EQ(host.button.Area(), login);
  EXPECT_EQ(host.button.SkinId(), kSkinLoginLogin);

  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&host));
  ButtonHost undefined;
  ASSERT_TRUE(undefined.CDialog::Create(kHostTemplate));
  undefined.button.Attach(&undefined, CSkinImageButton::kPush, 7777, &tips, kTextOk, 0, 0);
  // An id that the skin lacks answers 0, although Attach was given the same number just before,
  // and no tool was added for it.
  EXPECT_EQ(undefined.button.SetSkinId(7777), 0);
  EXPECT_EQ(tips.GetToolCount(), 0);
  ButtonHost tipped;
  ASSERT_TRUE(tipped.CDialog::Create(kHostTemplate));
  tipped.button.Attach(&tipped, CSkinImageButton::kPush, kSkinLoginLogin, &tips, kTextOk, 0, 0);
  EXPECT_EQ(tips.GetToolCount(), 1);
  // A new id moves the tool; hiding only keeps it.
  tipped.button.Update(1, kSkinLoginExit, 0);
  EXPECT_EQ(tipped.button.SkinId(), kSkinLoginExit);
  EXPECT_EQ(tips.GetToolCount(), 1);
  tipped.button.Update(0, 0, 0);
  EXPECT_FALSE(tipped.button.IsWindowVisible());
  EXPECT_EQ(tips.GetToolCount(), 1);
}

// A 24-bit bottom-up BMP whose pixel (x, y) has colour f(x, y).
std::string Bmp24(int width, int height, COLORREF (*colour)(int, int)) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and a stride of 12, 5 pixels
  // take 15 and a stride of 16.
  const int stride = (width * 3 + 3) / 4 * 4;
  const int image = stride * height;
  // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below stay zero,
  // which for the compression means plain BI_RGB.
  std::string file(54 + image, '\0');
  // Writes `value` at offset `at` with the low byte first, as BMP headers need it.
  auto put = [&](int at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, 54 + image, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, image, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      // The positive height in the header means bottom-up rows: of two rows, y = 0 is stored
      // second. Within a pixel the order is blue, green, red.
      const int at = 54 + (height - 1 - y) * stride + x * 3;
      file[at] = static_cast<char>(GetBValue(c));
      file[at + 1] = static_cast<char>(GetGValue(c));
      file[at + 2] = static_cast<char>(GetRValue(c));
    }
  return file;
}

// Each pixel of the tested sizes gets its own colour, so a flipped, mirrored or skewed picture
// fails. RGB keeps the low byte of a channel: at x = 4 the red of 280 becomes 24, still unlike the
// other columns.
COLORREF Pattern(int x, int y) { return RGB(40 + 60 * x, 30 + 100 * y, 200 - 20 * x * y); }

TEST_F(SkinControlsTest, APictureFromAFileIsDrawnUprightAndStretched) {
  // The widths leave 3 and 1 bytes of row padding, so a wrong stride would shift the lower or
  // upper rows.
  for (const auto& [width, height] : {std::pair{3, 2}, std::pair{5, 3}}) {
    WriteRootFile("c:\\picture.bmp", Bmp24(width, height, Pattern));
    ButtonHost host;
    ASSERT_TRUE(host.CDialog::Create(kHostTemplate));
    CSkinDisplay display;
    ASSERT_TRUE(display.CreateFromFile(&host, kSkinLoginName, "c:\\picture.bmp", nullptr, 0, 0));
    ASSERT_TRUE(display.HasPicture());
    // Paints at once, because the pixels are read straight from the window below.
    display.RedrawWindow();
    CRect area;
    display.GetClientRect(&area);
    ASSERT_EQ(area, CRect(0, 0, 240, 24));
    HDC dc = ::GetDC(display.GetSafeHwnd());
    // In the 240 by 24 area the 3 by 2 picture is sampled at x = 40, 120, 200 and y = 6, 18; the 5
    // by 3 one at x = 24, 72, 120, 168, 216 and y = 4, 12, 20. Cell middles keep clear of rounding
    // at the edges.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The middle of the stretched cell of pixel (x, y).
        const int px = (2 * x + 1) * area.Width() / (2 * width);
        const int py = (2 * y + 1) * area.Height() / (2 * height);
        EXPECT_EQ(GetPixel(dc, px, py), Pattern(x, y)) << width << "x" << height << " at " << x << "," << y;
      }
    ::ReleaseDC(display.GetSafeHwnd(), dc);
  }
}

TEST_F(SkinControlsTest, UnreadableFilesKeepTheSkinImageAndNumbersShowTheirSign) {
  // 70 bytes are the 54 of the headers and one 16-byte row, where the header promises three rows.
  WriteRootFile("c:\\short.bmp", Bmp24(5, 3, Pattern).substr(0, 70));
  WriteRootFile("c:\\text.bmp", "not a picture");
  ButtonHost host;
  ASSERT_TRUE(host.CDialog::Create(kHostTemplate));
  for (const char* path : {"c:\\short.bmp", "c:\\text.bmp", "c:\\missing.bmp"}) {
    CSkinDisplay display;
    // Creation succeeds even so; only HasPicture tells that the file was not used.
    ASSERT_TRUE(display.CreateFromFile(&host, kSkinLoginName, path, nullptr, 0, 0));
    EXPECT_FALSE(display.HasPicture()) << path;
  }
  CSkinDisplay number;
  ASSERT_TRUE(number.Create(&host, kSkinLoginName, nullptr, 0, 0));
  number.SetNumber(-5);
  CString text;
  number.GetWindowText(text);
  EXPECT_EQ(std::string(text), "-5");
}

}  // namespace
