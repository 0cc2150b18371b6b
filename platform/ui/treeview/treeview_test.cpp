// The tree view: building and walking, selection and expansion by keys and
// mouse (injected at the display), the parent's veto, scrolling, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/gdi/test_canvas.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/mfc_test_support.h"
#include "platform/mfc/tree_ctrl.h"
#include "platform/ui/controls/controls_test_support.h"
#include "platform/ui/treeview/treeview.h"

namespace {

namespace inject = dvr::inject;
using dvr::testing::PumpInput;

// A tree class that records what its parent reflects back to it, and can
// refuse selection changes or move the selection itself, as a settings
// page does when it will not leave an entry.
class CRecordingTree : public CTreeCtrl {
 public:
  struct Notice {
    UINT code;
    UINT action;
    HTREEITEM oldItem, newItem;
  };
  std::vector<Notice> notices;
  bool vetoSelection = false;
  HTREEITEM redirectTo = nullptr;  // selected again from TVN_SELCHANGED
  UINT destroyOn = 0;              // the notice on which the page closes

  int Count(UINT code) const {
    int n = 0;
    for (const Notice& notice : notices) n += notice.code == code;
    return n;
  }

 protected:
  afx_msg void OnTreeNotice(NMHDR* header, LRESULT* result) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    notices.push_back(Notice{header->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem});
    *result = header->code == TVN_SELCHANGING && vetoSelection;
    if (header->code == TVN_SELCHANGED && redirectTo && nm->itemNew.hItem != redirectTo) {
      HTREEITEM to = redirectTo;
      redirectTo = nullptr;
      SelectItem(to);
    }
    if (header->code == destroyOn) {
      destroyOn = 0;
      DestroyWindow();
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_SELCHANGING, &CRecordingTree::OnTreeNotice)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, &CRecordingTree::OnTreeNotice)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &CRecordingTree::OnTreeNotice)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &CRecordingTree::OnTreeNotice)
  ON_NOTIFY_REFLECT(TVN_DELETEITEM, &CRecordingTree::OnTreeNotice)
END_MESSAGE_MAP()

constexpr DWORD kLook = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// A parent window and a tree in it:
//   Cameras > (Lobby, Yard), Ports > (COM1 > (Sensor), COM2), Text
class TreeTest : public dvr::mfc::testing::MfcTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, HWND(), nullptr));
    Build();
  }
  void Build() {
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kLook, CRect(10, 10, 210, 210), &parent, 7));
    cameras = tree.InsertItem("Cameras");
    lobby = tree.InsertItem("Lobby", cameras);
    yard = tree.InsertItem("Yard", cameras);
    ports = tree.InsertItem("Ports");
    com1 = tree.InsertItem("COM1", ports);
    sensor = tree.InsertItem("Sensor", com1);
    com2 = tree.InsertItem("COM2", ports);
    text = tree.InsertItem("Text");
    tree.notices.clear();
    PumpInput();
  }
  void TearDown() override {
    parent.DestroyWindow();
    MfcTest::TearDown();
  }

  // The screen point in the middle of an item's label.
  POINT LabelPoint(HTREEITEM item) {
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree.GetSafeHwnd(), &pt);
    return pt;
  }
  void Press(BYTE vk) {
    inject::PressKey(vk);
    PumpInput();
  }
  std::vector<CString> VisibleTexts() {
    std::vector<CString> texts;
    for (HTREEITEM at = tree.GetNextItem(nullptr, TVGN_ROOT); at; at = tree.GetNextVisibleItem(at))
      texts.push_back(tree.GetItemText(at));
    return texts;
  }

  CWnd parent;
  CRecordingTree tree;
  HTREEITEM cameras{}, lobby{}, yard{}, ports{}, com1{}, sensor{}, com2{}, text{};
};

