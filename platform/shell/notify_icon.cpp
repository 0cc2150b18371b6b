// The process's tray icons and the absent application bar.
#include "platform/shell/notify_icon.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/shell/tray_window.h"

namespace dvr::shell {
namespace {

// Keeps the process's tray icons in one vector behind a mutex, each found by its window and uID
// together. Shell_NotifyIcon checks its arguments, changes the table under the lock and, once the
// lock is released, shows or hides the matching window. Readers get a copy of the vector, and a
// click becomes a message posted to the owning window. SHAppBarMessage touches none of this state
// and answers with constants.
struct Tray {
  std::mutex lock;
  std::vector<TrayIcon> icons;
};

Tray& T() {
  // Allocated once and never deleted, so the table and its mutex stay usable while static objects
  // are destroyed at exit.
  static auto* tray = new Tray;
  return *tray;
}

// Fields whose flag is clear keep their old value, which lets NIM_MODIFY change the tip alone.
void Take(TrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  // The bound lets a tip that fills all 128 bytes without a terminator be taken whole.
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
  // Copied out of the table so that PostMessage runs with the lock released.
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

namespace {

// The table change under the tray's lock; on success, the tip to show
// (for NIM_ADD and NIM_MODIFY) in `tip`.
BOOL ChangeTable(DWORD dwMessage, const NOTIFYICONDATA& data, std::string* tip) {
  using namespace dvr::shell;
  Tray& t = T();
  std::lock_guard guard(t.lock);
  auto it = std::find_if(t.icons.begin(), t.icons.end(),
                         [&](const TrayIcon& i) { return i.window == data.hWnd && i.id == data.uID; });
  const bool found = it != t.icons.end();
  switch (dwMessage) {
    case NIM_ADD: {
      if (found) break;
      TrayIcon icon{data.hWnd, data.uID, 0, nullptr, {}};
      Take(icon, data);
      *tip = icon.tip;
      t.icons.push_back(std::move(icon));
      return TRUE;
    }
    case NIM_MODIFY:
      if (!found) break;
      Take(*it, data);
      *tip = it->tip;
      return TRUE;
    case NIM_DELETE:
      if (!found) break;
      t.icons.erase(it);
      return TRUE;
    default: break;
  }
  return FALSE;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData) {
  // Only NIM_ADD needs a living window; an icon whose window is gone can still be deleted.
  if (!lpData || (dwMessage == NIM_ADD && !IsWindow(lpData->hWnd))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string tip;
  // A duplicate add, a missing icon and an unknown message all fail alike here.
  if (!ChangeTable(dwMessage, *lpData, &tip)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The shown window is made outside the table's lock: making it sends
  // messages, and its clicks read the table.
  if (dwMessage == NIM_DELETE)
    dvr::shell::HideTrayWindow(lpData->hWnd, lpData->uID);
  else
    dvr::shell::ShowTrayWindow(lpData->hWnd, lpData->uID, tip);
  return TRUE;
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
