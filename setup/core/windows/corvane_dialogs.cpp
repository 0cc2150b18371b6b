/*
 * Builds the dialog templates in memory and hands them, with one message string, to the platform's
 * resource table, where a dialog made with one of these template numbers is looked up. Only the
 * login template carries items, its two edits; the others are empty frames told apart by style and
 * size.
 */
#include "setup/core/windows/corvane_dialogs.h"

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"

namespace {

dvr::DialogTemplate Empty(DWORD style, short cx, short cy) {
  dvr::DialogTemplate t;
  t.style = style;
  t.cx = cx;
  t.cy = cy;
  return t;
}

// `extra` is added to the style both edits share: 0 for the ID, ES_PASSWORD for the password.
dvr::DialogItem Edit(int id, DWORD extra, short y) {
  dvr::DialogItem item;
  item.className = "EDIT";
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN | extra;
  item.x = 10;
  item.y = y;
  item.cx = 100;
  item.cy = 12;
  return item;
}

}  // namespace

void RegisterCorvaneDialogs() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kPageTemplate, Empty(WS_POPUP, 200, 150));
  table.dialogs.emplace_back(kHostedPageTemplate, Empty(WS_CHILD, 200, 150));
  table.dialogs.emplace_back(kPopupTemplate, Empty(WS_POPUP, 200, 100));
  table.dialogs.emplace_back(kSetupMainTemplate, Empty(WS_POPUP, 300, 200));
  table.dialogs.emplace_back(kLauncherTemplate, Empty(WS_POPUP, 300, 200));
  dvr::DialogTemplate login = Empty(WS_POPUP, 200, 120);
  login.items.push_back(Edit(kLoginIdEdit, 0, 10));
  login.items.push_back(Edit(kLoginPasswordEdit, ES_PASSWORD, 30));
  table.dialogs.emplace_back(kLoginTemplate, login);
  table.strings.emplace_back(103, "Windows sockets initialization failed.");
  dvr::RegisterResources(table);
}
