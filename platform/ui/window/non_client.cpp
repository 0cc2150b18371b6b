// WM_NCCALCSIZE: asking a window for its client area and keeping the answer.
#include "platform/ui/window/non_client.h"

#include <algorithm>

#include "platform/base/rect_functions.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::ui {
namespace {

bool WindowRectOf(HWND hwnd, RECT* window, RECT* client) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return false;
  *window = w->rect;
  if (client) {
    *client = ClientInWindowLocked(*w);
    OffsetRect(client, w->rect.left, w->rect.top);
  }
  return true;
}

// The procedure may have destroyed its window while it answered.
bool StillThere(HWND hwnd) {
  std::lock_guard lock(UiLock());
  return FindLocked(hwnd) != nullptr;
}

// Keeps the answer unless the window moved meanwhile (the procedure placed
// it anew, and that placement asked again).
void KeepIfStill(HWND hwnd, const RECT& window, const RECT& client) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (w && EqualRect(&w->rect, &window)) KeepClientAreaLocked(*w, window, client);
}

}  // namespace

void AskClientAreaAtCreation(HWND hwnd) {
  RECT window{};
  if (!WindowRectOf(hwnd, &window, nullptr)) return;
  RECT client = window;
  bool failed = false;
  CallProc(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client), &failed);
  if (!failed) KeepIfStill(hwnd, window, client);
}

bool AskClientArea(HWND hwnd, const RECT& window, WINDOWPOS* pos, RECT* client) {
  NCCALCSIZE_PARAMS params{};
  if (!WindowRectOf(hwnd, &params.rgrc[1], &params.rgrc[2])) return false;
  params.rgrc[0] = window;
  params.lppos = pos;
  SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  if (!StillThere(hwnd)) return false;
  *client = params.rgrc[0];
  return true;
}

void KeepClientAreaLocked(Window& w, const RECT& window, const RECT& client) {
  const RECT rule = StyleClientArea(FrameStyleLocked(w), w.exStyle, window);
  if (EqualRect(&rule, &client)) {
    w.chosenInsets.reset();
    return;
  }
  // A client area reaching beyond the window is cut to it.
  w.chosenInsets = RECT{std::max(0, client.left - window.left), std::max(0, client.top - window.top),
                        std::max(0, window.right - client.right), std::max(0, window.bottom - client.bottom)};
}

void RecalcClientArea(HWND hwnd) {
  RECT window{};
  if (!WindowRectOf(hwnd, &window, nullptr)) return;
  WINDOWPOS pos{hwnd, HWND(), window.left, window.top, window.right - window.left, window.bottom - window.top,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED};
  RECT client{};
  if (AskClientArea(hwnd, window, &pos, &client)) KeepIfStill(hwnd, window, client);
}

}  // namespace dvr::ui
