// The handle maps: permanent (process-wide) and temporary (per thread).
#include "platform/mfc/wnd_map.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace dvr::mfc {
namespace {

struct PermanentMap {
  std::mutex lock;
  std::unordered_map<HWND, CWnd*> map;
};

// Never freed, so that objects destroyed during static destruction can
// still unbind themselves.
PermanentMap& Permanent() {
  static auto* map = new PermanentMap;
  return *map;
}

// Temporary wrappers of the calling thread.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TempMap() {
  thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

thread_local CurrentMessage t_current{};

}  // namespace

bool AddPermanent(HWND hwnd, CWnd* wnd) {
  auto& p = Permanent();
  std::lock_guard lock(p.lock);
  return p.map.emplace(hwnd, wnd).second;
}

void RemovePermanent(HWND hwnd, CWnd* wnd) {
  auto& p = Permanent();
  std::lock_guard lock(p.lock);
  auto it = p.map.find(hwnd);
  if (it != p.map.end() && it->second == wnd) p.map.erase(it);
}

CWnd* FindPermanent(HWND hwnd) {
  auto& p = Permanent();
  std::lock_guard lock(p.lock);
  auto it = p.map.find(hwnd);
  return it == p.map.end() ? nullptr : it->second;
}

const CurrentMessage& CurrentMsg() { return t_current; }

CurrentMessageScope::CurrentMessageScope(const CurrentMessage& msg) : saved_(t_current) { t_current = msg; }
CurrentMessageScope::~CurrentMessageScope() { t_current = saved_; }

}  // namespace dvr::mfc

using namespace dvr::mfc;

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? FindPermanent(hWnd) : nullptr; }

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* wnd = FindPermanent(hWnd)) return wnd;
  auto& temp = TempMap();
  auto& slot = temp[hWnd];
  if (!slot) slot = std::make_unique<CWnd>(hWnd);
  return slot.get();
}

void CWnd::DeleteTempMap() {
  // Moved out first: a destructor that reaches FromHandle must not see a
  // map being torn down.
  auto doomed = std::move(TempMap());
  TempMap().clear();
  for (auto& [hwnd, wnd] : doomed) wnd->m_hWnd = HWND();
}
