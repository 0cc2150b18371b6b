// The header control's flat look.
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/listview/header_state.h"
#include "platform/ui/listview/item_images.h"

namespace dvr::hdr {
namespace {

void DrawOwner(State& s, HDC dc, int index, const RECT& rect) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_HEADER;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  // Shown as pressed only until the press turns into a drag.
  dis.itemState = (s.mode == Mode::kPress && s.hot == index) ? ODS_SELECTED : 0;
  dis.hwndItem = s.hwnd;
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = static_cast<ULONG_PTR>(s.items[index].data);
  HWND owner = ctl::NotifyTarget(s.hwnd);
  if (!owner) return;
  // Whatever font, colours or clipping the parent selects is undone, so it does not carry over to
  // the items painted next.
  int saved = SaveDC(dc);
  SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc, saved);
}

void DrawItem(State& s, HDC dc, int index, const RECT& rect) {
  const Item& item = s.items[index];
  bool pressed = s.mode == Mode::kPress && s.hot == index;
  ctl::FillRectColor(dc, rect, pressed ? ctl::kPressedColor : GetSysColor(COLOR_BTNFACE));
  // The background and divider come before the owner-draw branch, so the parent paints on top of
  // them and may cover them.
  RECT divider{rect.right - 1, rect.top, rect.right, rect.bottom};
  ctl::FillRectColor(dc, divider, ctl::kFrameColor);
  if (item.fmt & HDF_OWNERDRAW) {
    DrawOwner(s, dc, index, rect);
    return;
  }
  RECT text{rect.left + 6, rect.top, rect.right - 6, rect.bottom};
  int cx = 0, cy = 0;
  // The image is left out when the column has no more room than its width. With the item at 0 to
  // 100 and a 16 pixel image, the text area is 6 to 94, the image goes at 6 and the text then
  // starts at 25.
  if ((item.fmt & HDF_IMAGE) && views::ImageSize(s.images, &cx, &cy) && text.right - text.left > cx) {
    views::DrawImage(s.images, item.image, dc, text.left, rect.top + (rect.bottom - rect.top - cy) / 2);
    text.left += cx + 3;
  }
  // The alignment is a two-bit value, so it is masked and compared whole; anything but right or
  // centre is drawn left.
  UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
               : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                             : DT_LEFT;
  DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
           align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

void Paint(State& s, WPARAM wParam) {
  ctl::PaintDc paint(s.hwnd, wParam, ctl::FontOf(s));
  HDC dc = paint.dc();
  RECT client = ctl::ClientRect(s.hwnd);
  ctl::FillRectColor(dc, client, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // Goes by display order, while `index` still names the item; items of zero width are skipped.
  for (int index : s.order) {
    RECT rect = ItemRect(s, index);
    if (rect.right > rect.left) DrawItem(s, dc, index, rect);
  }
  // Drawn last so that the line runs unbroken under all items, owner-drawn ones included.
  RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
  ctl::FillRectColor(dc, bottom, ctl::kFrameColor);
}

}  // namespace dvr::hdr
