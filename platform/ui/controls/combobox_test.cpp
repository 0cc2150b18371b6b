// Combo boxes driven by a person: dropping the list, choosing with the
// mouse and the keys, the field of a drop-down; the notifications reach
// the parent's message map through the class wrappers.
#include "platform/mfc/mfc.h"
#include "platform/mfc/mfc_test_support.h"
#include "platform/ui/controls/controls_test_support.h"

namespace {

using dvr::testing::ClickAt;
using dvr::testing::Press;

constexpr UINT IDC_CHANNEL = 40;

class CPage : public CWnd {
 public:
  std::vector<std::string> log;
  CComboBox combo;

  BOOL Make(DWORD comboStyle) {
    if (!CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), nullptr)) return FALSE;
    ::SetForegroundWindow(m_hWnd);
    if (!combo.Create(comboStyle | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 130, 110), this, IDC_CHANNEL)) return FALSE;
    for (const char* s : {"Camera 1", "Camera 2", "Camera 3", "Camera 4"}) combo.AddString(s);
    return TRUE;
  }
  ~CPage() override {
    if (m_hWnd) DestroyWindow();
  }

 protected:
  afx_msg void OnSelChange() { log.push_back("selchange " + std::to_string(combo.GetCurSel())); }
  afx_msg void OnDropDown() { log.push_back("dropdown"); }
  afx_msg void OnCloseUp() { log.push_back("closeup"); }
  afx_msg void OnSelEndOk() { log.push_back("selendok " + std::to_string(combo.GetCurSel())); }
  afx_msg void OnEditChange() { log.push_back("editchange"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPage, CWnd)
  ON_CBN_SELCHANGE(IDC_CHANNEL, &CPage::OnSelChange)
  ON_CBN_DROPDOWN(IDC_CHANNEL, &CPage::OnDropDown)
  ON_CBN_CLOSEUP(IDC_CHANNEL, &CPage::OnCloseUp)
  ON_CBN_SELENDOK(IDC_CHANNEL, &CPage::OnSelEndOk)
  ON_CBN_EDITCHANGE(IDC_CHANNEL, &CPage::OnEditChange)
END_MESSAGE_MAP()

class ComboTest : public dvr::mfc::testing::MfcTest {};

// The list window of a dropped combo box.
HWND DroppedList(CComboBox& combo) {
  RECT r{};
  combo.GetDroppedControlRect(&r);
  POINT p{r.left + 5, r.top + 5};
  return WindowFromPoint(p);
}

TEST_F(ComboTest, AClickDropsTheListAndAClickOnAnItemChoosesIt) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST));
  RECT field{};
  page.combo.GetWindowRect(&field);
  EXPECT_LT(field.bottom - field.top, 40);  // closed, only the field is there

  ClickAt(page.combo, 20, 8);
  ASSERT_TRUE(page.combo.GetDroppedState());
  EXPECT_EQ(page.log, std::vector<std::string>({"dropdown"}));
  HWND list = DroppedList(page.combo);
  ASSERT_TRUE(list);
  RECT listRect{};
  GetWindowRect(list, &listRect);
  EXPECT_EQ(listRect.top, field.bottom);  // under the field

  RECT item{};
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  ClickAt(list, item.left + 10, (item.top + item.bottom) / 2);
  EXPECT_FALSE(page.combo.GetDroppedState());
  EXPECT_EQ(page.combo.GetCurSel(), 2);
  EXPECT_EQ(page.log, std::vector<std::string>({"dropdown", "selendok 2", "selchange 2", "closeup"}));
  CString text;
  page.combo.GetWindowText(text);
  EXPECT_EQ(std::string(text), "Camera 3");

  // A click outside the dropped list closes it and keeps the choice.
  page.log.clear();
  ClickAt(page.combo, 20, 8);
  ClickAt(page, 250, 180);
  EXPECT_FALSE(page.combo.GetDroppedState());
  EXPECT_EQ(page.combo.GetCurSel(), 2);
  EXPECT_EQ(page.log, std::vector<std::string>({"dropdown", "closeup"}));
}

