/*
 * Gathers the About box and two strings in one table, registers it with the platform and then has
 * the tile resources registered as well. Lookups by these ids depend on that call having run.
 */
#include "viewer/main/lyskor_resources.h"

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/live/tile_resources.h"
#include "viewer/skin/dialog_items.h"

namespace {

constexpr int kNoId = -1;  // statics nobody addresses

using lyskor::Item;

dvr::DialogTemplate AboutBox() {
  dvr::DialogTemplate about = lyskor::Popup("About Lyskor", 235, 55);
  // SS_NOPREFIX makes the static show an ampersand as it is instead of underlining the next
  // letter.
  about.items.push_back(Item("STATIC", kNoId, "Lyskor Version 1.0", SS_LEFT | SS_NOPREFIX, 40, 10, 119, 8));
  about.items.push_back(Item("STATIC", kNoId, "Multi-site viewer", SS_LEFT, 40, 25, 119, 8));
  about.items.push_back(Item("BUTTON", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 178, 7, 50, 14));
  return about;
}

}  // namespace

void RegisterLyskorResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kAboutTemplate, AboutBox());
  // In a menu the ampersand makes A the access key.
  table.strings.emplace_back(kStringAbout, "&About Lyskor...");
  table.strings.emplace_back(kStringSocketsFailed, "Windows sockets initialization failed.");
  dvr::RegisterResources(table);
  RegisterTileResources();
}
