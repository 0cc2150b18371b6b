/*
 * Builds the viewer's dialogs, tile menu, bitmap names and strings in memory, in place of a
 * compiled resource script. Small helpers each return one finished template by value.
 * RegisterLyskorResources pairs these with their numbers in a single table and hands it over in
 * one call, so it has to run before a window, menu or string is asked for by number.
 */
#include "viewer/app/lyskor_resources.h"

#include <utility>

#include "platform/mfc.h"
#include "platform/ui/resources.h"
#include "viewer/app/dialog_items.h"

namespace {

constexpr int kNoId = -1;  // statics nobody addresses

using lyskor::Item;

dvr::DialogTemplate AboutBox() {
  dvr::DialogTemplate about;
  about.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  about.cx = 235;
  about.cy = 55;
  about.title = "About Lyskor";
  // SS_NOPREFIX makes the static show an ampersand as it is instead of underlining the next
  // letter.
  about.items.push_back(Item("STATIC", kNoId, "Lyskor Version 1.0", SS_LEFT | SS_NOPREFIX, 40, 10, 119, 8));
  about.items.push_back(Item("STATIC", kNoId, "Multi-site viewer", SS_LEFT, 40, 25, 119, 8));
  // As the default button it answers Enter, and IDOK is the command that CDialog's own handling
  // closes the box on.
  about.items.push_back(Item("BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 178, 7, 50, 14));
  return about;
}

// The snapshot window: a caption and a close box; SetFrame sizes it.
dvr::DialogTemplate SnapshotWindow() {
  dvr::DialogTemplate snapshot;
  snapshot.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  snapshot.cx = 120;
  snapshot.cy = 90;
  snapshot.title = "Snapshot";
  return snapshot;
}

// The tile's context menu; the items take their texts from the skin.
dvr::MenuTemplate TileMenu() {
  // The commands sit one level down, inside a popup item, because a context menu is shown from a
  // submenu and not from the top-level menu.
  dvr::MenuItem popup;
  popup.flags = MF_POPUP;
  popup.text = "Tile";
  for (const auto& [id, text] : {std::pair<unsigned, const char*>{kCmdTileRecord, "Record"},
                                 {kCmdTileSnapshot, "Snapshot"}, {kCmdTileSwitching, "Switching"}}) {
    dvr::MenuItem item;
    item.flags = MF_STRING;
    // The number is what arrives as the command, so a new text from the skin does not affect the
    // handling.
    item.id = id;
    item.text = text;
    popup.items.push_back(item);
  }
  dvr::MenuTemplate menu;
  menu.items.push_back(popup);
  return menu;
}

}  // namespace

void RegisterLyskorResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kAboutTemplate, AboutBox());
  table.dialogs.emplace_back(kSnapshotTemplate, SnapshotWindow());
  table.menus.emplace_back(kTileMenu, TileMenu());
  table.bitmaps.emplace_back(kBitmapSwitchOn, "switch_on.bmp");
  table.bitmaps.emplace_back(kBitmapSwitchOff, "switch_off.bmp");
  // The ampersand marks A as the access key.
  table.strings.emplace_back(kStringAbout, "&About Lyskor...");
  table.strings.emplace_back(kStringSocketsFailed, "Windows sockets initialization failed.");
  dvr::RegisterResources(table);
}
