/*
 * Supplies the plumbing that control procedures share, from registering a class to painting and
 * measuring. AttachState hands a heap-allocated state to the window, which owns it until
 * ControlDefault sees WM_NCDESTROY and FreeState deletes it. Notifications go out with SendMessage
 * to the window that NotifyTarget picks, so the receiver's handler has finished when the helper
 * returns. PaintDc and MeasureDc keep a font selected for as long as they live and put the old one
 * back at the end.
 */
#include "platform/ui/controls/control_support.h"

#include <vector>

#include "platform/ui/core/ui_internal.h"

namespace dvr::ctl {

void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, int extraBytes) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  // The state pointer sits at offset 0, so a control's own extra bytes start at kStateBytes.
  wc.cbWndExtra = kStateBytes + extraBytes;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void AttachState(HWND hwnd, std::unique_ptr<ControlState> state) {
  // The field has no initial value, so it is set before the state can be reached through the
  // window.
  state->hwnd = hwnd;
  SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state.release()));
}

void FreeState(HWND hwnd) {
  // The slot is emptied before the delete, so StateOf finds null from then on and a second call
  // deletes nothing.
  auto* state = reinterpret_cast<ControlState*>(SetWindowLongPtr(hwnd, 0, 0));
  delete state;
}

void KeepScrollStylesOffFrame(HWND hwnd) {
  // Held until the flag is written, since the window record is looked up and changed under this
  // lock.
  std::lock_guard lock(ui::UiLock());
  if (ui::Window* w = ui::FindLocked(hwnd)) w->barStylesElsewhere = true;
}

LRESULT DefaultThenRedraw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
  Redraw(hwnd);
  return r;
}

LRESULT ControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  // The state is gone before DefWindowProc runs, so a caller must not use its state pointer after
  // this returns.
  if (message == WM_NCDESTROY) FreeState(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND NotifyTarget(HWND hwnd) {
  if (StyleOf(hwnd) & WS_CHILD) return GetParent(hwnd);
  return GetWindow(hwnd, GW_OWNER);
}

void Command(HWND hwnd, int code) {
  HWND target = NotifyTarget(hwnd);
  if (!target) return;
  SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), static_cast<WORD>(code)),
              ParamFromHwnd(hwnd));
}

LRESULT Notify(HWND hwnd, NMHDR* header, UINT code) {
  header->hwndFrom = hwnd;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header->code = code;
  HWND target = NotifyTarget(hwnd);
  if (!target) return 0;
  return SendMessage(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HBRUSH ControlColors(HWND hwnd, HDC dc, UINT message, HWND colorSource) {
  HBRUSH fallback = ui::DefaultControlColors(dc, message);
  HWND source = colorSource ? colorSource : NotifyTarget(hwnd);
  HBRUSH brush = nullptr;
  if (source) {
    brush = reinterpret_cast<HBRUSH>(SendMessage(source, message, reinterpret_cast<WPARAM>(dc), ParamFromHwnd(hwnd)));
  }
  return brush ? brush : fallback;
}

HFONT FontOf(const ControlState& state) {
  return state.font ? state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool HandleFont(ControlState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_SETFONT) {
    state.font = reinterpret_cast<HFONT>(wParam);
    // The low word of lParam is the sender's redraw flag.
    if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(state.hwnd);
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(state.font);
    return true;
  }
  return false;
}

PaintDc::PaintDc(HWND hwnd, WPARAM wParam, HFONT font) : hwnd_(hwnd), own_(wParam == 0) {
  // Only a DC from BeginPaint is closed with EndPaint; one passed in wParam remains the caller's.
  dc_ = own_ ? BeginPaint(hwnd, &ps_) : reinterpret_cast<HDC>(wParam);
  oldFont_ = SelectObject(dc_, font);
}

PaintDc::~PaintDc() {
  // The control's font leaves the DC before the DC is given back, so the font can be deleted
  // later.
  if (oldFont_) SelectObject(dc_, oldFont_);
  if (own_) EndPaint(hwnd_, &ps_);
}

MeasureDc::MeasureDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) { oldFont_ = SelectObject(dc_, font); }

MeasureDc::~MeasureDc() {
  if (oldFont_) SelectObject(dc_, oldFont_);
  DeleteDC(dc_);
}

int MeasureDc::Width(const std::string& text) const {
  if (text.empty()) return 0;
  SIZE size{};
  GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int MeasureDc::LineHeight() const {
  TEXTMETRIC tm{};
  GetTextMetrics(dc_, &tm);
  // Falls back to 13 when the metrics give no usable height, so callers never get zero or less.
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

int FontHeight(HFONT font) { return MeasureDc(font).LineHeight(); }

void Redraw(HWND hwnd, bool erase) { InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE); }

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

RECT ClientRect(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

POINT PointOf(LPARAM lParam) {
  // The cast to SHORT keeps the sign: 0xFFFF becomes -1, as happens when a captured mouse moves
  // left of the window.
  return POINT{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
               static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

HWND HwndFromParam(LPARAM lParam) { return HWND(static_cast<std::uint32_t>(lParam)); }

// Going through an unsigned 32-bit value avoids sign extension, and HwndFromParam gets the same
// handle back.
LPARAM ParamFromHwnd(HWND hwnd) { return static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)); }

std::string WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLength(hwnd);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  int got = GetWindowText(hwnd, buffer.data(), length + 1);
  // Uses the count actually copied, which may be smaller than the length asked for before.
  return std::string(buffer.data(), static_cast<std::size_t>(got));
}

void FrameRectColor(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

void FillRectColor(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace dvr::ctl
