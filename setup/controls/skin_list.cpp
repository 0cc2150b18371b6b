/*
 * Runs a list view whose scroll bars, corner and border lines are separate windows placed around
 * it in the parent. Create shrinks the list to make room, takes over its header, copies the skin
 * pieces and then makes, places and shows the decorations, in that order. Afterwards moves and
 * show or hide messages on the list are passed on to the decorations, while wheel, key, erase and
 * paint handling refreshes the bars from the list. The original style bits are kept, because they
 * decide which decorations appear.
 */
#include "setup/controls/skin_list.h"

#include <cstdlib>

#include "platform/mfc/wnd_map.h"
#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_cutout.h"

namespace {
constexpr DWORD kVerticalBarStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY | SBS_VERT;
constexpr DWORD kHorizontalBarStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
constexpr DWORD kCornerStyle = WS_CHILD | WS_GROUP | SS_NOTIFY;
constexpr DWORD kLineStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_NOTIFY | SS_CENTER;
constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr COLORREF kWhite = RGB(255, 255, 255);
}  // namespace

IMPLEMENT_DYNAMIC(CSkinList, CListCtrl)

BEGIN_MESSAGE_MAP(CSkinList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSkinList::OnCustomDraw)
  ON_WM_SHOWWINDOW()
  ON_WM_MOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_ERASEBKGND()
  ON_WM_NCCALCSIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinList::~CSkinList() {
  // The list and its header go before the objects that route their
  // messages; the decorations in the parent go with their own objects.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, HBITMAP hSource,
                       const RECT* const pImages[kImageCount]) {
  // Stored before the border and scroll bits are stripped, since ShowDecorations reads them from
  // here later.
  m_dwCreateStyle = dwStyle;
  m_rcCreate = rect;
  DWORD style = dwStyle;
  CRect place = rect;
  const bool border = (style & WS_BORDER) != 0;
  style &= ~WS_BORDER;
  if (style & WS_HSCROLL) {
    style &= ~WS_HSCROLL;
    place.bottom -= kBarWidth;
  } else if (border) {
    // The list gives up the pixels its decorations need, so both together stay inside rect. With a
    // border and no bars, a rect of 10, 10, 210, 110 leaves the list 11, 10, 209, 109; the top
    // edge is not moved.
    place.bottom -= 1;
  }
  if (style & WS_VSCROLL) {
    style &= ~WS_VSCROLL;
    place.right -= kBarWidth;
  } else if (border) {
    place.right -= 1;
  }
  if (border) place.left += 1;
  if (!CListCtrl::Create(style, place, pParentWnd, nID)) return FALSE;

  // The list view draws no bars of its own without the scroll styles, so
  // there is nothing more to switch off.
  const HWND header = dvr::mfc::HwndOf(SendMessage(LVM_GETHEADER));
  if (!header || !m_wndHeader.SubclassWindow(header)) return FALSE;
  // Piece numbers start at 1 and array indexes at 0, so piece 9 is stored in m_images[8].
  auto image = [pImages](int state) { return pImages ? pImages[state - 1] : nullptr; };
  // The header's background and separator are required. The other pieces are optional: their copy
  // results are ignored, and a bar or corner that lacks a piece is not created.
  if (!corvane::controls::CopySkinCutout(this, hSource, image(9), m_images[8]) || !corvane::controls::CopySkinCutout(this, hSource, image(10), m_images[9]))
    return FALSE;
  m_wndHeader.SetBitmaps(&m_images[8], &m_images[9]);
  m_wndHeader.SetFont("Microsoft Sans Serif", 17);
  for (int state : {1, 2, 3, 4, 5, 6, 7, 8, 11}) corvane::controls::CopySkinCutout(this, hSource, image(state), m_images[state - 1]);
  MakeDecorations(pParentWnd);
  PlaceDecorations();
  ShowDecorations(TRUE);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CSkinList::MakeDecorations(CWnd* pParent) {
  auto all = [this](int first) {
    for (int i = first; i < first + 4; ++i)
      if (!m_images[i].GetSafeHandle()) return false;
    return true;
  };
  const CRect start(0, 0, kBarWidth, CSkinScrollBase::kShortest);
  // Pieces 0 to 3 serve the vertical bar, 4 to 7 the horizontal one and 10 the corner. The windows
  // are children of the list's parent, so the list has to move and hide them itself.
  if (all(0)) m_wndVBar.Create(kVerticalBarStyle, start, pParent, this, &m_images[0], &m_images[1], &m_images[2], &m_images[3]);
  if (all(4)) {
    m_wndHBar.Create(kHorizontalBarStyle, CRect(0, 0, CSkinScrollBase::kShortest, kBarWidth), pParent, this,
                     &m_images[4], &m_images[5], &m_images[6], &m_images[7]);
  }
  if (m_images[10].GetSafeHandle()) m_wndCorner.Create(kCornerStyle, CRect(0, 0, kBarWidth, kBarWidth), pParent, this, &m_images[10]);
  for (CStatic* line : {&m_wndLineLeft, &m_wndLineBottom, &m_wndLineRight}) line->Create("", kLineStyle, CRect(0, 0, 1, 1), pParent, 0xFFFF);
  // Set last: move and show messages that arrive while the list is still being created find this
  // flag clear and leave the decorations alone.
  m_bDecorated = TRUE;
}

void CSkinList::PlaceDecorations() {
  CWnd* parent = GetParent();
  if (!m_bDecorated || !parent) return;
  CRect r;
  GetWindowRect(&r);
  // The decorations are positioned in the parent's client coordinates, so the list's screen
  // rectangle is converted first.
  parent->ScreenToClient(&r);
  const int height = r.Height();
  auto place = [](CWnd& wnd, int x, int y, int cx, int cy) {
    if (wnd.GetSafeHwnd()) wnd.SetWindowPos(nullptr, x, y, cx, cy, kPlace);
  };
  place(m_wndVBar, r.right, r.top, kBarWidth, height);
  place(m_wndHBar, r.left - 1, r.bottom, r.Width() + 2, kBarWidth);
  place(m_wndCorner, r.right, r.bottom, kBarWidth, kBarWidth);
  place(m_wndLineLeft, r.left - 1, r.top, 1, height);
  // Starts one pixel left and runs two pixels wider than the list, to meet both side lines. For a
  // list from 11 to 209 it covers 10 to 210, the full width given to Create.
  place(m_wndLineBottom, r.left - 1, r.bottom, r.Width() + 2, 1);
  place(m_wndLineRight, r.right, r.top, 1, height);
  UpdateBars();
}

void CSkinList::ShowDecorations(BOOL bShow) {
  if (!m_bDecorated) return;
  const bool border = (m_dwCreateStyle & WS_BORDER) != 0;
  const bool wantH = (m_dwCreateStyle & WS_HSCROLL) != 0;
  const bool wantV = (m_dwCreateStyle & WS_VSCROLL) != 0;
  auto show = [](CWnd& wnd, bool visible) {
    // SW_SHOWNA shows a decoration without activating it, so the focus stays where it was.
    if (wnd.GetSafeHwnd()) wnd.ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
  };
  const bool hBar = bShow && wantH && m_wndHBar.GetSafeHwnd();
  const bool vBar = bShow && wantV && m_wndVBar.GetSafeHwnd();
  show(m_wndLineLeft, bShow && border);
  show(m_wndHBar, hBar);
  // A line is shown only on a side for which no scroll bar was requested; the bar takes that edge
  // otherwise.
  show(m_wndLineBottom, bShow && border && !wantH);
  show(m_wndVBar, vBar);
  show(m_wndLineRight, bShow && border && !wantV);
  // The corner only fills the gap where two bars meet.
  show(m_wndCorner, hBar && vBar);
}

void CSkinList::UpdateBars() {
  if (m_wndVBar.GetSafeHwnd()) m_wndVBar.Update();
  if (m_wndHBar.GetSafeHwnd()) m_wndHBar.Update();
}

void CSkinList::OnCustomDraw(NMHDR*, LRESULT* pResult) { *pResult = CDRF_DODEFAULT; }

void CSkinList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  LOGFONT lf{};
  if (CFont* font = GetFont()) font->GetLogFont(&lf);
  // A negative lfHeight gives the character height and a positive one the cell height; the sign is
  // dropped, so -13 gives rows of 13.
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::abs(lf.lfHeight));
}

