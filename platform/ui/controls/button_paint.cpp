// BUTTON: the flat look, or WM_DRAWITEM for owner-drawn buttons.
#include <algorithm>

#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

constexpr int kBoxSize = 13;

// BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask: one bit picks a side, both
// centre, and neither takes the caller's default. BS_VCENTER does the same for top and bottom,
// with neither bit meaning centred.
UINT TextFormat(DWORD style, UINT horizontalDefault) {
  UINT format = DT_NOCLIP;
  UINT h = style & BS_CENTER;
  if (h == BS_LEFT) format |= DT_LEFT;
  else if (h == BS_RIGHT) format |= DT_RIGHT;
  else if (h == BS_CENTER) format |= DT_CENTER;
  else format |= horizontalDefault;
  if (style & BS_MULTILINE) {
    format |= DT_WORDBREAK;
  } else {
    format |= DT_SINGLELINE;
    UINT v = style & BS_VCENTER;
    format |= v == BS_TOP ? DT_TOP : v == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
  }
  return format;
}

void DrawLabel(HWND hwnd, HDC dc, RECT rect, UINT format, bool focused) {
  std::string text = WindowTextOf(hwnd);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  if (focused && !text.empty()) {
    RECT measure = rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    // DT_CALCRECT measures from the top left; put the box where the text went.
    int w = measure.right - measure.left, h = measure.bottom - measure.top;
    // In a rect 100 wide starting at 17, centred text 40 wide gives left 17 + 30 = 47 and right
    // 87; inflated by 1 that is 46 to 88, then cut to the rect.
    RECT box = rect;
    if (format & DT_CENTER) box.left += (rect.right - rect.left - w) / 2;
    else if (format & DT_RIGHT) box.left = rect.right - w;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) box.top += (rect.bottom - rect.top - h) / 2;
    box.right = box.left + w;
    box.bottom = box.top + h;
    InflateRect(&box, 1, 1);
    IntersectRect(&box, &box, &rect);
    DrawFocusRect(dc, &box);
  }
}

