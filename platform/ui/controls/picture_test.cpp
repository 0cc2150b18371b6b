// The flat look of a few controls, compared with the expected picture in
// testdata/. After an intended change of drawing, run the test once with
// DVR_UPDATE_GOLDEN=1 to write the new expected picture, and look at it.
#include "platform/display/golden_picture.h"
#include "platform/ui/controls/controls_test_support.h"

namespace {

// Builds one popup window holding buttons, check and radio boxes, statics, edits, a combo box, a
// list box, an up-down and a progress bar, brings them into fixed states and compares the drawn
// window with controls.png. The parent's window procedure hands everything to DefWindowProc, so
// the controls get no help from it with their colours. The window is shown and its messages are
// pumped before the comparison, as the controls draw only when they are asked to paint.
LRESULT CALLBACK Face(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(ControlsPicture, AFewControlsLookAsExpected) {
  std::string cls = dvr::testing::RegisterTestClass("Face", Face);
  WNDCLASS wc{};
  // The class just registered is read back and registered again under a second name, so that only
  // the background differs. Without a new lpszClassName the second registration would clash with
  // the first.
  GetClassInfo(nullptr, cls.c_str(), &wc);
  std::string faced = cls + "-face";
  // A class brush may be a system colour index plus one; the one keeps index 0 apart from a null
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = faced.c_str();
  RegisterClass(&wc);
  HWND main = CreateWindowEx(0, faced.c_str(), "controls", WS_POPUP | WS_BORDER, 30, 30, 320, 200, HWND(), nullptr,
                             nullptr, nullptr);
  auto add = [&](LPCSTR c, LPCSTR text, DWORD style, int x, int y, int w, int h, int id = 0) {
    return CreateWindowEx(0, c, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, main,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  };
  add(WC_BUTTON, "OK", BS_DEFPUSHBUTTON, 10, 10, 70, 24, 1);
  add(WC_BUTTON, "Cancel", BS_PUSHBUTTON, 90, 10, 70, 24, 2);
  HWND check = add(WC_BUTTON, "Record audio", BS_AUTOCHECKBOX, 10, 44, 120, 18);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  add(WC_BUTTON, "Options", BS_GROUPBOX, 170, 4, 140, 64);
  HWND radio = add(WC_BUTTON, "PAL", BS_AUTORADIOBUTTON | WS_GROUP, 180, 22, 60, 18);
  add(WC_BUTTON, "NTSC", BS_AUTORADIOBUTTON, 240, 22, 60, 18);
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  HWND off = add(WC_BUTTON, "Off", BS_AUTOCHECKBOX, 180, 44, 60, 18);
  EnableWindow(off, FALSE);
  add(WC_STATIC, "Name:", SS_LEFT, 10, 74, 50, 16);
  add(WC_EDIT, "Front door", ES_AUTOHSCROLL, 60, 72, 100, 20);
  HWND password = add(WC_EDIT, "secret", ES_PASSWORD, 170, 72, 80, 20);
  (void)password;
  add(WC_STATIC, "", SS_ETCHEDHORZ, 10, 100, 300, 2);
  HWND combo = add(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 10, 108, 120, 100, 3);
  for (const char* s : {"Camera 1", "Camera 2"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  HWND list = add(WC_LISTBOX, "", 0, 140, 108, 100, 50, 4);
  for (const char* s : {"Monday", "Tuesday", "Wednesday"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  HWND buddy = add(WC_EDIT, "", 0, 250, 108, 60, 20, 5);
  HWND spin = add(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 20, 6);
  SendMessage(spin, UDM_SETRANGE32, 0, 60);
  // The buddy comes before the position, so that the 25 sent next has an edit to be written to.
  SendMessage(spin, UDM_SETBUDDY, static_cast<WPARAM>(static_cast<std::uint32_t>(buddy)), 0);
  SendMessage(spin, UDM_SETPOS32, 0, 25);
  HWND bar = add(PROGRESS_CLASS, "", 0, 10, 170, 300, 16);
  // The inside is 300 - 4 = 296 wide, so 60 of 0..100 fills 296 * 60 / 100 = 177 pixels, drawn as
  // blocks because PBS_SMOOTH is not set.
  SendMessage(bar, PBM_SETPOS, 60, 0);
  ShowWindow(main, SW_SHOWNOACTIVATE);
  dvr::testing::PumpInput();

  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(main, std::string(DVR_CONTROLS_TESTDATA) + "/controls.png"), "");
  DestroyWindow(main);
}

}  // namespace