// A page may close, destroying the tree, from any notice the tree sends;
// the tree then stops where it is.
TEST_F(TreeTest, TheTreeMayBeDestroyedFromANotice) {
  struct Case {
    UINT code;
    BYTE key;  // 0: a click on the label of Ports
  } cases[] = {{TVN_SELCHANGING, 0},       {TVN_SELCHANGED, 0},       {TVN_SELCHANGED, VK_DOWN},
               {TVN_ITEMEXPANDING, VK_RIGHT}, {TVN_ITEMEXPANDED, VK_RIGHT}, {TVN_ITEMEXPANDED, VK_MULTIPLY}};
  for (const Case& c : cases) {
    if (!tree.GetSafeHwnd()) Build();
    ASSERT_TRUE(tree.SelectItem(cameras));
    tree.SetFocus();
    PumpInput();
    tree.destroyOn = c.code;
    if (c.key) {
      inject::PressKey(c.key);
    } else {
      POINT pt = LabelPoint(ports);
      inject::Click(pt.x, pt.y);
    }
    PumpInput();
    EXPECT_EQ(tree.GetSafeHwnd(), HWND()) << "notice " << static_cast<int>(c.code);
    if (tree.GetSafeHwnd()) tree.DestroyWindow();
    tree.destroyOn = 0;
  }
}

TEST_F(TreeTest, InsertPlacesAndWalks) {
  EXPECT_EQ(tree.GetCount(), 8u);
  EXPECT_EQ(tree.GetRootItem(), cameras);
  EXPECT_EQ(tree.GetNextSiblingItem(cameras), ports);
  EXPECT_EQ(tree.GetPrevSiblingItem(ports), cameras);
  EXPECT_EQ(tree.GetNextSiblingItem(text), nullptr);
  EXPECT_EQ(tree.GetChildItem(ports), com1);
  EXPECT_EQ(tree.GetParentItem(sensor), com1);
  EXPECT_EQ(tree.GetParentItem(cameras), nullptr);
  EXPECT_EQ(tree.GetChildItem(text), nullptr);

  // First, sorted (without regard to case) and after a given sibling.
  ASSERT_NE(tree.InsertItem("mid", cameras, TVI_SORT), nullptr);
  HTREEITEM first = tree.InsertItem("Zulu", cameras, TVI_FIRST);
  ASSERT_NE(tree.InsertItem("After", cameras, first), nullptr);
  std::vector<CString> order;
  for (HTREEITEM at = tree.GetChildItem(cameras); at; at = tree.GetNextSiblingItem(at)) order.push_back(tree.GetItemText(at));
  EXPECT_EQ(order, (std::vector<CString>{"Zulu", "After", "Lobby", "mid", "Yard"}));

  // Text, data and images.
  EXPECT_TRUE(tree.SetItemText(yard, "Back yard"));
  EXPECT_TRUE(tree.SetItemData(yard, 0xBEEF));
  EXPECT_TRUE(tree.SetItemImage(yard, 2, 3));
  int image = 0, selectedImage = 0;
  EXPECT_TRUE(tree.GetItemImage(yard, image, selectedImage));
  EXPECT_EQ(tree.GetItemText(yard), CString("Back yard"));
  EXPECT_EQ(tree.GetItemData(yard), 0xBEEFu);
  EXPECT_EQ(image, 2);
  EXPECT_EQ(selectedImage, 3);
  EXPECT_TRUE(tree.ItemHasChildren(ports));
  EXPECT_FALSE(tree.ItemHasChildren(yard));

  // Only roots show until a branch is opened.
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "Text"}));
}

