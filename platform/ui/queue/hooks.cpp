#include "platform/ui/queue/hooks.h"

#include <algorithm>
#include <cstdio>

#include "platform/kernel/thread.h"
#include "platform/ui/core/ui_internal.h"

namespace dvr::ui {
namespace {

struct Hook {
  std::uintptr_t id = 0;
  HOOKPROC proc = nullptr;
  DWORD threadId = 0;  // 0: every thread
};

// Newest first. Under UiLock.
std::vector<Hook>& HooksLocked() {
  static auto* hooks = new std::vector<Hook>;
  return *hooks;
}

bool Watches(const Hook& h, DWORD threadId) { return h.threadId == 0 || h.threadId == threadId; }

// Under UiLock: the first hook after position `after` (or from the start)
// that watches the thread.
const Hook* NextLocked(std::uintptr_t after, DWORD threadId) {
  auto& hooks = HooksLocked();
  auto it = hooks.begin();
  if (after) {
    it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.id == after; });
    if (it != hooks.end()) ++it;
  }
  it = std::find_if(it, hooks.end(), [&](const Hook& h) { return Watches(h, threadId); });
  return it == hooks.end() ? nullptr : &*it;
}

// The hook running on this thread: CallNextHookEx goes on from it, so a
// hook that passes a stale or null handle still moves down the chain.
thread_local std::uintptr_t t_running = 0;

LRESULT CallHook(const Hook& hook, int code, WPARAM wParam, LPARAM lParam) {
  std::uintptr_t outer = t_running;
  t_running = hook.id;
  LRESULT result = 1;
  try {
    result = hook.proc(code, wParam, lParam);
  } catch (...) {
    std::fprintf(stderr, "hook procedure threw; the window is refused\n");
  }
  t_running = outer;
  return result;
}

}  // namespace

bool CbtCreateRefused(HWND hwnd, CREATESTRUCT* cs) {
  Hook hook;
  {
    std::lock_guard lock(UiLock());
    if (const Hook* h = NextLocked(0, GetCurrentThreadId())) hook = *h;
  }
  if (!hook.proc) return false;
  CBT_CREATEWND info{cs, HWND()};
  return CallHook(hook, HCBT_CREATEWND, static_cast<WPARAM>(hwnd.value), reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace dvr::ui

using namespace dvr::ui;

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook != WH_CBT) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static std::uintptr_t nextId = 0x100;
  std::lock_guard lock(UiLock());
  Hook hook{++nextId, proc, threadId};
  HooksLocked().insert(HooksLocked().begin(), hook);
  return reinterpret_cast<HHOOK>(hook.id);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::lock_guard lock(UiLock());
  auto id = reinterpret_cast<std::uintptr_t>(hook);
  auto removed = std::erase_if(HooksLocked(), [&](const Hook& h) { return h.id == id; });
  if (!removed) SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return removed ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  if (!t_running) return 0;  // not inside a hook: there is no chain to go on with
  Hook next;
  {
    std::lock_guard lock(UiLock());
    if (const Hook* h = NextLocked(t_running, GetCurrentThreadId())) next = *h;
  }
  return next.proc ? CallHook(next, code, wParam, lParam) : 0;
}