void CSkinList::OnShowWindow(BOOL bShow, UINT nStatus) {
  CListCtrl::OnShowWindow(bShow, nStatus);
  // The decorations are not children of the list, so hiding the list would otherwise leave them on
  // screen.
  ShowDecorations(bShow);
}

void CSkinList::OnMove(int x, int y) {
  CListCtrl::OnMove(x, y);
  PlaceDecorations();
}

BOOL CSkinList::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL result = CListCtrl::OnMouseWheel(nFlags, zDelta, pt);
  // The base class scrolls first, so the bars read the new position; the key handlers keep the
  // same order.
  UpdateBars();
  return result;
}

void CSkinList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  UpdateBars();
}

void CSkinList::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CListCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
  UpdateBars();
}

BOOL CSkinList::OnEraseBkgnd(CDC*) {
  UpdateBars();
  // The background is filled in OnPaint's offscreen bitmap, so nothing is erased here.
  return FALSE;
}

void CSkinList::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  // What is still due is painted at the old size before the frame moves.
  UpdateWindow();
  CListCtrl::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CSkinList::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // Tested after the CPaintDC is made, because its constructor validates the update region;
  // without that, WM_PAINT would keep coming back.
  if (client.IsRectEmpty()) return;
  if (m_wndHeader.GetSafeHwnd() && m_wndHeader.IsWindowVisible()) {
    CRect header;
    m_wndHeader.GetWindowRect(&header);
    ScreenToClient(&header);
    // The header is a child window that paints itself, so its area is cut out and the list's
    // bitmap does not cover it.
    paint.ExcludeClipRect(&header);
  }
  corvane::controls::DrawOffscreen(paint, client, [&](CDC& memory) {
    memory.FillSolidRect(&client, kWhite);
    // Setting the colour repaints, so only when it differs.
    if (GetTextBkColor() != kWhite) SetTextBkColor(kWhite);
    UpdateBars();
    // Given a DC in wParam, the list view draws its items into that DC, here the offscreen one,
    // and not on the screen.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
  });
}
