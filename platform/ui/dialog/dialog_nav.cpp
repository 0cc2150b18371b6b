#include "platform/ui/dialog/dialog_nav.h"

#include <algorithm>

#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace {

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)); }

bool IsControlParent(HWND hwnd) { return (ExStyle(hwnd) & WS_EX_CONTROLPARENT) != 0; }

// The control's own state: a dialog is built hidden, and its controls
// count before it shows.
bool Usable(HWND hwnd) { return (Style(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// A new child joins its siblings at the end of the list, so the sibling
// list is the creation order.
void AppendInOrder(HWND parent, std::vector<HWND>* out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsControlParent(c)) {
      if (Usable(c)) AppendInOrder(c, out);
    } else {
      out->push_back(c);
    }
  }
}


}  // namespace

namespace dvr {

std::vector<HWND> DialogOrder(HWND dialog) {
  std::vector<HWND> out;
  AppendInOrder(dialog, &out);
  return out;
}

}  // namespace dvr

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  const std::vector<HWND> order = dvr::DialogOrder(dialog);
  const int n = static_cast<int>(order.size());
  if (n == 0) return control;
  int at = static_cast<int>(std::find(order.begin(), order.end(), control) - order.begin());
  const int step = previous ? -1 : 1;
  if (at == n) at = previous ? 0 : n - 1;  // no (known) control: start from the end that wraps to the first
  for (int i = 1; i <= n; ++i) {
    HWND c = order[static_cast<size_t>(((at + step * i) % n + n) % n)];
    if (c == control) break;
    if ((Style(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  const std::vector<HWND> order = dvr::DialogOrder(dialog);
  auto it = std::find(order.begin(), order.end(), control);
  if (it == order.end()) return control;
  // The group: back to the control that starts it, on to the next start.
  auto begin = it;
  while (begin != order.begin() && !(Style(*begin) & WS_GROUP)) --begin;
  auto end = it + 1;
  while (end != order.end() && !(Style(*end) & WS_GROUP)) ++end;
  const int n = static_cast<int>(end - begin);
  const int at = static_cast<int>(it - begin);
  const int step = previous ? -1 : 1;
  for (int i = 1; i < n; ++i) {
    HWND c = begin[((at + step * i) % n + n) % n];
    if (Usable(c)) return c;
  }
  return control;
}