TEST_F(ComboTest, KeysDropChooseAndCancel) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST));
  page.combo.SetCurSel(0);
  page.combo.SetFocus();
  Press(VK_DOWN);  // closed: the selection moves at once
  EXPECT_EQ(page.combo.GetCurSel(), 1);
  EXPECT_EQ(page.log, std::vector<std::string>({"selendok 1", "selchange 1"}));

  page.log.clear();
  Press(VK_F4);
  ASSERT_TRUE(page.combo.GetDroppedState());
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(page.combo.GetDroppedState());
  EXPECT_EQ(page.combo.GetCurSel(), 3);
  EXPECT_EQ(page.log, std::vector<std::string>({"dropdown", "selendok 3", "selchange 3", "closeup"}));

  page.log.clear();
  dvr::inject::KeyDown(VK_MENU);
  Press(VK_DOWN);
  dvr::inject::KeyUp(VK_MENU);
  dvr::testing::PumpInput();
  ASSERT_TRUE(page.combo.GetDroppedState());
  Press(VK_HOME);
  Press(VK_ESCAPE);
  EXPECT_EQ(page.combo.GetCurSel(), 3);  // cancelled
  EXPECT_EQ(page.log, std::vector<std::string>({"dropdown", "closeup"}));
  dvr::testing::Type("c");  // the next item starting with 'c' wraps to the first
  EXPECT_EQ(page.combo.GetCurSel(), 0);
}

TEST_F(ComboTest, TheDroppedListsScrollBarScrollsWithoutClosingIt) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST));
  for (int i = 5; i <= 30; ++i) page.combo.AddString(("Camera " + std::to_string(i)).c_str());
  page.combo.SetFocus();
  Press(VK_F4);
  ASSERT_TRUE(page.combo.GetDroppedState());
  HWND list = DroppedList(page.combo);
  ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "30 items do not fit";
  RECT r{};
  GetWindowRect(list, &r);
  dvr::inject::Click(r.right - 6, r.bottom - 6);  // the lower arrow
  dvr::testing::PumpInput();
  EXPECT_TRUE(page.combo.GetDroppedState());
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  dvr::inject::Click(r.left - 20, r.bottom + 20);  // outside: the list closes
  dvr::testing::PumpInput();
  EXPECT_FALSE(page.combo.GetDroppedState());
}

// WS_VSCROLL asks for a scroll bar on the dropped list: the field itself
// keeps its whole width, looks like a combo box made without the style and
// takes a click at its right edge, also when the style is set again later
// (the setup pages do that to combos that scroll).
TEST_F(ComboTest, TheScrollStyleIsTheListsAndTheFieldShowsNoBar) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST));
  CComboBox plain;
  ASSERT_TRUE(plain.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(150, 10, 270, 110), &page, IDC_CHANNEL + 1));
  for (const char* s : {"Camera 1", "Camera 2", "Camera 3", "Camera 4"}) plain.AddString(s);
  page.combo.SetCurSel(1);
  plain.SetCurSel(1);
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "style set again" : "as created");
    if (again) page.combo.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    CRect window, client, plainWindow;
    page.combo.GetWindowRect(&window);
    page.combo.GetClientRect(&client);
    plain.GetWindowRect(&plainWindow);
    EXPECT_EQ(client.Size(), window.Size());
    EXPECT_EQ(window.Size(), plainWindow.Size());
    EXPECT_EQ(page.combo.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.right - 2, window.top + 5)), HTCLIENT);
    dvr::testing::Canvas withStyle(window.Width(), window.Height()), without(window.Width(), window.Height());
    ::PrintWindow(page.combo.m_hWnd, withStyle.dc, 0);
    ::PrintWindow(plain.m_hWnd, without.dc, 0);
    EXPECT_EQ(dvr::testing::PixelsOf(withStyle), dvr::testing::PixelsOf(without));
  }
  CRect field;
  page.combo.GetClientRect(&field);
  ClickAt(page.combo, field.right - 3, 8);
  EXPECT_TRUE(page.combo.GetDroppedState());
}

