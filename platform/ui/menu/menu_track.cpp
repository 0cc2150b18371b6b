// TrackPopupMenu: the owner's menu loop and the choice.
#include <string>

#include "platform/testing/test_hooks.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/menu/menu_table.h"

using namespace dvr::menus;

namespace {

std::string Describe(HMENU menu) {
  std::lock_guard guard(Lock());
  std::string text;
  Menu* m = Find(menu);
  for (const Item* item = m ? m->items.data() : nullptr; m && item != m->items.data() + m->items.size(); ++item) {
    if (!text.empty()) text += '|';
    text += (item->flags & MF_SEPARATOR) ? std::string("-") : item->text;
  }
  return text;
}

bool IsSystem(HMENU menu) {
  std::lock_guard guard(Lock());
  Menu* m = Find(menu);
  return m && m->system;
}

// The chain of sub-menus from `menu` down to the one holding command
// `id`, or empty; false when the item is absent, grayed or on a grayed
// sub-menu (a person cannot choose it).
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>* path) {
  Menu* m = Find(menu);
  if (!m) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& item = m->items[i];
    if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) continue;
    if (!(item.flags & MF_POPUP)) {
      if (item.id == id) return true;
      continue;
    }
    path->emplace_back(item.sub, static_cast<int>(i));
    if (PathTo(item.sub, id, path)) return true;
    path->pop_back();
  }
  return false;
}

void Fault(const std::string& what) {
  if (DvrReportTestFailure) DvrReportTestFailure(what.c_str());
}

// The scripted choice, checked against what a person could pick; the
// sub-menus on the way are opened (WM_INITMENUPOPUP) as they would be.
UINT ScriptedChoice(HMENU menu, UINT flags, HWND owner, bool system) {
  dvr::script::Answer answer;
  dvr::script::Question question{dvr::script::Kind::kMenu, "", Describe(menu), flags, false};
  if (!dvr::script::Take(question, &answer) || !answer.accept || answer.button <= 0) return 0;
  UINT id = static_cast<UINT>(answer.button);
  std::vector<std::pair<HMENU, int>> path;
  bool reachable;
  {
    std::lock_guard guard(Lock());
    reachable = PathTo(menu, id, &path);
  }
  if (!reachable) {
    Fault("the scripted menu choice " + std::to_string(id) + " is not an enabled item of the menu (" +
          Describe(menu) + ")");
    return 0;
  }
  for (const auto& [sub, position] : path) {
    if (!(flags & TPM_NONOTIFY)) {
      SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<WORD>(position), system));
    }
  }
  // The owner may have grayed it while the sub-menus opened.
  std::lock_guard guard(Lock());
  std::vector<std::pair<HMENU, int>> again;
  return PathTo(menu, id, &again) ? id : 0;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool system = IsSystem(menu);
  bool notify = !(flags & TPM_NONOTIFY);
  if (notify) {
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, system));
  }
  UINT chosen = 0;
  if (dvr::script::UseScript()) {
    chosen = ScriptedChoice(menu, flags, owner, system);
  } else {
    chosen = dvr::menus::ShowPopup(menu, x, y, owner);
  }
  if (notify && IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  if (IsWindow(owner)) PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND, chosen, 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
