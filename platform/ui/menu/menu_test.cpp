// Menus: building, states, resource menus, and pop-up choices answered by
// the script (as nobody looks at a headless display).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/gdi/system_metrics.h"
#include "platform/mfc/menu.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/menu/menu_table.h"
#include "platform/ui/ui_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace menu_test {
namespace {

using dvr::testing::PumpPending;

enum : UINT { ID_OPEN = 100, ID_SAVE = 101, ID_EXPORT_CSV = 110, ID_EXPORT_XML = 111 };

struct Heard {
  UINT message;
  WPARAM wParam;
};
std::vector<Heard> g_heard;
UINT g_grayOnOpen = 0;  // an item the owner grays in WM_INITMENUPOPUP
HWND g_popupOwner{};

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITMENUPOPUP:
      if (g_grayOnOpen) EnableMenuItem(reinterpret_cast<HMENU>(wParam), g_grayOnOpen, MF_GRAYED);
      [[fallthrough]];
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      g_heard.push_back(Heard{message, wParam});
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    g_grayOnOpen = 0;
    static const std::string cls = dvr::testing::RegisterTestClass("MenuOwner", OwnerProc);
    owner = CreateWindowEx(0, cls.c_str(), "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU(),
                           HINSTANCE(), nullptr);
    ASSERT_TRUE(owner);
  }
  void TearDown() override {
    DestroyWindow(owner);
    dvr::ClearResources();
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Heard& h : g_heard) out.push_back(h.message);
    return out;
  }
  // File menu: Open, Save, separator, Export > (CSV, XML).
  HMENU FileMenu() {
    HMENU menu = CreatePopupMenu();
    HMENU exportMenu = CreatePopupMenu();
    AppendMenu(exportMenu, MF_STRING, ID_EXPORT_CSV, "CSV");
    AppendMenu(exportMenu, MF_STRING, ID_EXPORT_XML, "XML");
    AppendMenu(menu, MF_STRING, ID_OPEN, "&Open");
    AppendMenu(menu, MF_STRING, ID_SAVE, "&Save");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(exportMenu), "&Export");
    return menu;
  }
  HWND owner{};
};

TEST_F(Menus, ItemsStatesAndSubMenus) {
  HMENU menu = FileMenu();
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(ID_SAVE));
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1));  // a sub-menu
  HMENU sub = GetSubMenu(menu, 3);
  ASSERT_TRUE(IsMenu(sub));
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION) & 0xFF, MF_POPUP);
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION) >> 8, 2u);

  // By command the search reaches into sub-menus.
  EXPECT_EQ(CheckMenuItem(menu, ID_EXPORT_XML, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu, ID_OPEN, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, ID_OPEN, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), static_cast<DWORD>(-1));

  char text[16];
  EXPECT_EQ(GetMenuString(menu, 3, text, sizeof text, MF_BYPOSITION), 7);
  EXPECT_STREQ(text, "&Export");
  InsertMenu(menu, ID_SAVE, MF_BYCOMMAND | MF_STRING, 105, "Save &As");  // before Save
  EXPECT_EQ(GetMenuItemID(menu, 1), 105u);

  // Deleting the sub-menu's place destroys it; removing would have kept it.
  EXPECT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(Menus, MenuFromTheResourceTable) {
  dvr::ResourceTable table;
  dvr::MenuTemplate t;
  dvr::MenuItem popup{MF_POPUP, 0, "&File", {{MF_STRING, ID_OPEN, "&Open", {}}, {MF_STRING | MF_GRAYED, ID_SAVE, "&Save", {}}}};
  t.items = {popup};
  table.menus = {{300, t}};
  dvr::RegisterResources(table);
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(300));
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemCount(), 2u);
  EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_OPEN));
  EXPECT_EQ(file->GetMenuState(ID_SAVE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  CString text;
  file->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString("&Open"));
}

// A context menu answered by the script: the owner opens it (and each
// sub-menu on the way), then gets the command posted.
TEST_F(Menus, ScriptedChoicePostsTheCommand) {
  HMENU menu = FileMenu();
  dvr::script::ChooseMenuItem(ID_EXPORT_CSV);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 50, 50, 0, owner, nullptr));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
  EXPECT_EQ(g_heard[2].wParam, reinterpret_cast<WPARAM>(GetSubMenu(menu, 3)));
  g_heard.clear();
  PumpPending();
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(LOWORD(g_heard[0].wParam), ID_EXPORT_CSV);

  // TPM_RETURNCMD hands the choice back and posts nothing.
  dvr::script::ChooseMenuItem(ID_SAVE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, owner, nullptr), static_cast<BOOL>(ID_SAVE));
  dvr::script::ChooseMenuItem(0);  // dismissed
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  g_heard.clear();
  PumpPending();
  EXPECT_TRUE(g_heard.empty());
  DestroyMenu(menu);
}

