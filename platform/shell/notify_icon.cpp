// The process's tray icons and the absent application bar.
#include "platform/shell/notify_icon.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/errors.h"

namespace dvr::shell {
namespace {

struct Tray {
  std::mutex lock;
  std::vector<TrayIcon> icons;
};

Tray& T() {
  static auto* tray = new Tray;
  return *tray;
}

void Take(TrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip));
}

}  // namespace

std::vector<TrayIcon> TrayIcons() {
  Tray& t = T();
  std::lock_guard guard(t.lock);
  std::erase_if(t.icons, [](const TrayIcon& icon) { return !IsWindow(icon.window); });
  return t.icons;
}

bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage) {
  UINT callback = 0;
  {
    Tray& t = T();
    std::lock_guard guard(t.lock);
    auto it = std::find_if(t.icons.begin(), t.icons.end(), [&](const TrayIcon& i) { return i.window == window && i.id == id; });
    if (it == t.icons.end() || !it->callbackMessage) return false;
    callback = it->callbackMessage;
  }
  return PostMessage(window, callback, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

}  // namespace dvr::shell

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData) {
  using namespace dvr::shell;
  if (!lpData || (dwMessage == NIM_ADD && !IsWindow(lpData->hWnd))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Tray& t = T();
  std::lock_guard guard(t.lock);
  auto it = std::find_if(t.icons.begin(), t.icons.end(),
                         [&](const TrayIcon& i) { return i.window == lpData->hWnd && i.id == lpData->uID; });
  const bool found = it != t.icons.end();
  switch (dwMessage) {
    case NIM_ADD: {
      if (found) break;
      TrayIcon icon{lpData->hWnd, lpData->uID, 0, nullptr, {}};
      Take(icon, *lpData);
      t.icons.push_back(std::move(icon));
      return TRUE;
    }
    case NIM_MODIFY:
      if (!found) break;
      Take(*it, *lpData);
      return TRUE;
    case NIM_DELETE:
      if (!found) break;
      t.icons.erase(it);
      return TRUE;
    default: break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT_PTR SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData) {
  switch (dwMessage) {
    case ABM_GETSTATE: return 0;
    case ABM_SETSTATE: return 0;
    case ABM_GETAUTOHIDEBAR: return 0;
    case ABM_GETTASKBARPOS:
      if (pData) pData->rc = RECT{0, 0, 0, 0};
      return FALSE;
    default: return FALSE;
  }
}
