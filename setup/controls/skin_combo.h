// CSkinCombo: a drop-down list combo box that paints its own closed face:
// a frame, a white field (grey while disabled), the selected item's text
// and a drop button drawn from skin images, or by hand (a red box with a
// black arrow, white while pressed) when it has none.
//
// Whatever style it is created with, it becomes CBS_DROPDOWNLIST |
// CBS_HASSTRINGS. The list itself is the platform combo box's. Images
// given to SetBitmaps are copied at once and owned by the control. Use on
// the thread that created the window.
#pragma once

#include "platform/mfc.h"

class CSkinCombo : public CComboBox {
  DECLARE_DYNAMIC(CSkinCombo)
 public:
  CSkinCombo() = default;
  ~CSkinCombo() override;

  // The drop button's images: normal (required), pressed and mask (may be
  // null). Without a normal piece the button stays hand-drawn and the
  // answer is 0; otherwise the pieces are copied and the answer is 1.
  int SetBitmaps(HBITMAP hSource, const RECT* pNormal, const RECT* pPressed, const RECT* pMask);
  // Builds the control's own font and hands it to the window.
  void SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw);
  // Enables or disables the window and repaints its face.
  void Enable(BOOL bEnable);

  BOOL IsButtonPressed() const { return m_bPressed; }
  // The drop button as the last paint placed it.
  CRect GetButtonRect() const { return m_rcButton; }

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnCloseUp();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawFace(CDC& dc, const CRect& client);
  void DrawButton(CDC& dc);
  CBitmap* PressedImage() { return m_bmpPressed.GetSafeHandle() ? &m_bmpPressed : &m_bmpNormal; }

  CRect m_rcButton;
  BOOL m_bPressed = FALSE;
  COLORREF m_crButtonPressed = RGB(255, 255, 255);
  COLORREF m_crButton = RGB(255, 0, 0);
  COLORREF m_crFrame = RGB(0, 0, 0);
  int m_nFrameWidth = 1;
  COLORREF m_crField = RGB(255, 255, 255);
  int m_nImageMode = 0;  // 2: drawn from images; 0 and 1: by hand
  int m_nImageHeight = 0;
  int m_nImageWidth = 0;
  CBitmap m_bmpPressed;  // empty: the normal image stands for it
  CBitmap m_bmpNormal;
  CBitmap m_bmpMask;
  CFont m_font;
};
