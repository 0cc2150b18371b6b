// CSkinSlider: a horizontal slider over a range of whole numbers, for the
// pages whose skin places sliders (the camera page's quality, colour and
// motion sliders). Drawn flat: a sunken track across the middle and a
// raised thumb.
//
// The parent hears WM_HSCROLL with the slider's window as lParam, as from
// a track bar: SB_THUMBTRACK while the thumb is pressed or dragged (the
// position in the high word), SB_LINELEFT / SB_LINERIGHT for the arrow
// keys, SB_PAGELEFT / SB_PAGERIGHT for Page Up / Page Down (a tenth of the
// range), SB_LEFT / SB_RIGHT for Home / End, and SB_ENDSCROLL when a press
// or key ends. SetPos tells nobody.
//
// Threads: the parent's (GUI) thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_sequence.h"

class CSkinSlider : public CWnd {
 public:
  CSkinSlider() = default;
  ~CSkinSlider() override;

  // A visible child in the tab order.
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

  // Positions are kept within the range; a range given backwards is
  // taken the right way round.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  int GetRangeMin() const { return m_nMin; }
  int GetRangeMax() const { return m_nMax; }
  void SetPos(int nPos);
  int GetPos() const { return m_nPos; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  int PosAt(int x) const;
  CRect ThumbRect() const;
  void Notify(UINT nCode);
  // Moves to nPos (kept within the range) and repaints; TRUE when it moved.
  BOOL MoveTo(int nPos);

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nPos = 0;
  BOOL m_bTracking = FALSE;
};

namespace corvane::controls {

// Builds a slider from its skin id in the factory's order (steps of
// SkinSequence; a slider has no kind picture, caption or font): the same
// results as the factory's operations.
int CreateSkinSlider(SkinSequence& sequence, CSkinSlider*& pSlot, UINT nId, CWnd* pParent);

}  // namespace corvane::controls
