// The resource table: strings, menus, bitmaps and templates by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/string_class.h"
#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/images.h"
#include "platform/gdi/objects.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/resources.h"
#include "platform/ui/window/window_state.h"

namespace {

class Resources : public ::testing::Test {
 protected:
  // The table is shared by the whole process, so entries left behind would be found by the next
  // test.
  void TearDown() override { dvr::ClearResources(); }
};

TEST_F(Resources, StringsByNumberForTheApiAndForCString) {
  dvr::ResourceTable table;
  table.strings = {{465, "Camera setup"}, {466, ""}};
  dvr::RegisterResources(table);
  // Too small for "Camera setup" on purpose: 8 bytes hold 7 characters and the terminator.
  char buffer[8];
  EXPECT_EQ(LoadString(nullptr, 465, buffer, sizeof buffer), 7);  // cut to fit
  EXPECT_STREQ(buffer, "Camera ");
  EXPECT_EQ(LoadString(nullptr, 999, buffer, sizeof buffer), 0);
  // The buffer still held "Camera " before this call, so an unknown number must clear it.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadString(nullptr, 465, buffer, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // CString reaches the table through the hook that RegisterResources installed. A failed load
  // must keep the old text.
  CString text("unchanged");
  EXPECT_FALSE(text.LoadString(999));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(text.LoadString(465));
  EXPECT_EQ(text, "Camera setup");
  // String 466 is registered but empty, which counts as found, unlike 999.
  EXPECT_TRUE(text.LoadString(466));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(Resources, MenusAreKeptAsData) {
  dvr::MenuTemplate menu;
  // A popup with one child, to show that nested items survive the copy into the table.
  menu.items.push_back(dvr::MenuItem{0x10 /* MF_POPUP */, 0, "&File", {dvr::MenuItem{0, 101, "E&xit", {}}}});
  dvr::ResourceTable table;
  table.menus = {{128, menu}};
  dvr::RegisterResources(table);
  HMENU handle = LoadMenu(nullptr, MAKEINTRESOURCE(128));
  ASSERT_TRUE(handle);
  // The handle is not a pointer to the data; MenuTemplateOf has to resolve it.
  auto data = dvr::MenuTemplateOf(handle);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->items.size(), 1u);
  EXPECT_EQ(data->items[0].items[0].id, 101u);
  EXPECT_FALSE(LoadMenu(nullptr, MAKEINTRESOURCE(129)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(ResourceNumber("#128"), 128);
  EXPECT_EQ(ResourceNumber("#12x"), -1);
  EXPECT_EQ(ResourceNumber("Name"), -1);
}

// A 2 x 1, 24-bit BMP: one red and one blue pixel.
void WriteBmp(const std::filesystem::path& file) {
  // Two pixels of 3 bytes make 6, padded to a row of 8 because BMP rows end on a 4-byte boundary.
  // With the 54 header bytes that gives the file size of 62.
  const unsigned char bytes[] = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                // file header
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
      8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 255, 255, 0, 0, 0, 0,  // red, blue (BGR), padding
  };
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(Resources, BitmapsByNumberComeFromTheirFiles) {
  std::filesystem::path host;
  // HostPath gives the place on the host where the Windows path lives. The test writes there but
  // registers the Windows form, so loading has to make the same translation.
  ASSERT_TRUE(dvr::HostPath("C:\\Skins\\dot.bmp", &host));
  WriteBmp(host);
  dvr::ResourceTable table;
  // 300 has a file, 301 is registered without one, and 302 below is not registered at all. Both
  // failures give null, but the last error is checked only for the missing number.
  table.bitmaps = {{300, "C:\\Skins\\dot.bmp"}, {301, "C:\\Skins\\missing.bmp"}};
  dvr::RegisterResources(table);
  HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(300));
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 1);
  // The loaded bitmap belongs to the caller, who must delete it.
  DeleteObject(bitmap);
  EXPECT_FALSE(LoadBitmap(nullptr, MAKEINTRESOURCE(301)));
  EXPECT_FALSE(LoadBitmap(nullptr, MAKEINTRESOURCE(302)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(Resources, DialogsByNumber) {
  dvr::DialogTemplate t;
  t.style = WS_POPUP;
  t.title = "From the table";
  t.cx = 100;
  t.cy = 50;
  dvr::ResourceTable table;
  table.dialogs = {{147, t}};
  dvr::RegisterResources(table);
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(147), HWND(), nullptr, 0);
  ASSERT_TRUE(dialog);
  char title[32];
  GetWindowText(dialog, title, sizeof title);
  EXPECT_STREQ(title, "From the table");
  // The template's style has no WS_VISIBLE, so the dialog is built but stays hidden.
  EXPECT_FALSE(IsWindowVisible(dialog));
  DestroyWindow(dialog);
}

}  // namespace