TEST_F(TreeTest, DeletingABranchAnnouncesEveryItemAndRefusesItsHandles) {
  ASSERT_TRUE(tree.SelectItem(sensor));  // inside the doomed branch
  tree.notices.clear();
  EXPECT_TRUE(tree.DeleteItem(com1));
  EXPECT_EQ(tree.Count(TVN_DELETEITEM), 2);
  EXPECT_EQ(tree.GetCount(), 6u);
  EXPECT_EQ(tree.GetChildItem(ports), com2);
  EXPECT_EQ(tree.GetSelectedItem(), com2) << "the selection moved to the sibling";
  // A stale handle reaches nothing, even after new items are made.
  tree.InsertItem("New");
  EXPECT_FALSE(tree.DeleteItem(sensor));
  EXPECT_EQ(tree.GetItemText(com1), CString());
  EXPECT_FALSE(tree.SelectItem(com1));
  EXPECT_EQ(tree.GetNextItem(com1, TVGN_NEXT), nullptr);

  tree.notices.clear();
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.Count(TVN_DELETEITEM), 7);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeTest, ExpandAndSelectByKeys) {
  tree.SetFocus();
  Press(VK_HOME);
  EXPECT_EQ(tree.GetSelectedItem(), cameras);
  ASSERT_FALSE(tree.notices.empty());
  EXPECT_EQ(tree.notices.back().code, TVN_SELCHANGED);
  EXPECT_EQ(tree.notices.back().action, TVC_BYKEYBOARD);

  Press(VK_DOWN);
  EXPECT_EQ(tree.GetSelectedItem(), ports);
  tree.notices.clear();
  Press(VK_RIGHT);  // opens Ports
  EXPECT_EQ(tree.GetSelectedItem(), ports);
  EXPECT_EQ(tree.Count(TVN_ITEMEXPANDING), 1);
  EXPECT_EQ(tree.Count(TVN_ITEMEXPANDED), 1);
  EXPECT_TRUE(tree.GetItemState(ports, TVIS_EXPANDED) & TVIS_EXPANDED);
  Press(VK_RIGHT);  // into it
  EXPECT_EQ(tree.GetSelectedItem(), com1);
  Press(VK_ADD);  // opens COM1
  Press(VK_DOWN);
  EXPECT_EQ(tree.GetSelectedItem(), sensor);
  Press(VK_END);
  EXPECT_EQ(tree.GetSelectedItem(), text);
  Press(VK_UP);
  EXPECT_EQ(tree.GetSelectedItem(), com2);
  Press(VK_LEFT);  // to the parent
  EXPECT_EQ(tree.GetSelectedItem(), ports);
  Press(VK_LEFT);  // closes it
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "Text"}));
  Press(VK_UP);
  Press(VK_MULTIPLY);  // the whole branch
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Lobby", "Yard", "Ports", "Text"}));
  Press(VK_SUBTRACT);
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "Text"}));
}

TEST_F(TreeTest, CollapsingMovesAHiddenSelectionUp) {
  ASSERT_TRUE(tree.SelectItem(sensor));
  EXPECT_TRUE(tree.GetItemState(com1, TVIS_EXPANDED)) << "selecting opens the way to the item";
  EXPECT_TRUE(tree.Expand(ports, TVE_COLLAPSE));
  EXPECT_EQ(tree.GetSelectedItem(), ports);
  EXPECT_FALSE(tree.Expand(ports, TVE_COLLAPSE)) << "already collapsed: 0, as Windows answers";
  EXPECT_TRUE(tree.Expand(ports, TVE_EXPAND));
  EXPECT_TRUE(tree.Expand(ports, TVE_EXPAND)) << "already expanded";
  EXPECT_FALSE(tree.Expand(text, TVE_EXPAND)) << "nothing to open";
}

TEST_F(TreeTest, TheParentCanVetoOrRedirectASelection) {
  ASSERT_TRUE(tree.SelectItem(lobby));
  tree.vetoSelection = true;
  EXPECT_FALSE(tree.SelectItem(text));
  EXPECT_EQ(tree.GetSelectedItem(), lobby);
  tree.SetFocus();
  inject::Click(LabelPoint(ports).x, LabelPoint(ports).y);
  PumpInput();
  EXPECT_EQ(tree.GetSelectedItem(), lobby);
  EXPECT_EQ(tree.Count(TVN_SELCHANGED), 1) << "only the first, allowed change";

  // The page that will not leave an entry puts the selection back.
  tree.vetoSelection = false;
  tree.redirectTo = lobby;
  tree.notices.clear();
  EXPECT_TRUE(tree.SelectItem(text));
  EXPECT_EQ(tree.GetSelectedItem(), lobby);
  EXPECT_EQ(tree.Count(TVN_SELCHANGED), 2);
}