TEST_F(Menus, AGrayedItemCannotBeChosen) {
  HMENU menu = FileMenu();
  g_grayOnOpen = ID_OPEN;  // the owner grays Open as the menu opens
  dvr::script::ChooseMenuItem(ID_OPEN);
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0), "not an enabled item");
  DestroyMenu(menu);
}

TEST_F(Menus, SystemMenuChoiceIsASysCommand) {
  HMENU system = GetSystemMenu(owner, FALSE);
  ASSERT_TRUE(IsMenu(system));
  EXPECT_EQ(GetSystemMenu(owner, FALSE), system);  // one copy per window
  dvr::script::ChooseMenuItem(SC_CLOSE);
  EXPECT_TRUE(TrackPopupMenu(system, 0, 0, 0, 0, owner, nullptr));
  g_heard.clear();
  PumpPending();
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(g_heard[0].wParam, static_cast<WPARAM>(SC_CLOSE));
}

// A window that adds an About item to its system menu, as a program's
// main window does, and hears the choice through its message map.
constexpr UINT IDM_ABOUTBOX = 0x0010;

class CAboutWnd : public CWnd {
 public:
  std::vector<UINT> commands;
  std::vector<HMENU> opened;  // the menus OnInitMenuPopup was given
  std::vector<BOOL> openedAsSystem;

 protected:
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam) {
    commands.push_back(nID);
    if ((nID & 0xFFF0) != IDM_ABOUTBOX) CWnd::OnSysCommand(nID, lParam);
  }
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    opened.push_back(pPopupMenu ? pPopupMenu->GetSafeHmenu() : HMENU());
    openedAsSystem.push_back(bSysMenu);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAboutWnd, CWnd)
  ON_WM_SYSCOMMAND()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST_F(Menus, AnAboutItemAddedToTheSystemMenuReachesTheMessageMap) {
  CAboutWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "viewer", WS_OVERLAPPED | WS_SYSMENU, 0, 0, 200, 100, HWND(), nullptr));
  CMenu* system = wnd.GetSystemMenu(FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetSafeHmenu(), ::GetSystemMenu(wnd.GetSafeHwnd(), FALSE));
  const UINT standard = system->GetMenuItemCount();
  ASSERT_GT(standard, 0u);
  system->AppendMenu(MF_SEPARATOR);
  system->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About...");
  EXPECT_EQ(wnd.GetSystemMenu(FALSE)->GetMenuItemCount(), standard + 2);  // the same copy

  dvr::script::ChooseMenuItem(IDM_ABOUTBOX);
  EXPECT_TRUE(wnd.GetSystemMenu(FALSE)->TrackPopupMenu(0, 0, 0, &wnd));
  PumpPending();
  EXPECT_EQ(wnd.commands, std::vector<UINT>{IDM_ABOUTBOX});
  EXPECT_EQ(wnd.opened, std::vector<HMENU>{system->GetSafeHmenu()});
  EXPECT_EQ(wnd.openedAsSystem, std::vector<BOOL>{TRUE});

  // Reverting drops the About item with the copy.
  EXPECT_EQ(wnd.GetSystemMenu(TRUE), nullptr);
  EXPECT_EQ(wnd.GetSystemMenu(FALSE)->GetMenuItemCount(), standard);
  wnd.DestroyWindow();
}

// The pop-up a person sees on the SDL display. Its loop is the same on a
// headless display, where the operator's keys and clicks are injected once
// the pop-up window exists.
std::function<void(HWND)> g_operator;

void ActWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = FindWindow("#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return;  // the next tick tries again
  KillTimer(HWND(), id);
  SetFocus(g_popupOwner);
  g_operator(popup);
}

void PressKeys(std::initializer_list<BYTE> keys) {
  for (BYTE key : keys) dvr::inject::PressKey(key);
}

// The sub-menu opened from the pop-up `g_parentPopup`, once it shows: its
// place is kept and both menus are closed with Escape.
HWND g_parentPopup{};
RECT g_subRect{};

