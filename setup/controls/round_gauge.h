// CRoundGauge: a pie chart of percentage shares. Segments follow one
// another clockwise from the top; what they leave of 100 per cent is drawn
// in the rest colour. The pie's points lie on the diamond inscribed in the
// client rectangle, in steps of a fiftieth of its width and height, so a
// share moves its edge along the diamond rather than the circle.
//
// Threads: the window's thread.
#pragma once

#include <vector>

#include "platform/mfc.h"

class CRoundGauge : public CWnd {
 public:
  struct Segment {
    int share;  // per cent
    int endX, endY;
    int startX, startY;
    COLORREF color;
  };

  CRoundGauge() = default;
  ~CRoundGauge() override;

  // The child window (visible, clipping its siblings, in the tab order).
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

  // Appends a segment; its index from 0, or -1 (nothing added) when the
  // share lies outside 0..100 or the shares would pass 100.
  int AddSegment(int share, COLORREF color);
  // Replaces the share of segment `index` (from 1) and lays the segments
  // out again, dropping the first one whose running total passes 100 and
  // all after it. FALSE for an index outside 1..count or a share outside
  // 0..100.
  BOOL SetSegment(int index, int share);
  // The rest colour; drawn at the next paint.
  void SetColor(COLORREF color) { m_crRest = color; }

  int GetSegmentCount() const { return static_cast<int>(m_Segments.size()); }
  const Segment& GetSegment(int index) const { return m_Segments[static_cast<std::size_t>(index)]; }
  // The point of a running total of `percent` (0..100) on the diamond.
  CPoint PointAt(int percent) const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void Relink(std::size_t from);
  int Total() const;

  std::vector<Segment> m_Segments;
  COLORREF m_crRest = RGB(255, 255, 255);
  CRect m_rcPie{0, 0, 0, 0};
  CPoint m_ptCentre{0, 0};
  CSize m_Step{0, 0};
};
