/*
 * Turns a static window into a skinned scroll bar with geometry, drawing and mouse handling, and
 * leaves the meaning of a position to virtual calls. CreateBar takes the client size on which the
 * thumb limits and the arrow hit tests rest. DrawParts records in m_rcThumb where the thumb went,
 * and the mouse handlers test against that rectangle, so a moved thumb has to be drawn before it
 * can be hit in its new place. A press sets a held or grabbed flag, OnTimer and OnMouseMove act on
 * the flags, and OnLButtonUp steps, notifies the derived bar and clears them.
 */
#include "setup/controls/skin_scroll_base.h"

#include <algorithm>

#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_cutout.h"

namespace {
constexpr COLORREF kArrowFrame = 0x76554C;
constexpr UINT kRepeatMs = 100;
// Hovering takes no mouse capture, so this poll is what notices that the pointer has left the
// window.
constexpr UINT kHotCheckMs = 50;
}  // namespace

IMPLEMENT_DYNAMIC(CSkinScrollBase, CStatic)

BEGIN_MESSAGE_MAP(CSkinScrollBase, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CSkinScrollBase::CreateBar(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Set before Create, because WM_SIZE can arrive during creation and lead through OnSize to
  // RecomputeThumb.
  m_bVertical = (dwStyle & SBS_VERT) != 0;
  // SS_NOTIFY: a static ignores the mouse otherwise.
  if (!CStatic::Create("", dwStyle | SS_NOTIFY, rect, pParentWnd, nID)) return FALSE;
  GetClientRect(&m_rcClient);
  return TRUE;
}

void CSkinScrollBase::SetImages(CBitmap* pFirst, CBitmap* pSecond, CBitmap* pThumb, CBitmap* pTrack) {
  m_pImages[0] = pFirst;
  m_pImages[1] = pSecond;
  m_pImages[2] = pThumb;
  m_pImages[3] = pTrack;
}

int CSkinScrollBase::Length() const { return m_bVertical ? m_rcClient.Height() : m_rcClient.Width(); }

int CSkinScrollBase::ClampThumb(int thumb) const {
  // A bar too short for a track keeps its thumb at the start.
  if (TrackLength() <= 0) return kArrowSize;
  // At length 175 the limits are 25 and 125. At length 60 the upper one would be 10, below the
  // lower, which std::clamp does not allow.
  return std::clamp(thumb, kArrowSize, Length() - 2 * kArrowSize);
}

void CSkinScrollBase::MoveThumb(int thumb) {
  m_nThumb = ClampThumb(thumb);
  Redraw();
}

CRect CSkinScrollBase::Square(int along) const {
  if (m_bVertical) return CRect(0, along, m_rcClient.right, along + kArrowSize);
  return CRect(along, 0, along + kArrowSize, m_rcClient.bottom);
}

void CSkinScrollBase::Draw(CDC& dc) {
  corvane::controls::DrawOffscreen(dc, m_rcClient, [this](CDC& memory) { DrawParts(memory); });
}

void CSkinScrollBase::DrawParts(CDC& memory) {
  memory.FillSolidRect(&m_rcClient, RGB(255, 255, 255));
  auto piece = [&memory](CBitmap* image, const CRect& to) {
    if (image && !to.IsRectEmpty()) corvane::controls::DrawSkinCutout(memory, to, *image, nullptr);
  };
  CBrush frame;
  frame.CreateSolidBrush(kArrowFrame);
  const CRect first = Square(0), second = Square(Length() - kArrowSize);
  piece(m_pImages[0], first);
  memory.FrameRect(&first, &frame);
  piece(m_pImages[1], second);
  memory.FrameRect(&second, &frame);
  const int end = Length() - kArrowSize;
  if (HasThumb()) {
    const CRect thumb = Square(m_nThumb);
    CRect before = first, after = second;
    if (m_bVertical) {
      before = CRect(0, kArrowSize, m_rcClient.right, thumb.top);
      after = CRect(0, thumb.bottom, m_rcClient.right, end);
    } else {
      before = CRect(kArrowSize, 0, thumb.left, m_rcClient.bottom);
      after = CRect(thumb.right, 0, end, m_rcClient.bottom);
    }
    piece(m_pImages[3], before);
    piece(m_pImages[3], after);
    piece(m_pImages[2], thumb);
    m_rcThumb = thumb;
  } else {
    piece(m_pImages[3], m_bVertical ? CRect(0, kArrowSize, m_rcClient.right, end)
                                    : CRect(kArrowSize, 0, end, m_rcClient.bottom));
    // An empty rectangle contains no point, so a bar without a thumb can be neither grabbed nor
    // hot.
    m_rcThumb = CRect(-1, -1, -1, -1);
  }
}

void CSkinScrollBase::Redraw() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  Draw(dc);
}