BOOL CALLBACK FindSubMenu(HWND hwnd, LPARAM found) {
  char cls[16] = {};
  GetClassName(hwnd, cls, sizeof cls);
  if (hwnd != g_parentPopup && std::string(cls) == "#32768" && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CloseWhenSubMenuShows(HWND, UINT, UINT_PTR id, DWORD) {
  HWND sub{};
  EnumWindows(&FindSubMenu, reinterpret_cast<LPARAM>(&sub));
  if (!sub) return;
  KillTimer(HWND(), id);
  GetWindowRect(sub, &g_subRect);
  PressKeys({VK_ESCAPE, VK_ESCAPE});
}

// The screen point in the middle of item `index` (20 pixels per row, 2 above
// the first, a separator 8) of a pop-up.
POINT ItemPoint(HWND popup, int index, int separatorsAbove = 0) {
  POINT pt{30, 2 + 20 * (index - separatorsAbove) + 8 * separatorsAbove + 10};
  ClientToScreen(popup, &pt);
  return pt;
}

TEST_F(Menus, OnScreenPopUpTakesTheOperatorsKeysAndClicks) {
  HMENU menu = FileMenu();
  g_popupOwner = owner;
  RECT shown{};
  auto choose = [&](POINT at, std::function<void(HWND)> act) {
    g_operator = [&, act](HWND popup) {
      GetWindowRect(popup, &shown);
      act(popup);
    };
    SetTimer(HWND(), 0, 10, &ActWhenShown);
    return dvr::menus::ShowPopup(menu, at.x, at.y, owner);
  };
  EnableMenuItem(menu, ID_OPEN, MF_GRAYED);
  // Down skips the grayed Open; down again skips the separator.
  EXPECT_EQ(choose({40, 40}, [](HWND) { PressKeys({VK_DOWN, VK_RETURN}); }), static_cast<UINT>(ID_SAVE));
  EXPECT_EQ(shown.left, 40);
  EXPECT_EQ(shown.top, 40);
  EXPECT_EQ(choose({40, 40}, [](HWND) { PressKeys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}); }),
            static_cast<UINT>(ID_EXPORT_XML));
  EXPECT_EQ(choose({40, 40}, [](HWND) { PressKeys({VK_DOWN, VK_ESCAPE}); }), 0u);
  EXPECT_EQ(choose({40, 40}, [](HWND popup) {
              POINT save = ItemPoint(popup, 1);
              dvr::inject::MoveTo(save.x, save.y);
              dvr::inject::Click(save.x, save.y);
            }),
            static_cast<UINT>(ID_SAVE));
  EXPECT_EQ(choose({40, 40}, [](HWND popup) {
              POINT open = ItemPoint(popup, 0);  // grayed: the click does nothing
              dvr::inject::Click(open.x, open.y);
              RECT r{};
              GetWindowRect(popup, &r);
              dvr::inject::Click(r.right + 30, r.bottom + 30);  // outside: dismissed
            }),
            0u);

  // Opened at the screen's bottom-right corner, the menu opens up and to
  // the left so that all of it can be seen.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(choose({width - 3, height - 3}, [](HWND) { PressKeys({VK_ESCAPE}); }), 0u);
  EXPECT_EQ(shown.right, width - 3);
  EXPECT_EQ(shown.bottom, height - 3);
  EXPECT_GE(shown.left, 0);
  EXPECT_GE(shown.top, 0);
  // Its sub-menu opens on its left, where there is room.
  EXPECT_EQ(choose({width - 3, height - 3},
                   [](HWND popup) {
                     g_parentPopup = popup;
                     PressKeys({VK_UP, VK_RIGHT});  // up from nothing: the last item, Export
                     SetTimer(HWND(), 0, 10, &CloseWhenSubMenuShows);
                   }),
            0u);
  EXPECT_EQ(g_subRect.right, shown.left);
  EXPECT_GE(g_subRect.left, 0);
  EXPECT_LE(g_subRect.bottom, height);
  EXPECT_FALSE(FindWindow("#32768", nullptr)) << "the pop-up is gone once chosen";
  EXPECT_TRUE(g_heard.empty() || Messages() == std::vector<UINT>(g_heard.size(), WM_INITMENUPOPUP))
      << "the pop-up itself posts no command";
  DestroyMenu(menu);
}

}  // namespace
}  // namespace menu_test
