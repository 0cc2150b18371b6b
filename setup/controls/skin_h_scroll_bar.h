// CSkinHScrollBar: a free-standing skinned scroll bar with a position of
// its own, from 0 to its range (|maximum - minimum|, 100 at first).
//
// It tells its parent of every change with WM_HSCROLL (WM_VSCROLL when
// created with SBS_VERT), the window of the bar in lParam and the
// position in the high word of wParam: SB_LINELEFT / SB_LINERIGHT for the
// arrows (also when the position is already at its end), SB_THUMBTRACK
// while the thumb moves, SB_ENDSCROLL when the button is released. A range
// of 0 keeps the thumb hidden and the position at 0. The four images are
// copied at Create and owned. Use on the window's thread.
#pragma once

#include "setup/controls/skin_scroll_base.h"

class CSkinHScrollBar : public CSkinScrollBase {
  DECLARE_DYNAMIC(CSkinHScrollBar)
 public:
  CSkinHScrollBar() = default;
  ~CSkinHScrollBar() override;

  // Fails (0) when the bar is shorter than 75 pixels along its direction
  // or the window cannot be made. Images: first arrow, second arrow,
  // thumb, track (rectangles of hSource; any may be null).
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, HBITMAP hSource, const RECT* pFirst,
              const RECT* pSecond, const RECT* pThumb, const RECT* pTrack);
  void SetRange(int nMin, int nMax, BOOL bRedraw = TRUE);
  int GetRange() const { return m_nRange; }
  // The previous position.
  int SetPos(int nPos, BOOL bRedraw = TRUE);
  int GetPos() const { return m_nPos; }

 protected:
  void StepToStart() override;
  void StepToEnd() override;
  void PressTrack(CPoint point) override;
  void DragThumb(int thumb) override;
  void Released() override;
  void RecomputeThumb() override;
  BOOL HasThumb() const override { return m_nRange != 0; }

  afx_msg void OnEnable(BOOL bEnable);
  DECLARE_MESSAGE_MAP()

 private:
  int ThumbFromPos() const;
  int PosFromThumb(int thumb) const;
  void Report(int code);

  int m_nPos = 0;
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nRange = 100;
  CBitmap m_images[4];
  CWnd* m_pOwner = nullptr;
};
