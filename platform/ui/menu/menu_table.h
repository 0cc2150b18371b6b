// The menus of the process behind their handles. Internal to the menus.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/menu/menu.h"

namespace dvr::menus {

struct Item {
  UINT flags = 0;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT, …
  UINT id = 0;
  HMENU sub{};     // MF_POPUP
  std::string text;
};

struct Menu {
  std::vector<Item> items;
  bool system = false;
};

// Everything here runs under the lock.
std::mutex& Lock();
// The menu behind a handle (a LoadMenu handle is turned into one here);
// null with ERROR_INVALID_MENU_HANDLE.
Menu* Find(HMENU menu);
HMENU Add(Menu menu);
void Destroy(HMENU menu);

// The item by command (searching sub-menus too) or by position; null
// with `owner` untouched when there is none.
Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr);

}  // namespace dvr::menus

namespace dvr::menus {
// The menu as a pop-up window at (x, y) for a person to choose from; the
// command chosen, 0 when dismissed. Runs its own message loop. A sub-menu
// opens `beside` its parent menu's window rectangle: on its right, or on
// its left where the screen ends.
UINT ShowPopup(HMENU menu, int x, int y, HWND owner, const RECT* beside = nullptr);
}  // namespace dvr::menus
