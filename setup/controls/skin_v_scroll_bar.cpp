/*
 * Keeps a skinned thumb and a list control's scroll position in step, in both directions. Update
 * maps the list's position to a thumb offset, and DragThumb runs the same proportion backwards.
 * Arrow and track presses go through Scroll, which sends the list an ordinary scroll message and
 * then calls Update to read back where the list really stopped. The list pointer is borrowed, and
 * the code that uses it checks that it and its window exist.
 */
#include "setup/controls/skin_v_scroll_bar.h"

IMPLEMENT_DYNAMIC(CSkinVScrollBar, CSkinScrollBase)

CSkinVScrollBar::~CSkinVScrollBar() {
  // Destroyed here, while this class's overrides are still in place.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinVScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CListCtrl* pList, CBitmap* pFirst,
                             CBitmap* pSecond, CBitmap* pThumb, CBitmap* pTrack) {
  // m_pList is set once the window exists; until then Update and Scroll return at once.
  if (!CreateBar(dwStyle, rect, pParentWnd, 0xFFFF)) return FALSE;
  m_pList = pList;
  SetImages(pFirst, pSecond, pThumb, pTrack);
  return TRUE;
}

// Update divides by this, so a list with nothing to scroll, or no list, counts as 1.
int CSkinVScrollBar::Limit() const {
  const int limit = m_pList && m_pList->GetSafeHwnd() ? m_pList->GetScrollLimit(Bar()) : 0;
  return limit == 0 ? 1 : limit;
}

void CSkinVScrollBar::Update() {
  if (!GetSafeHwnd() || !m_pList || !m_pList->GetSafeHwnd()) return;
  GetClientRect(&m_rcClient);
  const int track = TrackLength();
  const int pos = m_pList->GetScrollPos(Bar());
  // Adding 0.5 rounds to the nearest pixel. With a track of 200, a limit of 50 and position 10,
  // the offset is 200 / 50 * 10 = 40, counted from the end of the first arrow.
  const int thumb = track <= 0 ? kArrowSize : static_cast<int>(static_cast<double>(track) / Limit() * pos + 0.5) + kArrowSize;
  MoveThumb(thumb);
}

void CSkinVScrollBar::Scroll(int code) {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  // Sent, not posted, so the list has already moved when Update reads its position.
  m_pList->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
  Update();
}

// SB_LINEUP and SB_LINELEFT have the same value, as do SB_LINEDOWN and SB_LINERIGHT, so the arrows
// serve both orientations.
void CSkinVScrollBar::StepToStart() { Scroll(SB_LINEUP); }

void CSkinVScrollBar::StepToEnd() { Scroll(SB_LINEDOWN); }

void CSkinVScrollBar::PressTrack(CPoint point) {
  m_bTrackHeld = TRUE;
  SetTimer(kFirstRepeatTimer, kFirstRepeatMs, nullptr);
  // The first step is made at once, so even a short click scrolls.
  RepeatTrack(point);
}

void CSkinVScrollBar::RepeatTrack(CPoint point) {
  // Once the thumb has come under the pointer it stays there, rather than
  // stepping back and forth around it.
  const int at = Along(point);
  if (at >= m_nThumb && at < m_nThumb + kArrowSize) return;
  const bool toEnd = at >= m_nThumb + kArrowSize;
  if (IsVertical()) Scroll(toEnd ? SB_PAGEDOWN : SB_PAGEUP);
  else Scroll(toEnd ? SB_LINERIGHT : SB_LINELEFT);
}

void CSkinVScrollBar::DragThumb(int thumb) {
  const int track = TrackLength();
  if (!m_pList || !m_pList->GetSafeHwnd() || track <= 0) return;
  // The inverse of Update: with a limit of 50 and a track of 200, a thumb 40 pixels past the arrow
  // means position 10.
  const double target = static_cast<double>(Limit()) / track * (thumb - kArrowSize);
  const int pos = m_pList->GetScrollPos(Bar());
  if (IsVertical()) {
    CRect first;
    m_pList->GetItemRect(0, &first, LVIR_BOUNDS);
    const int rows = static_cast<int>(target - pos);
    // LVM_SCROLL takes pixels, while the vertical position counts rows, so the rows are multiplied
    // by the height of the first one.
    m_pList->Scroll(CSize(0, first.Height() * rows));
  } else {
    m_pList->Scroll(CSize(static_cast<int>(target) - pos, 0));
  }
}