// Also draws check boxes and radio buttons with BS_PUSHLIKE, for which a set check looks pressed.
// The order matters, as later layers cover earlier ones: brush, pressed colour, frame, label.
void PaintPush(HWND hwnd, HDC dc, const ButtonPaintState& st, DWORD style) {
  RECT client = ClientRect(hwnd);
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORBTN);
  FillRect(dc, &client, brush);
  if (st.pushed || st.check) FillRectColor(dc, client, kPressedColor);
  bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  FrameRectColor(dc, client, isDefault ? GetSysColor(COLOR_WINDOWFRAME) : kFrameColor);
  if (isDefault) {
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    FrameRectColor(dc, inner, GetSysColor(COLOR_WINDOWFRAME));
  }
  RECT label = client;
  InflateRect(&label, -3, -2);
  if (st.pushed) OffsetRect(&label, 1, 1);
  if ((style & BS_BITMAP) && st.image) {
    SIZE size = BitmapSize(st.image);
    // Centres the bitmap: a client 100 wide gives a label from 3 to 97, so a bitmap 16 wide starts
    // at 3 + (94 - 16) / 2 = 42.
    DrawBitmapAt(dc, st.image, label.left + (label.right - label.left - size.cx) / 2,
                 label.top + (label.bottom - label.top - size.cy) / 2);
    if (st.focused) DrawFocusRect(dc, &label);
    return;
  }
  // No focus is passed on: a push button marks it along its frame below, not round the text.
  DrawLabel(hwnd, dc, label, TextFormat(style, DT_CENTER), false);
  if (st.focused) {
    RECT focus = client;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawCheckMark(HDC dc, const RECT& box, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ old = SelectObject(dc, pen);
  // The offsets fit the 13-pixel box: a short stroke down from (3, 6) to (5, 9), then a long one
  // up to (10, 3).
  POINT points[3] = {{box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}};
  Polyline(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawBox(HDC dc, RECT box, bool radio, const ButtonPaintState& st, bool enabled) {
  COLORREF face = st.pushed || !enabled ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  COLORREF mark = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  if (radio) {
    HBRUSH brush = CreateSolidBrush(face);
    HPEN pen = CreatePen(PS_SOLID, 1, kFrameColor);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (st.check) {
      HBRUSH dot = CreateSolidBrush(mark);
      SelectObject(dc, dot);
      SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
      // Takes the dot's brush out of the DC so that it can be deleted.
      SelectObject(dc, brush);
      DeleteObject(dot);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    return;
  }
  FillRectColor(dc, box, face);
  FrameRectColor(dc, box, kFrameColor);
  if (st.check == BST_CHECKED) DrawCheckMark(dc, box, mark);
  if (st.check == BST_INDETERMINATE) {
    RECT inner = box;
    InflateRect(&inner, -3, -3);
    FillRectColor(dc, inner, GetSysColor(COLOR_GRAYTEXT));
  }
}

void PaintCheck(HWND hwnd, HDC dc, const ButtonPaintState& st, DWORD style, bool radio) {
  RECT client = ClientRect(hwnd);
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  // In a client 21 high the box starts at (21 - 13) / 2 = 4; BS_TOP alone puts it 1 pixel below
  // the top instead.
  int top = client.top + (client.bottom - client.top - kBoxSize) / 2;
  if ((style & BS_VCENTER) == BS_TOP) top = client.top + 1;
  bool boxRight = (style & BS_LEFTTEXT) != 0;
  RECT box{boxRight ? client.right - kBoxSize : client.left, top, 0, top + kBoxSize};
  box.right = box.left + kBoxSize;
  DrawBox(dc, box, radio, st, IsWindowEnabled(hwnd) != 0);
  RECT label = client;
  if (boxRight) label.right = box.left - 4;
  else label.left = box.right + 4;
  if (style & BS_PUSHLIKE) label = client;
  DrawLabel(hwnd, dc, label, TextFormat(style, DT_LEFT), st.focused);
}

void PaintGroupBox(HWND hwnd, HDC dc) {
  RECT client = ClientRect(hwnd);
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC);
  std::string text = WindowTextOf(hwnd);
  MeasureDc m(FontOf(*StateOf<ControlState>(hwnd)));
  int h = m.LineHeight();
  RECT frame = client;
  frame.top += h / 2;
  FrameRectColor(dc, frame, kFrameColor);
  if (text.empty()) return;
  // This patch hides the frame behind the title, so it must be filled after the frame is drawn. A
  // title 50 wide gives a patch from 8 to 62 and text from 10, leaving 2 pixels on each side.
  RECT label{client.left + 8, client.top, client.left + 8 + m.Width(text) + 4, client.top + h};
  FillRect(dc, &label, brush);
  label.left += 2;
  DrawLabel(hwnd, dc, label, DT_LEFT | DT_SINGLELINE | DT_NOCLIP, false);
}

void AskOwner(HWND hwnd, HDC dc, const ButtonPaintState& st) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = 0;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED) | (st.check ? ODS_CHECKED : 0);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = ClientRect(hwnd);
  HWND parent = NotifyTarget(hwnd);
  if (!parent) return;
  // The owner may select its own objects and colours; restoring the DC undoes that. `dis` lives on
  // the stack, so the parent may use it only during the message.
  int saved = SaveDC(dc);
  SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

}  // namespace

// A zero size stands for a null handle or one GetObject cannot read; DrawBitmapAt relies on it to
// draw nothing.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) {
  SIZE size = BitmapSize(bitmap);
  if (!size.cx) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  // Releases the bitmap from the memory DC, since it can be in only one DC at a time and the next
  // paint selects it again.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void PaintButton(HWND hwnd, HDC dc, const ButtonPaintState& st) {
  DWORD style = StyleOf(hwnd);
  switch (style & BS_TYPEMASK) {
    case BS_OWNERDRAW:
      return AskOwner(hwnd, dc, st);
    case BS_GROUPBOX:
      return PaintGroupBox(hwnd, dc);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      // Clearing the kind bits leaves a plain BS_PUSHBUTTON, so PaintPush draws the single frame.
      if (style & BS_PUSHLIKE) return PaintPush(hwnd, dc, st, style & ~BS_TYPEMASK);
      return PaintCheck(hwnd, dc, st, style, false);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      if (style & BS_PUSHLIKE) return PaintPush(hwnd, dc, st, style & ~BS_TYPEMASK);
      return PaintCheck(hwnd, dc, st, style, true);
    default:
      return PaintPush(hwnd, dc, st, style);
  }
}

}  // namespace dvr::ctl
