/*
 * Draws shares of a whole as pie slices. Each segment stores the two points that bound it, chained
 * so that one starts where its predecessor ends; AddSegment and Relink get these points from
 * PointAt, which reads the centre and steps that Layout measured. Adding or changing a segment
 * only invalidates the window, and OnPaint turns the stored points into slices. The window must
 * exist before segments are added, as Layout has no client rectangle until then.
 */
#include "setup/controls/round_gauge.h"

namespace {

constexpr DWORD kGaugeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
constexpr int kWhole = 100;
constexpr int kQuarter = 25;
constexpr int kStepsAcross = 50;

bool ValidShare(int share) { return share >= 0 && share <= kWhole; }

}  // namespace

BEGIN_MESSAGE_MAP(CRoundGauge, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CRoundGauge::~CRoundGauge() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CRoundGauge::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", kGaugeStyle, rect, pParent, nID);
}

BOOL CRoundGauge::PreCreateWindow(CREATESTRUCT& cs) {
  // The pie leaves its corners unpainted; with this style the siblings beneath are painted first,
  // so their pixels show there.
  cs.dwExStyle |= WS_EX_TRANSPARENT;
  return CWnd::PreCreateWindow(cs);
}

int CRoundGauge::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  Layout();
  return 0;
}

void CRoundGauge::Layout() {
  if (GetSafeHwnd()) GetClientRect(&m_rcPie);
  m_ptCentre = CPoint(m_rcPie.left + m_rcPie.Width() / 2, m_rcPie.top + m_rcPie.Height() / 2);
  m_Step = CSize(m_rcPie.Width() / kStepsAcross, m_rcPie.Height() / kStepsAcross);
}

CPoint CRoundGauge::PointAt(int p) const {
  if (p <= kQuarter) return CPoint(m_ptCentre.x + m_Step.cx * p, m_rcPie.top + m_Step.cy * p);
  if (p <= 2 * kQuarter) {
    const int q = p - kQuarter;
    return CPoint(m_rcPie.right - m_Step.cx * q, m_ptCentre.y + m_Step.cy * q);
  }
  if (p <= 3 * kQuarter) {
    const int q = p - 2 * kQuarter;
    return CPoint(m_ptCentre.x - m_Step.cx * q, m_rcPie.bottom - m_Step.cy * q);
  }
  // Totals from 100 up stop at the last step, which is the top again: on a 100 by 100 client q =
  // 25 gives (0 + 50, 50 - 50).
  const int q = p < kWhole ? p - 3 * kQuarter : kQuarter;
  return CPoint(m_rcPie.left + m_Step.cx * q, m_ptCentre.y - m_Step.cy * q);
}

int CRoundGauge::Total() const {
  int total = 0;
  for (const Segment& s : m_Segments) total += s.share;
  return total;
}

int CRoundGauge::AddSegment(int share, COLORREF color) {
  // The sum may reach 100 but not pass it: after 30 and 20, a share of 51 is refused and 50 fits.
  if (!ValidShare(share) || Total() + share > kWhole) return -1;
  const CPoint start = m_Segments.empty() ? CPoint(m_ptCentre.x, m_rcPie.top)
                                          : CPoint(m_Segments.back().endX, m_Segments.back().endY);
  const CPoint end = PointAt(Total() + share);
  m_Segments.push_back(Segment{share, end.x, end.y, start.x, start.y, color});
  if (GetSafeHwnd()) Invalidate(FALSE);
  return GetSegmentCount() - 1;
}

// Lays out the segments from `from` on, dropping the first one whose
// running total passes 100 and everything after it.
void CRoundGauge::Relink(std::size_t from) {
  int total = 0;
  for (std::size_t i = 0; i < from; ++i) total += m_Segments[i].share;
  for (std::size_t i = from; i < m_Segments.size(); ++i) {
    Segment& s = m_Segments[i];
    if (total + s.share > kWhole) {
      m_Segments.resize(i);
      return;
    }
    const CPoint start = i == 0 ? CPoint(m_ptCentre.x, m_rcPie.top) : CPoint(m_Segments[i - 1].endX, m_Segments[i - 1].endY);
    total += s.share;
    const CPoint end = PointAt(total);
    s.startX = start.x;
    s.startY = start.y;
    s.endX = end.x;
    s.endY = end.y;
  }
}

BOOL CRoundGauge::SetSegment(int index, int share) {
  if (index < 1 || index > GetSegmentCount() || !ValidShare(share)) return FALSE;
  // The index counts from 1 here, while AddSegment and GetSegment count from 0. The result is TRUE
  // even if Relink then drops this very segment.
  m_Segments[static_cast<std::size_t>(index - 1)].share = share;
  Relink(static_cast<std::size_t>(index - 1));
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

BOOL CRoundGauge::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CRoundGauge::OnPaint() {
  CPaintDC dc(this);
  Layout();
  auto pie = [&](COLORREF color, int fromX, int fromY, int toX, int toY) {
    CBrush brush(color);
    CBrush* old = dc.SelectObject(&brush);
    dc.Pie(m_rcPie.left, m_rcPie.top, m_rcPie.right, m_rcPie.bottom, fromX, fromY, toX, toY);
    dc.SelectObject(old);
  };
  for (const Segment& s : m_Segments) {
    // Pie sweeps counter-clockwise by default, so the end point goes first to fill the clockwise
    // slice. Equal points fill the whole ellipse, so an empty share has to be skipped.
    if (s.share != 0) pie(s.color, s.endX, s.endY, s.startX, s.startY);
  }
  // At a total of 100 both points would coincide and the rest would cover every slice. With only
  // empty shares they coincide too, and there the full ellipse is wanted.
  if (!m_Segments.empty() && Total() < kWhole) {
    const Segment& first = m_Segments.front();
    const Segment& last = m_Segments.back();
    pie(m_crRest, first.startX, first.startY, last.endX, last.endY);
  }
}