void CSkinScrollBase::OnPaint() {
  CPaintDC dc(this);
  Draw(dc);
}

BOOL CSkinScrollBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinScrollBase::OnLButtonDown(UINT, CPoint point) {
  ::SetCapture(m_hWnd);
  const int at = Along(point);
  if (m_rcThumb.PtInRect(point)) {
    m_bGrabbed = TRUE;
  } else if (at < kArrowSize) {
    // The step itself comes at the release; holding only repeats it.
    m_bFirstHeld = TRUE;
    SetTimer(kFirstRepeatTimer, kFirstRepeatMs, nullptr);
  } else if (at >= Length() - kArrowSize) {
    m_bSecondHeld = TRUE;
    SetTimer(kFirstRepeatTimer, kFirstRepeatMs, nullptr);
  } else {
    // No timer is started and m_bTrackHeld is not set here; a derived bar that wants RepeatTrack
    // has to do both.
    PressTrack(point);
  }
}

void CSkinScrollBase::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kFirstRepeatTimer:
      // SetTimer keeps firing, so the wait is stopped by hand. The flags are checked again because
      // a WM_TIMER already queued survives KillTimer.
      KillTimer(kFirstRepeatTimer);
      if (m_bFirstHeld || m_bSecondHeld || m_bTrackHeld) SetTimer(kRepeatTimer, kRepeatMs, nullptr);
      return;
    case kRepeatTimer: {
      if (m_bFirstHeld) StepToStart();
      if (m_bSecondHeld) StepToEnd();
      if (m_bTrackHeld) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        RepeatTrack(cursor);
      }
      return;
    }
    case kHotTimer: {
      CPoint cursor;
      ::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      if (!m_rcThumb.PtInRect(cursor)) {
        m_bHot = FALSE;
        KillTimer(kHotTimer);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        Redraw();
      }
      return;
    }
    default: CStatic::OnTimer(nIDEvent);
  }
}

void CSkinScrollBase::OnMouseMove(UINT, CPoint point) {
  const BOOL hot = m_rcThumb.PtInRect(point);
  if (m_bGrabbed) {
    m_bDragging = TRUE;
    const int thumb = ClampThumb(Along(point) - kArrowSize / 2);
    // The derived bar gets the limited value first; placing the thumb afterwards keeps it with the
    // pointer even where the position is coarser than a pixel.
    DragThumb(thumb);
    MoveThumb(thumb);
  }
  if (hot != m_bHot) {
    m_bHot = hot;
    Invalidate(TRUE);
    SetTimer(kHotTimer, kHotCheckMs, nullptr);
  }
}

void CSkinScrollBase::OnLButtonUp(UINT, CPoint point) {
  RecomputeThumb();
  KillTimer(kRepeatTimer);
  KillTimer(kFirstRepeatTimer);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (Square(0).PtInRect(point)) StepToStart();
  else if (Square(Length() - kArrowSize).PtInRect(point)) StepToEnd();
  if (m_rcThumb.PtInRect(point)) {
    m_bHot = TRUE;
    Invalidate(TRUE);
    SetTimer(kHotTimer, kHotCheckMs, nullptr);
  }
  m_bFirstHeld = m_bSecondHeld = m_bTrackHeld = FALSE;
  // Called while the grab and drag flags still stand, so the derived bar can tell how the press
  // was used.
  Released();
  m_bGrabbed = m_bDragging = FALSE;
}

void CSkinScrollBase::OnSize(UINT nType, int cx, int cy) {
  CStatic::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  RecomputeThumb();
}
