// Tooltips watching their tools' windows (TTF_SUBCLASS): the mouse
// messages those windows are dispatched reach the tooltip first, as if the
// owner relayed them. Watching at dispatch rather than by replacing the
// windows' procedures leaves the class library's and the skins' own
// subclassing alone.
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ui/controls/control_classes.h"
#include "platform/ui/controls/tooltip.h"
#include "platform/ui/core/ui_internal.h"

namespace dvr::ctl {
namespace {

std::mutex g_watchLock;
std::unordered_multimap<HWND, HWND>& Watched() {  // tool window -> tooltip
  static auto* watched = new std::unordered_multimap<HWND, HWND>;
  return *watched;
}

void RelayDispatched(const MSG& msg) {
  std::vector<HWND> tips;
  {
    std::lock_guard lock(g_watchLock);
    auto [from, to] = Watched().equal_range(msg.hwnd);
    for (auto it = from; it != to; ++it) tips.push_back(it->second);
  }
  for (HWND tip : tips) {
    if (IsWindow(tip)) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
}

}  // namespace

void WatchToolWindows(HWND tip, const std::vector<HWND>& windows) {
  std::lock_guard lock(g_watchLock);
  std::erase_if(Watched(), [&](const auto& entry) { return entry.second == tip; });
  for (HWND w : windows) Watched().emplace(w, tip);
  if (!windows.empty()) ui::SetMouseDispatchObserver(&RelayDispatched);
}

}  // namespace dvr::ctl
