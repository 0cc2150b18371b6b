/*
 * Keeps a position within a range and draws it as a flat thumb on a track. Mouse and key handlers
 * turn input into a position, hand it to MoveTo, which clamps, stores and invalidates, and then
 * report to the parent through Notify. PosAt and ThumbRect are the two directions of one mapping
 * between pixels and positions, both resting on the client width less the thumb, so a change to
 * one needs the same change in the other.
 */
#include "setup/controls/skin_slider.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr int kThumbWidth = 9;
constexpr int kTrackHeight = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CSkinSlider, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CSkinSlider::~CSkinSlider() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinSlider::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", kSliderStyle, rect, pParent, nID);
}

void CSkinSlider::SetRange(int nMin, int nMax, BOOL bRedraw) {
  m_nMin = std::min(nMin, nMax);
  m_nMax = std::max(nMin, nMax);
  // A narrower range moves the position without telling the parent: at 100, a range of 10 to 90
  // leaves it at 90.
  m_nPos = std::clamp(m_nPos, m_nMin, m_nMax);
  if (bRedraw && m_hWnd) Invalidate(FALSE);
}

void CSkinSlider::SetPos(int nPos) { MoveTo(nPos); }

BOOL CSkinSlider::MoveTo(int nPos) {
  nPos = std::clamp(nPos, m_nMin, m_nMax);
  if (nPos == m_nPos) return FALSE;
  m_nPos = nPos;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

int CSkinSlider::PosAt(int x) const {
  CRect client;
  GetClientRect(&client);
  const int travel = client.Width() - kThumbWidth;
  if (travel <= 0 || m_nMax == m_nMin) return m_nMin;
  // The mouse holds the thumb by its middle. With a width of 209 the travel is 200, and x = 54
  // lies 50 along; over 0 to 100 that gives (50 * 100 + 100) / 200 = 25.
  const int along = std::clamp(x - kThumbWidth / 2, 0, travel);
  // Rounded to the nearest position.
  return m_nMin + (along * (m_nMax - m_nMin) + travel / 2) / travel;
}

CRect CSkinSlider::ThumbRect() const {
  CRect client;
  GetClientRect(&client);
  const int travel = std::max(client.Width() - kThumbWidth, 0);
  // A range of a single value would divide by zero here, so its thumb stays at the left end.
  const int left = m_nMax == m_nMin ? 0 : (m_nPos - m_nMin) * travel / (m_nMax - m_nMin);
  return CRect(left, 1, left + kThumbWidth, std::max(client.Height() - 1, 2));
}

void CSkinSlider::Notify(UINT nCode) {
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, static_cast<WORD>(m_nPos)), static_cast<LPARAM>(static_cast<std::uint32_t>(m_hWnd)));
  }
}

void CSkinSlider::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  // Inset by half a thumb, so the track ends under the thumb's middle at either extreme.
  CRect track(kThumbWidth / 2, (client.Height() - kTrackHeight) / 2, client.Width() - kThumbWidth / 2,
              (client.Height() + kTrackHeight) / 2);
  dc.Draw3dRect(&track, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect thumb = ThumbRect();
  dc.FillSolidRect(&thumb, ::GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&thumb, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

// Claims the erasing as done, because OnPaint fills the whole client area; erasing first would
// only flicker.
BOOL CSkinSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinSlider::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  ::SetCapture(m_hWnd);
  // Together with the capture, this keeps the drag going when the mouse leaves the window.
  m_bTracking = TRUE;
  MoveTo(PosAt(point.x));
  Notify(SB_THUMBTRACK);
}

void CSkinSlider::OnMouseMove(UINT, CPoint point) {
  if (m_bTracking && MoveTo(PosAt(point.x))) Notify(SB_THUMBTRACK);
}

void CSkinSlider::OnLButtonUp(UINT, CPoint) {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  ::ReleaseCapture();
  Notify(SB_ENDSCROLL);
}

void CSkinSlider::OnKeyDown(UINT nChar, UINT, UINT) {
  // At least 1, so Page Up and Page Down still move in a range shorter than ten.
  const int page = std::max((m_nMax - m_nMin) / 10, 1);
  UINT code;
  switch (nChar) {
    case VK_LEFT: MoveTo(m_nPos - 1); code = SB_LINELEFT; break;
    case VK_RIGHT: MoveTo(m_nPos + 1); code = SB_LINERIGHT; break;
    case VK_PRIOR: MoveTo(m_nPos - page); code = SB_PAGELEFT; break;
    case VK_NEXT: MoveTo(m_nPos + page); code = SB_PAGERIGHT; break;
    case VK_HOME: MoveTo(m_nMin); code = SB_LEFT; break;
    case VK_END: MoveTo(m_nMax); code = SB_RIGHT; break;
    default: return;
  }
  // Sent even when the key could not move the thumb any further.
  Notify(code);
  Notify(SB_ENDSCROLL);
}

// Without this a dialog would take the arrow keys to move the focus between its controls.
UINT CSkinSlider::OnGetDlgCode() { return DLGC_WANTARROWS; }

namespace corvane::controls {

int CreateSkinSlider(SkinSequence& sequence, CSkinSlider*& pSlot, UINT nId, CWnd* pParent) {
  return FillSkinSlot(sequence, pSlot, nId, [&](CSkinSlider& slider) {
    slider.Create(sequence.Rect(nId), pParent, SkinSequence::SkinId(nId));
  });
}

}  // namespace corvane::controls
