// CSpin: an up-down arrow pair that steps its buddy CNumEdit by a step
// value and tells its owner of every step.
//
// Drawn by hand (two faces with triangles, in four colours) or, after
// SetBitmaps, from four images copied out of the skin picture. The arrows
// split the control's height in two. A step that would leave the range
// leaves the buddy's text as it is; the owner (WM_NOTIFY, code -552) hears
// of every step. Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CSpin : public CSpinButtonCtrl {
  DECLARE_DYNCREATE(CSpin)
 public:
  CSpin() = default;
  ~CSpin() override;

  void SetColors(COLORREF crFace, COLORREF crFacePressed, COLORREF crArrow, COLORREF crArrowPressed);
  int SetStep(int nStep) { return m_nStep = nStep; }
  int GetStep() const { return m_nStep; }
  void SetRange(float fMin, float fMax);
  // Up normal, up pressed, down normal, down pressed. Without either
  // normal piece the arrows stay hand-drawn.
  void SetBitmaps(HBITMAP hSource, const RECT* pUp, const RECT* pUpPressed, const RECT* pDown,
                  const RECT* pDownPressed);
  // Moves the buddy's value by -(nDelta x step) when the result lies in
  // the range; notifies the owner in every case.
  void Step(int nDelta);
  // The window told of steps; null: the parent.
  void SetOwnerWnd(CWnd* pOwner) { m_pOwner = pOwner; }
  float GetLastValue() const { return m_fLastValue; }
  BOOL IsDrawnFromImages() const { return m_nDrawMode == kFromImages; }

 protected:
  afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr short kByHand = 11;
  static constexpr short kFromImages = 12;

  void LayOut();
  void DrawByHand(CDC& dc);
  void DrawFromImages(CDC& dc);

  CWnd* m_pOwner = nullptr;
  short m_nDrawMode = kByHand;
  BOOL m_bMouseDown = FALSE;
  BOOL m_bUpPressed = FALSE;
  BOOL m_bDownPressed = FALSE;
  COLORREF m_crArrowPressed = RGB(0, 0, 0);
  COLORREF m_crArrow = RGB(0, 0, 0);
  COLORREF m_crFacePressed = RGB(128, 128, 128);
  COLORREF m_crFace = RGB(192, 192, 192);
  float m_fLastValue = 0.0f;
  float m_fMax = 100.0f;
  float m_fMin = 0.0f;
  CBitmap m_bmpUp, m_bmpUpPressed, m_bmpDown, m_bmpDownPressed;
  CSize m_szUp, m_szUpPressed, m_szDown, m_szDownPressed;
  int m_nHeld = 0;  // 1 up, 2 down
  int m_nStep = 1;
  CRect m_rcClient, m_rcUp, m_rcDown;
  POINT m_ptUp[3]{};
  POINT m_ptDown[3]{};
};
