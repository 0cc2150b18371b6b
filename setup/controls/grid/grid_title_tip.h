// CGridTitleTip: a borderless top-most popup that shows the whole text of
// a grid cell whose text is wider than the cell.
//
// The grid (its parent) calls Show with the cell's rectangle in its client
// coordinates; the tip appears only when the text does not fit, without
// taking the activation, and captures the mouse. It hides as soon as the
// mouse leaves the hover rectangle, a button or key is pressed, or the
// program loses the focus, and passes the input on to the window below
// (button presses through PreTranslateMessage, so the message loop must
// offer messages to it; a quick second left press arrives as
// WM_LBUTTONDBLCLK). Window class "ZTitleTip", registered once by the
// first tip constructed. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_types.h"

#define TITLETIP_CLASSNAME "ZTitleTip"

class CGridTitleTip : public CWnd {
 public:
  CGridTitleTip();
  ~CGridTitleTip() override;

  // TRUE when the window exists (made now or before).
  virtual BOOL Create(CWnd* pParentWnd);
  // The window that shows the tip (before the tip's window exists).
  void SetParentWnd(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }

  // rectTitle and lpHoverRect in the parent's client coordinates; xoffset
  // the cell's text margin; lpLogFont NULL for the parent's font; colours
  // CLR_DEFAULT for the tip's own.
  void Show(CRect rectTitle, LPCSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
            const LOGFONT* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
  void Hide();
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  // Sends a button press at a screen point to the window below the tip.
  void ForwardButton(MSG* pMsg);
  // The window under a screen point, the parent for the tip itself.
  CWnd* WindowBelow(CPoint screenPoint) const;

  CWnd* m_pParentWnd = nullptr;
  CRect m_rectTitle;
  CRect m_rectHover;
  DWORD m_dwLastLButtonDown = 0xFFFFFFFFu;
  DWORD m_dwDblClickMsecs;
  BOOL m_bCreated = FALSE;
};
