// What every standard control shares: its state object behind the window,
// notifications to the parent, colours from the parent, the font, the
// paint DC, and text measuring. Internal to the controls.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/window/input_port.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/window/caret.h"
#include "platform/ui/dialog/dialog_codes.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/scroll_bar.h"
#include "platform/ui/controls/controls.h"
#include "platform/base/rect_functions.h"
#include "platform/ui/ui.h"

// F4 drops a combo box's list.
#ifndef VK_F4
#define VK_F4 0x73
#endif

namespace dvr::ctl {

// The base of every control's state. The window's first extra bytes hold a
// pointer to it from WM_NCCREATE to WM_NCDESTROY, so a subclass that
// replaced the procedure still reaches the state through the class
// procedure it calls.
struct ControlState {
  virtual ~ControlState() = default;
  HWND hwnd;
  HFONT font = nullptr;  // null: the default GUI font
};

inline constexpr int kStateBytes = sizeof(LONG_PTR);

// Registers one control class with room for the state pointer.
void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style = CS_DBLCLKS, int extraBytes = 0);

template <class T>
T* StateOf(HWND hwnd) {
  return dynamic_cast<T*>(reinterpret_cast<ControlState*>(GetWindowLongPtr(hwnd, 0)));
}
// Binds a new state to the window (on WM_NCCREATE).
void AttachState(HWND hwnd, std::unique_ptr<ControlState> state);
// Frees the window's state (on WM_NCDESTROY).
void FreeState(HWND hwnd);
// The window's WS_HSCROLL / WS_VSCROLL are for a window of its own (a
// combo box's list): its frame keeps no room for them and shows no bar,
// whenever they are set. Called before the frame is first measured
// (WM_NCCREATE).
void KeepScrollStylesOffFrame(HWND hwnd);

// The window notifications go to: the parent of a child, else the owner.
HWND NotifyTarget(HWND hwnd);
// WM_COMMAND (id, code) to the parent; the control may be gone afterwards.
void Command(HWND hwnd, int code);
// WM_NOTIFY with the header filled in; the parent's answer.
LRESULT Notify(HWND hwnd, NMHDR* header, UINT code);

// Asks `colorSource` (normally the parent) for the control's colours with
// `message` (WM_CTLCOLOREDIT, …): the DC gets default colours first, then
// whatever the parent sets; a parent that gives no brush leaves the
// defaults for that kind.
HBRUSH ControlColors(HWND hwnd, HDC dc, UINT message, HWND colorSource = HWND());

HFONT FontOf(const ControlState& state);
// WM_SETFONT / WM_GETFONT; true when handled.
bool HandleFont(ControlState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The start of a control's procedure: WM_NCCREATE binds a new state, and
// a window without one (before WM_NCCREATE, after WM_NCDESTROY) gets the
// default handling. Null when the message was answered here, with the
// answer in *answer.
template <class T>
T* BoundState(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  if (message == WM_NCCREATE) AttachState(hwnd, std::make_unique<T>());
  T* s = message == WM_NCCREATE ? nullptr : StateOf<T>(hwnd);
  if (!s) *answer = DefWindowProc(hwnd, message, wParam, lParam);
  return s;
}

// The start of a plain control's procedure: BoundState, and the font
// messages answered too.
template <class T>
T* ControlEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  T* s = BoundState<T>(hwnd, message, wParam, lParam, answer);
  if (!s) return nullptr;
  *answer = 0;
  return HandleFont(*s, message, wParam, lParam, answer) ? nullptr : s;
}

// WM_SETTEXT and WM_ENABLE of a control that shows its text and state:
// the default handling, then a repaint.
LRESULT DefaultThenRedraw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The end of every control's procedure, for what it did not answer itself:
// the state is freed on WM_NCDESTROY, the background is never erased apart
// (each control paints its whole client area), the rest is DefWindowProc's.
LRESULT ControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The DC of a WM_PAINT: the one in wParam (WM_PRINTCLIENT style) or
// BeginPaint's; the control's font selected, released at the end.
class PaintDc {
 public:
  PaintDc(HWND hwnd, WPARAM wParam, HFONT font);
  ~PaintDc();
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  bool own_;
  PAINTSTRUCT ps_{};
  HDC dc_;
  HGDIOBJ oldFont_;
};

// A DC to measure text in the font, for as long as the object lives.
class MeasureDc {
 public:
  explicit MeasureDc(HFONT font);
  ~MeasureDc();
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  HDC dc() const { return dc_; }
  int Width(const std::string& text) const;
  int LineHeight() const;

 private:
  HDC dc_;
  HGDIOBJ oldFont_;
};

// The line height of a font (its tmHeight).
int FontHeight(HFONT font);

// Whole-window repaint request.
void Redraw(HWND hwnd, bool erase = true);

bool KeyDown(int vk);  // GetKeyState's high bit
DWORD StyleOf(HWND hwnd);
RECT ClientRect(HWND hwnd);
POINT PointOf(LPARAM lParam);
HWND HwndFromParam(LPARAM lParam);
LPARAM ParamFromHwnd(HWND hwnd);
std::string WindowTextOf(HWND hwnd);

// Flat look: fills a one-pixel frame.
void FrameRectColor(HDC dc, const RECT& rect, COLORREF color);
void FillRectColor(HDC dc, const RECT& rect, COLORREF color);

}  // namespace dvr::ctl