// The dropped list's place is known before it drops, as a layout check
// needs it: under the field, as tall as the four items need within the
// room the combo box was made with.
TEST_F(ComboTest, TheDroppedRectangleIsKnownBeforeTheListDrops) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST));
  CRect before, field;
  page.combo.GetDroppedControlRect(&before);
  page.combo.GetWindowRect(&field);
  EXPECT_EQ(before.top, field.bottom);
  EXPECT_EQ(before.left, field.left);
  EXPECT_EQ(before.Height(), 4 * page.combo.GetItemHeight(0) + 2);
  ClickAt(page.combo, 20, 8);
  ASSERT_TRUE(page.combo.GetDroppedState());
  CRect list;
  ::GetWindowRect(DroppedList(page.combo), &list);
  EXPECT_EQ(list, before);
}

TEST_F(ComboTest, ADropDownHasAnEditFieldWithId1001) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWN | CBS_AUTOHSCROLL));
  CWnd* edit = page.combo.GetDlgItem(1001);
  ASSERT_NE(edit, nullptr);
  page.combo.SetCurSel(1);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(std::string(text), "Camera 2");
  EXPECT_TRUE(page.log.empty());  // the combo box writing its field is not an edit
  page.combo.SetFocus();
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  dvr::testing::Type("x");
  page.combo.GetWindowText(text);
  EXPECT_EQ(std::string(text), "x");  // the field's text was selected, typing replaced it
  EXPECT_EQ(page.log, std::vector<std::string>({"editchange"}));
  EXPECT_EQ(page.combo.GetCurSel(), 1);
  Press(VK_F4);  // keys for the list go from the field to the combo box
  EXPECT_TRUE(page.combo.GetDroppedState());
  Press(VK_ESCAPE);
  EXPECT_FALSE(page.combo.GetDroppedState());
  EXPECT_EQ(page.combo.SetEditSel(0, 1), TRUE);
  EXPECT_EQ(page.combo.GetEditSel(), static_cast<DWORD>(MAKELONG(0, 1)));
}

TEST_F(ComboTest, StoreMessagesGoToTheList) {
  CPage page;
  ASSERT_TRUE(page.Make(CBS_DROPDOWNLIST | CBS_SORT));
  EXPECT_EQ(page.combo.AddString("Alpha"), 0);
  EXPECT_EQ(page.combo.GetCount(), 5);
  EXPECT_EQ(page.combo.FindStringExact(-1, "camera 3"), 3);
  EXPECT_EQ(page.combo.SelectString(-1, "Camera 4"), 4);
  page.combo.SetItemData(4, 77);
  EXPECT_EQ(page.combo.GetItemData(4), 77u);
  EXPECT_EQ(page.combo.GetLBTextLen(0), 5);
  EXPECT_EQ(page.combo.DeleteString(4), 4);
  EXPECT_EQ(page.combo.GetCurSel(), -1);
  EXPECT_EQ(page.combo.SetCurSel(9), CB_ERR);
  EXPECT_EQ(page.combo.SetItemHeight(-1, 20), CB_OKAY);
  EXPECT_EQ(page.combo.GetItemHeight(-1), 20);
  RECT field{};
  page.combo.GetWindowRect(&field);
  EXPECT_EQ(field.bottom - field.top, 26);
  EXPECT_EQ(page.combo.SetDroppedWidth(250), 250);
  page.combo.ShowDropDown(TRUE);
  RECT list{};
  page.combo.GetDroppedControlRect(&list);
  EXPECT_EQ(list.right - list.left, 250);
  page.combo.ShowDropDown(FALSE);
  page.combo.ResetContent();
  EXPECT_EQ(page.combo.GetCount(), 0);
}

}  // namespace