TEST_F(TreeTest, MouseSelectsAndButtonsToggle) {
  POINT pt = LabelPoint(ports);
  inject::Click(pt.x, pt.y);
  PumpInput();
  EXPECT_EQ(tree.GetSelectedItem(), ports);
  ASSERT_FALSE(tree.notices.empty());
  EXPECT_EQ(tree.notices.back().action, TVC_BYMOUSE);

  // The +/- box sits half an indent left of the label.
  CRect label;
  ASSERT_TRUE(tree.GetItemRect(ports, &label, TRUE));
  POINT box{label.left - static_cast<int>(tree.GetIndent()) / 2, (label.top + label.bottom) / 2};
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(CPoint(box.x, box.y), &flags), ports);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
  ClientToScreen(tree.GetSafeHwnd(), &box);
  inject::Click(box.x, box.y);
  PumpInput();
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "COM1", "COM2", "Text"}));
  inject::Click(box.x, box.y);
  PumpInput();
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "Text"}));

  pt = LabelPoint(cameras);
  inject::DoubleClick(pt.x, pt.y);
  PumpInput();
  EXPECT_EQ(tree.GetSelectedItem(), cameras);
  EXPECT_TRUE(tree.GetItemState(cameras, TVIS_EXPANDED));
}

// The settings page's tree: choosing an item by hand opens it and closes
// the branch left behind; choosing by message changes no branch.
TEST_F(TreeTest, SingleExpandOpensTheChosenBranchOnly) {
  HWND hwnd = tree.GetSafeHwnd();
  ::SetWindowLongPtr(hwnd, GWL_STYLE, ::GetWindowLongPtr(hwnd, GWL_STYLE) | TVS_SINGLEEXPAND);
  POINT pt = LabelPoint(cameras);
  inject::Click(pt.x, pt.y);
  PumpInput();
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Lobby", "Yard", "Ports", "Text"}));
  pt = LabelPoint(ports);
  inject::Click(pt.x, pt.y);
  PumpInput();
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "COM1", "COM2", "Text"}));
  tree.SetFocus();
  Press(VK_DOWN);  // into the open branch: Ports stays open, COM1 opens
  EXPECT_EQ(tree.GetSelectedItem(), com1);
  EXPECT_TRUE(tree.GetItemState(ports, TVIS_EXPANDED));
  EXPECT_TRUE(tree.SelectItem(text));
  EXPECT_EQ(VisibleTexts(), (std::vector<CString>{"Cameras", "Ports", "COM1", "Sensor", "COM2", "Text"}));
}

TEST_F(TreeTest, ATallTreeScrollsToKeepTheSelectionInSight) {
  HTREEITEM last = nullptr;
  for (int i = 0; i < 40; ++i) last = tree.InsertItem(("Camera " + std::to_string(i)).c_str(), cameras);
  tree.Expand(cameras, TVE_EXPAND);
  int page = static_cast<int>(tree.GetVisibleCount());
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 40);
  EXPECT_EQ(tree.GetFirstVisibleItem(), cameras);
  tree.SetFocus();
  Press(VK_HOME);
  Press(VK_END);
  EXPECT_EQ(tree.GetSelectedItem(), text);
  const int rows = 3 + 42;  // roots, two cameras and forty more
  EXPECT_EQ(GetScrollPos(tree.GetSafeHwnd(), SB_VERT), rows - page);
  EXPECT_TRUE(tree.SelectItem(last));
  CRect r;
  ASSERT_TRUE(tree.GetItemRect(last, &r, FALSE));
  CRect client;
  tree.GetClientRect(&client);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.bottom, client.bottom);
  POINT pt = LabelPoint(last);
  inject::Wheel(pt.x, pt.y, 100 * WHEEL_DELTA);
  PumpInput();
  EXPECT_EQ(tree.GetFirstVisibleItem(), cameras);
  EXPECT_EQ(GetScrollPos(tree.GetSafeHwnd(), SB_VERT), 0);
}

