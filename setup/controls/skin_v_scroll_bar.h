// CSkinVScrollBar: the skinned bar a CSkinList places beside itself, one
// vertical and one horizontal (SBS_VERT chooses).
//
// It has no position of its own: Update puts the thumb where the list's
// scroll position stands, and the bar scrolls the list with WM_VSCROLL /
// WM_HSCROLL (lParam 0): line steps for the arrows, page steps (vertical)
// or line steps (horizontal) while the track is held, and LVM_SCROLL while
// the thumb is dragged. The images are the list's; the bar only draws
// them. Use on the window's thread.
#pragma once

#include "setup/controls/skin_scroll_base.h"

class CSkinVScrollBar : public CSkinScrollBase {
  DECLARE_DYNAMIC(CSkinVScrollBar)
 public:
  CSkinVScrollBar() = default;
  ~CSkinVScrollBar() override;

  // A static window with id 0xFFFF in pParentWnd serving pList; images:
  // first arrow, second arrow, thumb, track (borrowed).
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CListCtrl* pList, CBitmap* pFirst,
              CBitmap* pSecond, CBitmap* pThumb, CBitmap* pTrack);
  // Follows the list's scroll position; the list calls it after changes.
  void Update();

 protected:
  void StepToStart() override;
  void StepToEnd() override;
  void PressTrack(CPoint point) override;
  void RepeatTrack(CPoint point) override;
  void DragThumb(int thumb) override;
  void RecomputeThumb() override { Update(); }

 private:
  int Bar() const { return IsVertical() ? SB_VERT : SB_HORZ; }
  int Limit() const;
  void Scroll(int code);

  CListCtrl* m_pList = nullptr;
};
