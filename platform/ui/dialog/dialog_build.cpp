// Building dialogs from templates.
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_metrics.h"
#include "platform/gdi/text.h"
#include "platform/ui/dialog/dialog_state.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_class.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr {
namespace {

// A size of zero or less becomes 8 points. Adding 36, half of 72, before the division rounds to
// the nearest pixel: 8 points give -(768 + 36) / 72 = -11. The caller owns the font returned.
HFONT MakeDialogFont(const std::string& face, int pointSize) {
  // Points at 96 pixels per inch, as a negative (character) height.
  const int height = -((pointSize > 0 ? pointSize : 8) * 96 + 36) / 72;
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                    face.empty() ? "MS Shell Dlg" : face.c_str());
}

// Without a DC, or when measuring fails, the units stay 8 by 16, so callers never scale by zero on
// those paths.
SIZE UnitsOf(HFONT font) {
  SIZE units{8, 16};
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return units;
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  SIZE extent{};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Dividing by 26 instead of 52 keeps twice the mean, so that adding 1 and halving rounds it: an
  // extent of 338 gives 13, then 14 / 2 = 7.
  if (GetTextMetrics(dc, &tm) && GetTextExtentPoint32(dc, kLetters, 52, &extent)) {
    // The mean letter width, rounded to the nearest pixel.
    units.cx = (extent.cx / 26 + 1) / 2;
    units.cy = tm.tmHeight;
  }
  // The font must leave the DC before the caller may delete it, as BaseUnitsOfFont does straight
  // after.
  SelectObject(dc, old);
  DeleteDC(dc);
  return units;
}

RECT ToPixels(SIZE units, int x, int y, int cx, int cy) {
  // Integer division cuts toward zero, so the half added takes the sign of the value and negative
  // offsets round like positive ones. With cx 7, 3 units give (21 + 2) / 4 = 5 pixels.
  const auto h = [&](int v) { return (v * units.cx + (v >= 0 ? 2 : -2)) / 4; };
  const auto v = [&](int n) { return (n * units.cy + (n >= 0 ? 4 : -4)) / 8; };
  // Position and size are rounded apart, so equal sizes give equal pixels wherever a control
  // stands. The right edge can therefore differ from the converted sum: with cx 7, x 3 and width 3
  // end at 5 + 5 = 10, while 6 units convert to 11.
  return RECT{h(x), v(y), h(x) + h(cx), v(y) + v(cy)};
}

