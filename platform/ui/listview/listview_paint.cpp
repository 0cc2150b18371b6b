// The list view's painting, with the custom-draw stages.
#include <algorithm>

#include "platform/ui/listview/item_images.h"
#include "platform/ui/listview/listview_state.h"

namespace dvr::lv {
namespace {

constexpr COLORREF kGridColor = 0x00D0D0D0;

struct Draw {
  State& s;
  HDC dc;
  bool focused;
};

LRESULT Custom(Draw& d, DWORD stage, const RECT& rc, int row, int sub, NMLVCUSTOMDRAW* cd) {
  *cd = NMLVCUSTOMDRAW{};
  cd->nmcd.dwDrawStage = stage;
  cd->nmcd.hdc = d.dc;
  cd->nmcd.rc = rc;
  cd->nmcd.dwItemSpec = static_cast<DWORD_PTR>(row < 0 ? 0 : row);
  if (row >= 0) {
    const Row& r = d.s.rows[row];
    cd->nmcd.uItemState = ((r.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((r.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
    cd->nmcd.lItemlParam = r.data;
  }
  cd->clrText = d.s.text;
  cd->clrTextBk = d.s.textBk;
  cd->iSubItem = sub;
  return ctl::Notify(d.s.hwnd, &cd->nmcd.hdr, NM_CUSTOMDRAW);
}

bool ShowsSelection(const Draw& d) {
  return d.focused || (ctl::StyleOf(d.s.hwnd) & LVS_SHOWSELALWAYS);
}

void DrawCell(Draw& d, int row, int column, const RECT& cell, COLORREF text, COLORREF back) {
  const Row& r = d.s.rows[row];
  bool selected = (r.state & LVIS_SELECTED) && ShowsSelection(d);
  bool wholeRow = (d.s.exStyle & LVS_EX_FULLROWSELECT) || column == 0;
  if (selected && wholeRow) {
    ctl::FillRectColor(d.dc, cell, d.focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
    text = d.focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
  } else if (back != CLR_NONE && back != CLR_DEFAULT) {
    ctl::FillRectColor(d.dc, cell, back);
  }
  int sub = d.s.columns[column].subItem;
  const std::string empty;
  const std::string& label = sub < static_cast<int>(r.texts.size()) ? r.texts[sub] : empty;
  HDITEM item{};
  item.mask = HDI_FORMAT;
  SendMessage(d.s.header, HDM_GETITEM, column, reinterpret_cast<LPARAM>(&item));
  UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
  RECT box{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
  int cx = 0, cy = 0;
  if (sub == 0 && views::ImageSize(d.s.images[LVSIL_SMALL], &cx, &cy)) {
    int x = cell.left + 2 + r.indent * cx;
    if (x + cx <= cell.right) views::DrawImage(d.s.images[LVSIL_SMALL], r.image, d.dc, x, cell.top + (cell.bottom - cell.top - cy) / 2);
    box.left = x + cx + 4;
  }
  SetTextColor(d.dc, text);
  DrawText(d.dc, label.c_str(), static_cast<int>(label.size()), &box,
           align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawOwner(Draw& d, int row, const RECT& rect) {
  DRAWITEMSTRUCT dis{};
  const Row& r = d.s.rows[row];
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(d.s.hwnd));
  dis.itemID = static_cast<UINT>(row);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ((r.state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((r.state & LVIS_FOCUSED) && d.focused ? ODS_FOCUS : 0);
  dis.hwndItem = d.s.hwnd;
  dis.hDC = d.dc;
  dis.rcItem = rect;
  dis.itemData = static_cast<ULONG_PTR>(r.data);
  HWND owner = ctl::NotifyTarget(d.s.hwnd);
  if (!owner) return;
  int saved = SaveDC(d.dc);
  SendMessage(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(d.dc, saved);
}

void DrawRow(Draw& d, int row, LRESULT paintAnswer) {
  RECT rect = RowRect(d.s, row);
  NMLVCUSTOMDRAW cd{};
  LRESULT answer = CDRF_DODEFAULT;
  if (paintAnswer & CDRF_NOTIFYITEMDRAW) answer = Custom(d, CDDS_ITEMPREPAINT, rect, row, 0, &cd);
  else cd.clrText = d.s.text, cd.clrTextBk = d.s.textBk;
  if (!IsWindow(d.s.hwnd) || row >= static_cast<int>(d.s.rows.size())) return;
  if (!(answer & CDRF_SKIPDEFAULT)) {
    if (ctl::StyleOf(d.s.hwnd) & LVS_OWNERDRAWFIXED) {
      DrawOwner(d, row, rect);
    } else {
      for (int pos = 0; pos < static_cast<int>(d.s.columns.size()); ++pos) {
        int column = static_cast<int>(SendMessage(d.s.header, HDM_ORDERTOINDEX, pos, 0));
        RECT cell = rect;
        if (!ColumnSpan(d.s, column, &cell.left, &cell.right) || cell.right <= cell.left) continue;
        COLORREF text = cd.clrText, back = cd.clrTextBk;
        if (answer & CDRF_NOTIFYSUBITEMDRAW) {
          NMLVCUSTOMDRAW sub{};
          LRESULT subAnswer = Custom(d, CDDS_ITEMPREPAINT | CDDS_SUBITEM, cell, row, column, &sub);
          if (subAnswer & CDRF_SKIPDEFAULT) continue;
          text = sub.clrText, back = sub.clrTextBk;
        }
        DrawCell(d, row, column, cell, text, back);
      }
    }
    if ((d.s.rows[row].state & LVIS_FOCUSED) && d.focused) DrawFocusRect(d.dc, &rect);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) Custom(d, CDDS_ITEMPOSTPAINT, rect, row, 0, &cd);
}

void DrawGrid(Draw& d, const RECT& client, int rows) {
  int h = RowHeight(d.s), top = HeaderHeight(d.s);
  for (int y = top + h - 1; y < client.bottom && rows > 0; y += h) {
    ctl::FillRectColor(d.dc, RECT{client.left, y, client.right, y + 1}, kGridColor);
  }
  for (int c = 0; c < static_cast<int>(d.s.columns.size()); ++c) {
    int left = 0, right = 0;
    if (ColumnSpan(d.s, c, &left, &right)) ctl::FillRectColor(d.dc, RECT{right - 1, top, right, client.bottom}, kGridColor);
  }
}

}  // namespace

void Paint(State& s, WPARAM wParam) {
  ctl::PaintDc paint(s.hwnd, wParam, ctl::FontOf(s));
  Draw d{s, paint.dc(), GetFocus() == s.hwnd};
  RECT client = ctl::ClientRect(s.hwnd);
  NMLVCUSTOMDRAW cd{};
  LRESULT answer = Custom(d, CDDS_PREPAINT, client, -1, 0, &cd);
  if (!IsWindow(s.hwnd) || (answer & CDRF_SKIPDEFAULT)) return;
  if (s.bk != CLR_NONE) ctl::FillRectColor(d.dc, client, s.bk);
  SetBkMode(d.dc, TRANSPARENT);
  int count = static_cast<int>(s.rows.size());
  int last = std::min(count, s.top + CountPerPage(s) + 1);
  for (int row = s.top; row < last && IsWindow(s.hwnd); ++row) DrawRow(d, row, answer);
  if (!IsWindow(s.hwnd)) return;
  if (s.exStyle & LVS_EX_GRIDLINES) DrawGrid(d, client, count);
  if (answer & CDRF_NOTIFYPOSTPAINT) Custom(d, CDDS_POSTPAINT, client, -1, 0, &cd);
}

}  // namespace dvr::lv
