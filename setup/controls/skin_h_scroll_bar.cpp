/*
 * Keeps a scroll position and the thumb's pixel offset in step and reports changes to the parent.
 * Arrow steps and SetPos change the position and derive the thumb from it; a track press or a drag
 * goes the other way, from thumb to position. User actions end in Report, which sends its message
 * synchronously, so the position is stored before it is called.
 */
#include "setup/controls/skin_h_scroll_bar.h"

#include <algorithm>
#include <cstdlib>

#include "setup/controls/skin_cutout.h"

IMPLEMENT_DYNAMIC(CSkinHScrollBar, CSkinScrollBase)

BEGIN_MESSAGE_MAP(CSkinHScrollBar, CSkinScrollBase)
  ON_WM_ENABLE()
END_MESSAGE_MAP()

CSkinHScrollBar::~CSkinHScrollBar() {
  // The window goes before the images it draws.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinHScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, HBITMAP hSource,
                             const RECT* pFirst, const RECT* pSecond, const RECT* pThumb, const RECT* pTrack) {
  const bool vertical = (dwStyle & SBS_VERT) != 0;
  const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  if (length < kShortest) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!CreateBar(dwStyle, rect, pParentWnd, nID)) return FALSE;
  const RECT* pieces[4] = {pFirst, pSecond, pThumb, pTrack};
  for (int i = 0; i < 4; ++i) corvane::controls::CopySkinCutout(this, hSource, pieces[i], m_images[i]);
  // The base class gets pointers into m_images, so the array must outlive the window; the
  // destructor sees to that. A piece that could not be copied leaves its bitmap empty and does not
  // fail Create.
  SetImages(&m_images[0], &m_images[1], &m_images[2], &m_images[3]);
  m_pOwner = pParentWnd;
  RecomputeThumb();
  return TRUE;
}

void CSkinHScrollBar::SetRange(int nMin, int nMax, BOOL bRedraw) {
  m_nMin = nMin;
  m_nMax = nMax;
  // Only the distance between the limits counts: 10 to 30 gives positions 0 to 20.
  m_nRange = std::abs(nMax - nMin);
  m_nThumb = ThumbFromPos();
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
}

int CSkinHScrollBar::SetPos(int nPos, BOOL bRedraw) {
  const int previous = m_nPos;
  m_nPos = nPos;
  RecomputeThumb();
  if (bRedraw && GetSafeHwnd()) Invalidate(TRUE);
  return previous;
}

int CSkinHScrollBar::ThumbFromPos() const {
  const int track = TrackLength();
  // Nothing to travel or nothing to show: the thumb rests at the start.
  if (m_nRange == 0 || track <= 0) return kArrowSize;
  // Scales the position to the track, rounds to the nearest pixel and adds the first arrow's
  // length. With a track of 100 and a range of 50, position 10 lands 20 pixels past the arrow;
  // PosFromThumb turns those 20 pixels back into 10.
  const int thumb = static_cast<int>(static_cast<double>(track) * m_nPos / m_nRange + 0.5) + kArrowSize;
  return ClampThumb(thumb);
}

int CSkinHScrollBar::PosFromThumb(int thumb) const {
  const int track = TrackLength();
  if (m_nRange == 0 || track <= 0) return 0;
  const int pos = static_cast<int>(static_cast<double>(m_nRange) / track * (ClampThumb(thumb) - kArrowSize) + 0.5);
  return std::clamp(pos, 0, m_nRange);
}

void CSkinHScrollBar::RecomputeThumb() { MoveThumb(ThumbFromPos()); }

void CSkinHScrollBar::Report(int code) {
  // Does nothing until Create has set the owner, or once the owner's window is gone.
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return;
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(m_nPos));
  m_pOwner->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, wParam,
                        static_cast<LPARAM>(static_cast<std::uint32_t>(m_hWnd)));
}

void CSkinHScrollBar::StepToStart() {
  m_nPos = std::max(m_nPos - 1, 0);
  RecomputeThumb();
  Report(SB_LINELEFT);
}

void CSkinHScrollBar::StepToEnd() {
  m_nPos = std::min(m_nPos + 1, m_nRange);
  RecomputeThumb();
  Report(SB_LINERIGHT);
}

void CSkinHScrollBar::PressTrack(CPoint point) {
  const int thumb = ClampThumb(Along(point) - kArrowSize / 2);
  m_nPos = PosFromThumb(thumb);
  // The thumb stays at the pixel asked for and is not recomputed from the rounded position.
  MoveThumb(thumb);
  Report(SB_THUMBTRACK);
}

void CSkinHScrollBar::DragThumb(int thumb) {
  m_nPos = PosFromThumb(thumb);
  Report(SB_THUMBTRACK);
}

void CSkinHScrollBar::Released() { Report(SB_ENDSCROLL); }

void CSkinHScrollBar::OnEnable(BOOL bEnable) {
  CSkinScrollBase::OnEnable(bEnable);
  Invalidate(TRUE);
}