// Grows the window so that its client area is `client` big, whatever frame
// its styles give it.
void FitClient(HWND hwnd, SIZE client) {
  RECT window{}, inner{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &inner);
  // Window size less client size is the frame, and a client rectangle starts at 0. A window 200
  // wide with a client of 184 needs 316 for a client of 300.
  const int w = client.cx + (window.right - window.left) - inner.right;
  const int h = client.cy + (window.bottom - window.top) - inner.bottom;
  SetWindowPos(hwnd, HWND(), 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Must run after FitClient, since centring uses the window's final size. A child ignores DS_CENTER
// and keeps its position in the parent's client coordinates.
void Place(HWND hwnd, const DialogTemplate& t, HWND owner, SIZE units) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  POINT at{};
  const bool child = (t.style & WS_CHILD) != 0;
  if ((t.style & DS_CENTER) && !child) {
    RECT area{};
    if (!owner || !GetWindowRect(owner, &area)) GetWindowRect(GetDesktopWindow(), &area);
    at = POINT{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
  } else {
    const RECT r = ToPixels(units, t.x, t.y, 0, 0);
    at = POINT{r.left, r.top};
    if (!child && owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &at);
  }
  SetWindowPos(hwnd, HWND(), at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MakeControls(HWND dialog, const DialogTemplate& t, HFONT font, SIZE units) {
  for (const DialogItem& item : t.items) {
    const RECT r = ToPixels(units, item.x, item.y, item.cx, item.cy);
    // A child window has no menu, so that argument carries the control id which GetDlgItem looks
    // up later. WS_POPUP is removed because it contradicts WS_CHILD.
    HWND c = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                            (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)),
                            nullptr, nullptr);
    if (!c) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (font) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

}  // namespace

SIZE BaseUnitsOfFont(const char* face, int pointSize) {
  HFONT font = MakeDialogFont(face ? face : "", pointSize);
  const SIZE units = UnitsOf(font);
  DeleteObject(font);
  return units;
}

// A null units pointer is accepted, which makes this a plain test for a dialog with recorded
// state.
bool DialogBaseUnits(HWND dialog, SIZE* units) {
  auto state = ui::FindDialogState(dialog);
  if (!state) return false;
  if (units) *units = state->baseUnits;
  return true;
}

}  // namespace dvr

using namespace dvr;

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM initParam) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HWND();
  }
  ui::RegisterDialogClass();
  // The font comes before the window because the dialog units, and so the window's size, are
  // measured from it.
  HFONT font = MakeDialogFont(t->fontFace, t->pointSize);
  const SIZE units = UnitsOf(font);
  const RECT client = ToPixels(units, 0, 0, t->cx, t->cy);
  const bool child = (t->style & WS_CHILD) != 0;
  // A child dialog keeps the given parent, while a popup is owned by the top-level window above
  // it, so a control may be passed as parent.
  const HWND owner = child ? parent : (parent ? ui::TopLevelOf(parent) : HWND());
  HWND dialog = CreateWindowEx(t->exStyle, t->className.empty() ? kDialogClassName : t->className.c_str(),
                               t->title.c_str(), t->style & ~WS_VISIBLE, 0, 0, client.right, client.bottom, owner,
                               nullptr, instance, nullptr);
  if (!dialog) {
    // No dialog state holds the font yet, so it is released here. Once ownsFont is set below, the
    // later failure path leaves the font alone.
    DeleteObject(font);
    return HWND();
  }
  auto state = ui::AddDialogState(dialog);
  state->font = font;
  state->ownsFont = true;
  state->baseUnits = units;
  // Set only after CreateWindowEx returns, so the procedure sees none of the messages sent during
  // creation, but is in place before WM_SETFONT and WM_INITDIALOG.
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  FitClient(dialog, SIZE{client.right, client.bottom});
  Place(dialog, *t, owner, units);
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!MakeControls(dialog, *t, font, units)) {
    // Kept aside because DestroyWindow may replace the error that tells the caller why a control
    // failed.
    const DWORD error = GetLastError();
    DestroyWindow(dialog);
    SetLastError(error);
    return HWND();
  }
  // Chosen before WM_INITDIALOG, so controls which the handler enables or disables do not change
  // this choice.
  HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
  const LRESULT focus = SendMessage(dialog, WM_INITDIALOG, static_cast<WPARAM>(first.value), initParam);
  // The handler may have destroyed the dialog, and its handle must then be neither used nor
  // returned.
  if (!IsWindow(dialog)) return HWND();
  if (focus && first) {
    SetFocus(first);
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
  }
  if (t->style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM initParam) {
  const int id = ResourceNumber(name);
  auto t = id < 0 ? nullptr : FindDialogTemplate(id);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return HWND();
  }
  // The local t lives until the call returns, so the template stays valid throughout the build,
  // including the WM_INITDIALOG handler.
  return CreateDialogIndirectParam(instance, t.get(), parent, proc, initParam);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  SIZE units{};
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!DialogBaseUnits(dialog, &units)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const RECT r = ToPixels(units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // The far corner is converted as a point of its own, not as left plus width, so rectangles
  // sharing an edge still meet after mapping.
  const RECT corner = ToPixels(units, rect->right, rect->bottom, 0, 0);
  *rect = RECT{r.left, r.top, corner.left, corner.top};
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // Measured on the first call and kept for the life of the process.
  static const SIZE units = BaseUnitsOfFont("MS Shell Dlg", 8);
  return static_cast<LONG>(MAKELONG(units.cx, units.cy));
}
