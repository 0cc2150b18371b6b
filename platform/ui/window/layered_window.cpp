/*
 * Keeps a constant opacity per window in a process-wide table and fades windows by rewriting that
 * entry step by step. The WS_EX_LAYERED style stays with the window itself, so an opacity counts
 * only while the style is set as well. AnimateWindow saves both, switches the style on, runs the
 * fade on the calling thread and then puts both back. The table has its own mutex, which is not
 * held while the fade sleeps.
 */
#include "platform/ui/window/layered_window.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/show_window.h"
#include "platform/kernel/thread.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_state.h"

namespace {

constexpr DWORD kStepMs = 10;

struct Opacity {
  BYTE alpha = 255;
  DWORD flags = 0;
};

struct LayeredTable {
  std::mutex mutex;
  std::map<HWND, Opacity> windows;
};

// The table is never deleted, so it stays usable while other static objects are destroyed at exit.
LayeredTable& TheLayeredTable() {
  static LayeredTable* table = new LayeredTable;
  return *table;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// 0 when the window is one of this process's; else the error to report.
DWORD CheckOwnWindow(HWND hwnd) {
  DWORD pid = 0;
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, &pid) == 0) return ERROR_INVALID_WINDOW_HANDLE;
  return pid == static_cast<DWORD>(getpid()) ? 0 : ERROR_ACCESS_DENIED;
}

bool IsLayered(HWND hwnd) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0; }

void SetLayeredStyle(HWND hwnd, bool on) {
  DWORD ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
  ex = on ? (ex | WS_EX_LAYERED) : (ex & ~WS_EX_LAYERED);
  SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex));
}

// IsWindow takes UiLock while the table's mutex is held, so code that holds UiLock must not call
// this.
void StoreOpacity(HWND hwnd, BYTE alpha) {
  LayeredTable& table = TheLayeredTable();
  std::lock_guard lock(table.mutex);
  // Handles are never reused, so entries of dead windows are only dropped
  // to keep the table small.
  std::erase_if(table.windows, [](const auto& entry) { return !IsWindow(entry.first); });
  table.windows[hwnd] = Opacity{alpha, LWA_ALPHA};
}

// What the window had before an animation, put back after it.
struct Saved {
  bool layered = false;
  bool hadOpacity = false;
  Opacity opacity;
};

Saved SaveLayering(HWND hwnd) {
  Saved saved;
  saved.layered = IsLayered(hwnd);
  LayeredTable& table = TheLayeredTable();
  std::lock_guard lock(table.mutex);
  auto it = table.windows.find(hwnd);
  if (it != table.windows.end()) {
    saved.hadOpacity = true;
    saved.opacity = it->second;
  }
  return saved;
}

void RestoreLayering(HWND hwnd, const Saved& saved) {
  {
    LayeredTable& table = TheLayeredTable();
    std::lock_guard lock(table.mutex);
    if (saved.hadOpacity) {
      table.windows[hwnd] = saved.opacity;
    } else {
      table.windows.erase(hwnd);
    }
  }
  // The style is taken off only if the animation added it; a window that was layered before keeps
  // it.
  if (!saved.layered) SetLayeredStyle(hwnd, false);
}

// Steps the opacity from `from` to `to` over `time` ms of the clock from
// `start` on.
void Fade(HWND hwnd, BYTE from, BYTE to, DWORD time, std::uint64_t start) {
  // A fade of 200 ms has 20 steps, and one shorter than 10 ms still has a single step that lands
  // on `to`.
  const DWORD steps = std::max<DWORD>(1, time / kStepMs);
  for (DWORD step = 1; step <= steps; ++step) {
    // Each deadline is counted from `start`, so late wake-ups do not add up. A 25 ms fade has two
    // steps, due at 12 and 25 ms. The 64-bit product cannot overflow.
    dvr::clock::SleepUntil(start + static_cast<std::uint64_t>(time) * step / steps);
    // Signed arithmetic is needed because the difference is negative when fading out. Step 10 of
    // 20 from 0 to 255 gives 127; step 5 of 10 from 255 to 0 gives 255 - 127 = 128.
    const int alpha = from + (static_cast<int>(to) - from) * static_cast<int>(step) / static_cast<int>(steps);
    StoreOpacity(hwnd, static_cast<BYTE>(alpha));
  }
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF /*colorKey*/, BYTE alpha, DWORD flags) {
  if (DWORD error = CheckOwnWindow(hwnd)) return Fail(error);
  if (flags & LWA_COLORKEY) return Fail(ERROR_NOT_SUPPORTED);
  if (!(flags & LWA_ALPHA) || !IsLayered(hwnd)) return Fail(ERROR_INVALID_PARAMETER);
  StoreOpacity(hwnd, alpha);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* colorKey, BYTE* alpha, DWORD* flags) {
  if (DWORD error = CheckOwnWindow(hwnd)) return Fail(error);
  if (!IsLayered(hwnd)) return Fail(ERROR_INVALID_PARAMETER);
  LayeredTable& table = TheLayeredTable();
  std::lock_guard lock(table.mutex);
  auto it = table.windows.find(hwnd);
  if (it == table.windows.end()) return Fail(ERROR_INVALID_PARAMETER);
  // Colour keys are refused when set, so there is none to report.
  if (colorKey) *colorKey = 0;
  if (alpha) *alpha = it->second.alpha;
  if (flags) *flags = it->second.flags;
  return TRUE;
}

BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags) {
  if (DWORD error = CheckOwnWindow(hwnd)) return Fail(error);
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return Fail(ERROR_ACCESS_DENIED);
  const bool hide = (flags & AW_HIDE) != 0;
  const bool child = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
  // Hiding needs a visible window and showing a hidden one, so visibility must equal `hide`.
  if (child || static_cast<bool>(IsWindowVisible(hwnd)) != hide) return Fail(ERROR_INVALID_PARAMETER);
  const int show = (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA;
  if (!(flags & AW_BLEND)) {
    ShowWindow(hwnd, hide ? SW_HIDE : show);
    return TRUE;
  }
  // Taken before the window is shown, so time spent showing and painting it counts towards the
  // fade.
  const std::uint64_t start = dvr::clock::MonotonicMs();
  const Saved saved = SaveLayering(hwnd);
  // A layered window at opacity 128 fades to or from 128, not 255. A stored opacity without the
  // style is ignored.
  const BYTE full = saved.hadOpacity && saved.layered ? saved.opacity.alpha : 255;
  SetLayeredStyle(hwnd, true);
  if (hide) {
    StoreOpacity(hwnd, full);
    Fade(hwnd, full, 0, time, start);
    ShowWindow(hwnd, SW_HIDE);
  } else {
    // Set before ShowWindow, so the window does not appear at full opacity first.
    StoreOpacity(hwnd, 0);
    ShowWindow(hwnd, show);
    // Paints now, because the fade handles no messages that could bring a WM_PAINT later.
    UpdateWindow(hwnd);
    Fade(hwnd, 0, full, time, start);
  }
  RestoreLayering(hwnd, saved);
  return TRUE;
}
