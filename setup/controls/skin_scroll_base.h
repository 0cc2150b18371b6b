// What the two skinned scroll bars share: geometry, drawing and the mouse.
//
// A bar is a static window drawn from four images (first arrow, second
// arrow, thumb, track). Horizontal unless created with SBS_VERT. Each
// arrow and the thumb are 25 pixels long; the track between the arrows
// leaves the thumb (length - 75) pixels to travel. Coordinates below are
// along the bar (x for a horizontal bar, y for a vertical one).
//
// Mouse: an arrow steps once when the button is released over it and,
// held past 150 ms, every 100 ms while held; pressing the thumb grabs it
// and the bar follows the pointer; a press on the track is left to the
// derived bar. The derived
// bar decides what a step, a track press and a drag do (its own position
// or a list's). Use on the window's thread.
#pragma once

#include "platform/mfc.h"
#include "platform/ui/window/scroll_bar.h"

#ifndef SBS_VERT
#define SBS_VERT 0x0001L
#endif

class CSkinScrollBase : public CStatic {
  DECLARE_DYNAMIC(CSkinScrollBase)
 public:
  static constexpr int kArrowSize = 25;
  static constexpr int kShortest = 3 * kArrowSize;  // two arrows and the thumb

  BOOL IsVertical() const { return m_bVertical; }
  // The thumb's near edge, in client coordinates along the bar.
  int GetThumb() const { return m_nThumb; }
  // The rectangle the thumb was last drawn in (all -1 when none).
  CRect GetThumbRect() const { return m_rcThumb; }
  BOOL IsThumbHot() const { return m_bHot; }

 protected:
  CSkinScrollBase() = default;

  // Makes the static window and takes the geometry from it.
  BOOL CreateBar(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The four images (any may be null), drawn but not owned here.
  void SetImages(CBitmap* pFirst, CBitmap* pSecond, CBitmap* pThumb, CBitmap* pTrack);

  int Length() const;
  int TrackLength() const { return Length() - kShortest; }
  int ClampThumb(int thumb) const;
  // Along-bar coordinate of a client point.
  int Along(CPoint point) const { return m_bVertical ? point.y : point.x; }
  // Sets the thumb (clamped) and draws the bar at once.
  void MoveThumb(int thumb);
  void Redraw();

  // What the derived bar does.
  virtual void StepToStart() = 0;
  virtual void StepToEnd() = 0;
  virtual void PressTrack(CPoint point) = 0;
  virtual void RepeatTrack(CPoint) {}
  virtual void DragThumb(int thumb) = 0;
  virtual void Released() {}
  virtual void RecomputeThumb() = 0;
  virtual BOOL HasThumb() const { return TRUE; }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  BOOL m_bVertical = FALSE;
  CRect m_rcClient;
  int m_nThumb = kArrowSize;
  BOOL m_bFirstHeld = FALSE;
  BOOL m_bSecondHeld = FALSE;
  BOOL m_bTrackHeld = FALSE;
  BOOL m_bGrabbed = FALSE;
  BOOL m_bDragging = FALSE;
  BOOL m_bHot = FALSE;
  CRect m_rcThumb{-1, -1, -1, -1};

  // Timers: the repeat, the wait before the first repeat, the hot check.
  static constexpr UINT_PTR kRepeatTimer = 1;
  static constexpr UINT_PTR kFirstRepeatTimer = 2;
  static constexpr UINT_PTR kHotTimer = 3;
  static constexpr UINT kFirstRepeatMs = 150;

 private:

  CRect Square(int along) const;
  void Draw(CDC& dc);
  void DrawParts(CDC& memory);

  CBitmap* m_pImages[4] = {};
};
