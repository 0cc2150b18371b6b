// DrawEdge and DrawFrameControl in the classic three-dimensional look.
#include <algorithm>

#include "platform/base/rect_functions.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_metrics.h"

namespace {

// `r` and `b` are exclusive, so a line one pixel wide has r = l + 1.
void Strip(HDC dc, int l, int t, int r, int b, int color) {
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, GetSysColorBrush(color));
}

// One ring of a border: top and left in `light`, bottom and right in `dark`.
void Ring(HDC dc, RECT& r, UINT flags, int light, int dark) {
  // With no area left, nothing is drawn and the rectangle is not shrunk further.
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Top and left stop one pixel short, leaving the top-right and bottom-left corners to the dark
  // sides. In a 10 by 10 square with all sides on, the top covers columns 0 to 8 and the right
  // side all of column 9.
  if (flags & BF_TOP) Strip(dc, r.left, r.top, r.right - 1, r.top + 1, light);
  if (flags & BF_LEFT) Strip(dc, r.left, r.top, r.left + 1, r.bottom - 1, light);
  if (flags & BF_BOTTOM) Strip(dc, r.left, r.bottom - 1, r.right, r.bottom, dark);
  if (flags & BF_RIGHT) Strip(dc, r.right - 1, r.top, r.right, r.bottom, dark);
  // Shrinks only the sides that were drawn, so the next Ring call lands directly inside this one.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect || GetObjectType(dc) == 0) return FALSE;
  // Works on a copy that the rings shrink; the caller's rectangle changes only with BF_ADJUST.
  RECT r = *rect;
  if (flags & BF_MONO) {
    if (edge & BDR_OUTER) Ring(dc, r, flags, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    if (edge & BDR_INNER) Ring(dc, r, flags, COLOR_WINDOW, COLOR_WINDOW);
  } else if (flags & BF_FLAT) {
    if (edge & BDR_OUTER) Ring(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    if (edge & BDR_INNER) Ring(dc, r, flags, COLOR_BTNFACE, COLOR_BTNFACE);
  } else {
    // The outer ring has to come first, because Ring moves `r` inwards. If raised and sunken bits
    // are both set for a ring, raised wins.
    if (edge & BDR_RAISEDOUTER) Ring(dc, r, flags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER) Ring(dc, r, flags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER) Ring(dc, r, flags, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER) Ring(dc, r, flags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
    FillRect(dc, &r, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

namespace {

// A filled triangle pointing in `direction` (the DFCS_SCROLL* value).
void Arrow(HDC dc, const RECT& r, UINT direction, int color) {
  // A quarter of the shorter side, at least 2. A 16 by 16 box gives 4 strips of 1, 3, 5 and 7
  // pixels; pointing up, they fill rows 6 to 9 around column 8. An unknown direction draws
  // nothing.
  const int size = std::max(2, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)) / 4);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      case DFCS_SCROLLUP: Strip(dc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1, color); break;
      case DFCS_SCROLLDOWN: Strip(dc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1, color); break;
      case DFCS_SCROLLLEFT: Strip(dc, cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1, color); break;
      case DFCS_SCROLLRIGHT: Strip(dc, cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1, color); break;
    }
  }
}

// Takes the rectangle by value. The face is filled first because the edge is drawn over its rim; a
// flat button keeps the face alone.
void PushFrame(HDC dc, RECT r, UINT state) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (state & DFCS_FLAT) return;
  if (state & DFCS_PUSHED)
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  else
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

void CheckBox(HDC dc, const RECT& r, UINT state) {
  // At most 13 pixels, at the left edge and centred vertically: in a rectangle 20 high the box
  // starts 3 rows down.
  const int size = std::min<int>({13, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
  // BF_ADJUST leaves `box` as the area inside the two rings, so the fill and the tick cannot cover
  // the border.
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &box, GetSysColorBrush((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW));
  if (!(state & DFCS_CHECKED)) return;
  const int mark = (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
  // A tick: down-right three steps, then up-right four, three pixels thick.
  const int x = box.left + 1, y = box.top + (box.bottom - box.top) / 2 - 1;
  for (int i = 0; i < 7; ++i) {
    // Gives 0, 1, 2, 3, 2, 1, 0 over the seven columns. In the 9 by 9 interior of a full-size box
    // the tick spans columns 1 to 7 and rows 2 to 7.
    const int dy = i < 3 ? i : 4 - (i - 2);
    Strip(dc, x + i, y + dy - 1, x + i + 1, y + dy + 2, mark);
  }
}

// Paints discs over one another: a shadow disc, a smaller one inset by 2 that leaves the shadow as
// a ring, and a centre dot when checked. The DC's own pen and brush are kept from the first two
// SelectObject calls and put back at the end; results in between are just brushes selected here.
void RadioButton(HDC dc, const RECT& r, UINT state) {
  const int size = std::min<int>({12, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
  const int top = r.top + (r.bottom - r.top - size) / 2;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
  Ellipse(dc, r.left, top, r.left + size + 1, top + size + 1);
  SelectObject(dc, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_BTNFACE : COLOR_WINDOW));
  Ellipse(dc, r.left + 2, top + 2, r.left + size - 1, top + size - 1);
  if (state & DFCS_CHECKED) {
    SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
    Ellipse(dc, r.left + size / 2 - 2, top + size / 2 - 2, r.left + size / 2 + 3, top + size / 2 + 3);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!rect || GetObjectType(dc) == 0) return FALSE;
  switch (type) {
    case DFC_BUTTON:
      // The push style is tested as a bit, while radio must match the whole low byte; any other
      // style becomes a check box.
      if (state & DFCS_BUTTONPUSH) {
        PushFrame(dc, *rect, state);
      } else if ((state & 0xFF) == DFCS_BUTTONRADIO) {
        RadioButton(dc, *rect, state);
      } else {
        CheckBox(dc, *rect, state);
      }
      return TRUE;
    case DFC_SCROLL: {
      PushFrame(dc, *rect, state);
      RECT inner = *rect;
      // Moves the arrow one pixel down and right when pressed; the frame stays in place.
      if (state & DFCS_PUSHED) OffsetRect(&inner, 1, 1);
      Arrow(dc, inner, state & 0xFF, (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
      return TRUE;
    }
    // Caption and menu types end here too: nothing is drawn and the caller gets FALSE.
    default: return FALSE;
  }
}
