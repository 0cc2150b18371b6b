#include "viewer/live/tile_resources.h"

#include <utility>

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/live/live_view_ids.h"

namespace {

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
  dvr::MenuItem popup;
  popup.flags = MF_POPUP;
  popup.text = "Tile";
  for (const auto& [id, text] : {std::pair<unsigned, const char*>{kCmdTileRecord, "Record"},
                                 {kCmdTileSnapshot, "Snapshot"}, {kCmdTileSwitching, "Switching"}}) {
    dvr::MenuItem item;
    item.flags = MF_STRING;
    item.id = id;
    item.text = text;
    popup.items.push_back(item);
  }
  dvr::MenuTemplate menu;
  menu.items.push_back(popup);
  return menu;
}

}  // namespace

void RegisterTileResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kSnapshotTemplate, SnapshotWindow());
  table.menus.emplace_back(kTileMenu, TileMenu());
  table.bitmaps.emplace_back(kBitmapSwitchOn, "switch_on.bmp");
  table.bitmaps.emplace_back(kBitmapSwitchOff, "switch_off.bmp");
  dvr::RegisterResources(table);
}
