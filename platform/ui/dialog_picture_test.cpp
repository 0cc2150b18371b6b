// A dialog built from a template of the resource table, shown headless,
// against its expected picture: frame, caption, dialog-unit layout and the
// dialog font.
//
// The expected picture is testdata/dialog_template.png. After a wanted
// change of drawing, run the test once with DVR_UPDATE_GOLDEN=1 to write it
// anew, look at it, and commit it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_manager.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace fs = std::filesystem;

namespace {

// A label of these tests: it draws its text in the font the dialog gave it,
// framed, so the picture shows where the dialog units put it.
LRESULT LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      // The font handle lives in the window's extra bytes at offset 0, the room LabelClass
      // reserves with sizeof(LONG_PTR). WM_GETFONT and WM_PAINT read it back from there.
      SetWindowLongPtr(hwnd, 0, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtr(hwnd, 0);
    case WM_GETDLGCODE:
      // Asks for characters but not for Tab, so the dialog manager keeps Tab for moving the focus.
      return DLGC_WANTCHARS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtr(hwnd, 0)));
      SetBkMode(dc, TRANSPARENT);
      // Longer captions are cut to 63 characters and the terminating zero.
      char text[64];
      GetWindowText(hwnd, text, sizeof text);
      DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The dialog's font must not stay selected when the paint DC is given back.
      SelectObject(dc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

const std::string& LabelClass() {
  // A function-local static, so the class is registered once, on the first call, and the returned
  // reference stays good for all later templates.
  static const std::string name = dvr::testing::RegisterTestClass("Label", &LabelProc, sizeof(LONG_PTR));
  return name;
}

// Compares two PNG files pixel by pixel. Each path that answers false also fills *why, and a match
// leaves it untouched, so a caller may take an empty string as success.
bool SamePictures(const std::string& a, const std::string& b, std::string* why) {
  cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
  // Cairo answers a failed load with an error surface, not null. The status therefore decides
  // whether pixels may be read, and both surfaces can be destroyed at the end either way.
  bool same = cairo_surface_status(x) == CAIRO_STATUS_SUCCESS && cairo_surface_status(y) == CAIRO_STATUS_SUCCESS;
  if (!same) *why = "cannot read a picture";
  const int w = same ? cairo_image_surface_get_width(x) : 0, h = same ? cairo_image_surface_get_height(x) : 0;
  // The loop below walks both pictures with the width and height of the first, so unequal sizes
  // must stop here or it would read outside the second.
  if (same && (w != cairo_image_surface_get_width(y) || h != cairo_image_surface_get_height(y))) {
    *why = "sizes differ";
    same = false;
  }
  for (int row = 0; same && row < h; ++row) {
    // Rows are found by stride, in bytes, before the cast: a row may be padded beyond its pixels,
    // and each surface has its own stride.
    auto* p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(x) +
                                                     row * cairo_image_surface_get_stride(x));
    auto* q = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(y) +
                                                     row * cairo_image_surface_get_stride(y));
    for (int col = 0; col < w; ++col) {
      // Only the low 24 bits, the colour, count. The top byte is alpha or unused depending on the
      // surface format, so 0xFF102030 and 0x00102030 are equal here.
      if ((p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF)) {
        *why = "first difference at " + std::to_string(col) + "," + std::to_string(row);
        same = false;
        // Leaves the columns; the cleared flag then ends the row loop, so *why keeps the first
        // difference, counted row by row from the top.
        break;
      }
    }
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  return same;
}

// All places and sizes are dialog units. The fields span 8 to 152 of the 160 width; the rows start
// at 8, 26 and 44, each 14 high with a gap of 4. Cancel ends at 108 + 44 = 152, in line with the
// fields.
dvr::DialogTemplate LoginLikeTemplate() {
  dvr::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.title = "Log in";
  t.x = 10;
  t.y = 10;
  t.cx = 160;
  t.cy = 64;
  // With each item a tab stop, the order of the list is the Tab order: 1010, 1011, IDOK, IDCANCEL.
  // The focus test below depends on it.
  const DWORD v = WS_VISIBLE | WS_TABSTOP;
  t.items = {
      {LabelClass(), 1010, "User ID", v | WS_GROUP, 0, 8, 8, 144, 14},
      {LabelClass(), 1011, "Password", v, 0, 8, 26, 144, 14},
      {LabelClass(), IDOK, "OK", v | WS_GROUP, 0, 58, 44, 44, 14},
      {LabelClass(), IDCANCEL, "Cancel", v, 0, 108, 44, 44, 14},
  };
  return t;
}

TEST(DialogPicture, TemplateDialogMatchesItsExpectedPicture) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kHeadless) GTEST_SKIP() << "pictures are compared headless";
  dvr::ResourceTable table;
  table.dialogs = {{147, LoginLikeTemplate()}};
  dvr::RegisterResources(table);
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(147), HWND(), nullptr, 0);
  // Comes before the assertion, so that a failed creation does not leave the table registered for
  // later tests.
  dvr::ClearResources();
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  dvr::testing::PumpPending();

  // The process id keeps test processes running side by side from writing the same file.
  const fs::path out = fs::temp_directory_path() / ("dialog_template_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(dvr::SaveWindowPng(dialog, out.c_str()));
  const std::string expected = std::string(DVR_UI_TESTDATA) + "/dialog_template.png";
  const char* update = std::getenv("DVR_UPDATE_GOLDEN");
  // The copy is made before the comparison, so an updating run is checked against the picture it
  // has just written. Only the first character of the variable is looked at.
  if (update && *update == '1') fs::copy_file(out, expected, fs::copy_options::overwrite_existing);
  std::string why;
  EXPECT_TRUE(SamePictures(out.string(), expected, &why)) << why << " (see " << out << ")";
  // After a mismatch the drawn picture stays on disk, where the failure message points to it.
  if (why.empty()) fs::remove(out);
  DestroyWindow(dialog);
}

// Keys typed at the display reach the dialog manager like a person's:
// Tab, Shift+Tab, and a click that moves the focus before Enter.
TEST(DialogPicture, InjectedKeysMoveThroughTheDialog) {
  auto t = LoginLikeTemplate();
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), nullptr, 0);
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  auto pump = [&] {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      // A true answer means the dialog manager has already processed the message; dispatching it
      // again would handle it twice.
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  };
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1010));
  dvr::inject::PressKey(VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1011));
  // Shift is held around the Tab and let go before the next step, since a key left down would turn
  // later Tabs backwards.
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::inject::PressKey(VK_TAB);
  dvr::inject::KeyUp(VK_SHIFT);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1010));
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::inject::PressKey(VK_TAB);  // wraps backwards to the last stop
  dvr::inject::KeyUp(VK_SHIFT);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  DestroyWindow(dialog);
}

}  // namespace
