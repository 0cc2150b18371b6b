// The state of a list, header or tree window, held while the window's
// procedure runs.
//
// These windows send their parent notices in the middle of their work
// (LVN_ITEMCHANGING, NM_CLICK, TVN_SELCHANGED, HDN_ENDDRAG, …), and a
// parent may destroy the window from any of them (a page that closes on a
// double click). WM_NCDESTROY only lets go of the state; it is freed when
// the outermost call into the window returns, so the code on the way out
// finds IsWindow false instead of freed memory. Internal.
#pragma once

#include "platform/ui/controls/control_support.h"

namespace dvr::views {

struct HeldState : ctl::ControlState {
  int calls = 0;          // calls into the window's procedure now running
  bool released = false;  // WM_NCDESTROY came: free at the end of the outermost call
};

// Runs `body` (answering an LRESULT) with `state` held.
template <class Body>
LRESULT Hold(HeldState* state, Body&& body) {
  ++state->calls;
  LRESULT result = body();
  if (--state->calls == 0 && state->released) delete state;
  return result;
}

// For WM_NCDESTROY, inside Hold: the window lets go of its state.
inline void Release(HWND hwnd, HeldState& state) {
  SetWindowLongPtr(hwnd, 0, 0);
  state.released = true;
}

// A key pressed in a list or tree view goes to the parent first
// (LVN_KEYDOWN / TVN_KEYDOWN with that notice's structure); false when the
// parent destroyed the window meanwhile.
template <class KeyDownNotice>
bool KeyNotified(HWND hwnd, WPARAM vk, UINT code) {
  KeyDownNotice nm{};
  nm.wVKey = static_cast<WORD>(vk);
  ctl::Notify(hwnd, &nm.hdr, code);
  return IsWindow(hwnd) != FALSE;
}

// WM_SETFOCUS / WM_KILLFOCUS of a list or tree view: the parent hears
// NM_SETFOCUS / NM_KILLFOCUS, then the view repaints its focused row,
// unless the parent destroyed it.
inline void FocusChanged(HWND hwnd, UINT message) {
  NMHDR nm{};
  ctl::Notify(hwnd, &nm, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
  if (IsWindow(hwnd)) ctl::Redraw(hwnd, false);
}

}  // namespace dvr::views