// The vertical bar the tree was made with shows only while the visible
// rows do not fit, and gives its room back when they do; the tree made
// with WS_HSCROLL as well shows that one only for a label too wide.
TEST_F(TreeTest, ScrollBarsShowOnlyWhenTheRowsDoNotFit) {
  auto shown = [this](DWORD bit) { return (tree.GetStyle() & bit) != 0; };
  auto clientWidth = [this] {
    CRect client;
    tree.GetClientRect(&client);
    return client.Width();
  };
  EXPECT_FALSE(shown(WS_VSCROLL));
  EXPECT_EQ(clientWidth(), 200);
  for (int i = 0; i < 40; ++i) tree.InsertItem(("Camera " + std::to_string(i)).c_str(), cameras);
  EXPECT_FALSE(shown(WS_VSCROLL));  // inside a collapsed branch
  tree.Expand(cameras, TVE_EXPAND);
  EXPECT_TRUE(shown(WS_VSCROLL));
  EXPECT_EQ(clientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
  tree.SendMessage(WM_VSCROLL, SB_BOTTOM);
  tree.Expand(cameras, TVE_COLLAPSE);
  EXPECT_FALSE(shown(WS_VSCROLL));
  EXPECT_EQ(clientWidth(), 200);
  EXPECT_EQ(tree.GetFirstVisibleItem(), cameras);

  CTreeCtrl wide;
  ASSERT_TRUE(wide.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kLook, CRect(0, 0, 100, 100), &parent, 8));
  HTREEITEM item = wide.InsertItem("short");
  EXPECT_FALSE(wide.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
  wide.SetItemText(item, "a label much too wide for a tree this narrow");
  EXPECT_EQ(wide.GetStyle() & (WS_VSCROLL | WS_HSCROLL), static_cast<DWORD>(WS_HSCROLL));
  wide.SendMessage(WM_HSCROLL, SB_BOTTOM);
  EXPECT_GT(GetScrollPos(wide.GetSafeHwnd(), SB_HORZ), 0);
  wide.SetItemText(item, "short");
  EXPECT_FALSE(wide.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(GetScrollPos(wide.GetSafeHwnd(), SB_HORZ), 0);
}

// Lines, buttons and the selection drawn in the flat look, and the item's
// image from the tree's image list.
TEST_F(TreeTest, DrawsLinesButtonsImagesAndSelection) {
  CImageList images;
  dvr::mfc::testing::MakeStripImages(images, 8, 8, 2, RGB(255, 255, 255),
                                     {{0, 0, 8, 8, RGB(200, 0, 0)}, {8, 0, 8, 8, RGB(0, 0, 200)}});
  ASSERT_FALSE(HasFatalFailure());
  tree.SetImageList(&images, TVSIL_NORMAL);
  tree.SetItemImage(text, 0, 1);
  tree.Expand(ports, TVE_EXPAND);
  tree.SelectItem(com2);

  CRect client;
  tree.GetClientRect(&client);
  dvr::testing::Canvas canvas(client.Width(), client.Height());
  tree.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);

  auto Label = [&](HTREEITEM item) {
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    return r;
  };
  const int indent = static_cast<int>(tree.GetIndent());
  // The button of Ports shows a minus: its frame and its bar, no upright.
  CRect ports = Label(this->ports);
  int cx = ports.left - 11 - indent / 2, cy = (ports.top + ports.bottom) / 2;  // image 8 + gap 3 before the label
  EXPECT_NE(canvas.At(cx - 4, cy - 4), RGB(255, 255, 255)) << "the box's corner";
  EXPECT_NE(canvas.At(cx - 1, cy), RGB(255, 255, 255)) << "the minus";
  EXPECT_EQ(canvas.At(cx, cy - 2), RGB(255, 255, 255)) << "no plus when open";
  // Cameras is closed: a plus.
  CRect cams = Label(cameras);
  EXPECT_NE(canvas.At(cams.left - 11 - indent / 2, (cams.top + cams.bottom) / 2 - 2), RGB(255, 255, 255));
  // A line runs down past COM1 to COM2 at the children's button column.
  CRect c1 = Label(com1);
  int lineX = c1.left - 11 - indent / 2;
  bool dot = false;
  for (int y = c1.bottom; y < c1.bottom + 4; ++y) dot = dot || canvas.At(lineX, y) != RGB(255, 255, 255);
  EXPECT_TRUE(dot);
  // The selected item's label is highlighted even without the focus.
  CRect c2 = Label(com2);
  EXPECT_NE(canvas.At(c2.right - 2, c2.top + 1), RGB(255, 255, 255));
  // Text shows its image, Ports (image 0 too, by default) as well.
  CRect t = Label(text);
  EXPECT_EQ(canvas.At(t.left - 11 + 4, (t.top + t.bottom) / 2), RGB(200, 0, 0));
  tree.SelectItem(text);
  tree.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);
  EXPECT_EQ(canvas.At(t.left - 11 + 4, (t.top + t.bottom) / 2), RGB(0, 0, 200)) << "the selected image";
  tree.SetImageList(nullptr, TVSIL_NORMAL);
}

}  // namespace
