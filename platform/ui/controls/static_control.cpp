// STATIC: labels, bitmaps, frames, owner-drawn statics.
#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

// Draws labels, bitmaps, filled or outlined rectangles and etched lines, chosen by the type bits
// of the window style. StaticProc gets the state from ControlEntry, and Paint reads the style
// afresh each time, then turns to the parent, PaintFrame, the bitmap or the text. The one thing
// stored here is the bitmap handle. It is borrowed: STM_SETIMAGE replaces it and nothing here
// deletes it, so the caller has to keep the bitmap alive while the control shows it.
struct StaticState : ControlState {
  HBITMAP image = nullptr;
};

UINT Kind(DWORD style) { return style & SS_TYPEMASK; }

// Translates the style into DrawText flags. Types without a case of their own, SS_LEFT among them,
// are aligned left and wrapped.
UINT TextFormat(DWORD style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
  switch (Kind(style)) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT | DT_SINGLELINE;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so the wrapping chosen above has to be
  // taken out again; this must therefore come after the switch.
  if (style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  return format;
}

void PaintFrame(HDC dc, RECT client, UINT kind) {
  COLORREF dark = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHIGHLIGHT);
  switch (kind) {
    case SS_BLACKRECT:
      return FillRectColor(dc, client, GetSysColor(COLOR_WINDOWFRAME));
    case SS_GRAYRECT:
      return FillRectColor(dc, client, dark);
    case SS_WHITERECT:
      return FillRectColor(dc, client, GetSysColor(COLOR_WINDOW));
    case SS_BLACKFRAME:
      return FrameRectColor(dc, client, GetSysColor(COLOR_WINDOWFRAME));
    case SS_GRAYFRAME:
      return FrameRectColor(dc, client, dark);
    case SS_WHITEFRAME:
      return FrameRectColor(dc, client, GetSysColor(COLOR_WINDOW));
    case SS_ETCHEDHORZ:
      // The etched line is two pixels thick, dark above light, at the top of the control; a taller
      // control shows its background below it.
      FillRectColor(dc, RECT{client.left, client.top, client.right, client.top + 1}, dark);
      return FillRectColor(dc, RECT{client.left, client.top + 1, client.right, client.top + 2}, light);
    case SS_ETCHEDVERT:
      FillRectColor(dc, RECT{client.left, client.top, client.left + 1, client.bottom}, dark);
      return FillRectColor(dc, RECT{client.left + 1, client.top, client.left + 2, client.bottom}, light);
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
      return;
  }
}

void AskOwner(HWND hwnd, HDC dc) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = ClientRect(hwnd);
  if (HWND parent = NotifyTarget(hwnd)) {
    // The parent may select fonts, colours or a clip region and leave them behind; restoring the
    // saved state keeps them out of what follows on this DC.
    int saved = SaveDC(dc);
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
  }
}

void Paint(StaticState& s, WPARAM wParam) {
  HWND hwnd = s.hwnd;
  PaintDc paint(hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  DWORD style = StyleOf(hwnd);
  UINT kind = Kind(style);
  RECT client = ClientRect(hwnd);
  // Decided before ControlColors and the background fill: the owner does the whole drawing,
  // background included.
  if (kind == SS_OWNERDRAW) return AskOwner(hwnd, dc);
  HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC);
  bool frameOnly = kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME;
  // The filled types cover the area themselves, while the frames leave their middle open and need
  // the background first: SS_GRAYRECT (5) skips the brush, SS_GRAYFRAME (8) gets it.
  if (!frameOnly || kind >= SS_BLACKFRAME) FillRect(dc, &client, brush);
  if (style & SS_SUNKEN) {
    RECT edge = client;
    // BF_ADJUST shrinks the rectangle to the space inside the edge, so that the contents do not
    // paint over it.
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    client = edge;
  }
  if (frameOnly || kind >= SS_ETCHEDHORZ) return PaintFrame(dc, client, kind);
  if (kind == SS_BITMAP) {
    SIZE size = BitmapSize(s.image);
    int x = client.left, y = client.top;
    if (style & SS_CENTERIMAGE) {
      // A bitmap 4 pixels wide in a control of 20 starts at (20 - 4) / 2 = 8. One larger than the
      // control gets a negative offset, so its middle is what shows.
      x += (client.right - client.left - size.cx) / 2;
      y += (client.bottom - client.top - size.cy) / 2;
    }
    return DrawBitmapAt(dc, s.image, x, y);
  }
  if (kind == SS_ICON) return;
  std::string text = WindowTextOf(hwnd);
  // Has to follow ControlColors, so that the grey of a disabled control wins over a text colour
  // set by the parent.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, TextFormat(style));
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  auto* s = ControlEntry<StaticState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  switch (message) {
    case WM_PAINT:
      Paint(*s, wParam);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
      // Both messages change what Paint shows, the text or its grey colour, so the control is
      // redrawn once the default handling has taken effect.
      return DefaultThenRedraw(hwnd, message, wParam, lParam);
    case STM_SETIMAGE:
    case STM_GETIMAGE: {
      // Read before it may be replaced, so that one return serves both messages: the previous
      // bitmap when setting, the present one when getting. Other image types change nothing and
      // answer 0.
      HBITMAP old = s->image;
      if (message == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
        s->image = reinterpret_cast<HBITMAP>(lParam);
        Redraw(hwnd);
      }
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(old) : 0;
    }
    case WM_NCHITTEST:
      if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (StyleOf(hwnd) & SS_NOTIFY) Command(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & SS_NOTIFY) Command(hwnd, STN_DBLCLK);
      return 0;
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
