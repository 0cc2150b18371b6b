// CSkinList: the report list of the setup pages, with skinned scroll bars,
// header and corner instead of the list view's own.
//
// Create takes the list view's scroll bars and border out of the style
// and puts, beside the list in its parent, a vertical and a horizontal
// CSkinVScrollBar (15 pixels wide) where WS_VSCROLL / WS_HSCROLL were
// asked, a CSkinCorner where both meet, and one-pixel lines on the left,
// bottom and right where WS_BORDER was asked and no bar stands. Together
// they fill the rectangle the caller gave. The header becomes a
// CSkinHeader. The list paints through a memory bitmap on white.
//
// Images, eleven in the skin's state order (any may be null): 1-4 the
// vertical bar (up, down, thumb, track), 5-8 the horizontal bar (left,
// right, thumb, track), 9 header background, 10 header separator, 11
// corner. A bar needs all four of its images, the corner its one; without
// both header images Create answers 0 and the list stands undecorated.
// The list owns the copies; its bars, header and corner draw them.
// Use on the window's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_corner.h"
#include "setup/controls/skin_header.h"
#include "setup/controls/skin_v_scroll_bar.h"

class CSkinList : public CListCtrl {
  DECLARE_DYNAMIC(CSkinList)
 public:
  static constexpr int kImageCount = 11;
  static constexpr int kBarWidth = 15;

  CSkinList() = default;
  ~CSkinList() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, HBITMAP hSource,
              const RECT* const pImages[kImageCount]);

  // Puts the decorations around where the list stands now.
  void PlaceDecorations();
  // Both bars follow the list's scroll position.
  void UpdateBars();

  CSkinVScrollBar& GetVerticalBar() { return m_wndVBar; }
  CSkinVScrollBar& GetHorizontalBar() { return m_wndHBar; }
  CSkinCorner& GetCorner() { return m_wndCorner; }
  CSkinHeader& GetSkinHeader() { return m_wndHeader; }
  CStatic& GetLeftLine() { return m_wndLineLeft; }
  CStatic& GetBottomLine() { return m_wndLineBottom; }
  CStatic& GetRightLine() { return m_wndLineRight; }

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnMove(int x, int y);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void MakeDecorations(CWnd* pParent);
  // Shows what the creation style asked for (all hidden when !bShow).
  void ShowDecorations(BOOL bShow);

  CSkinCorner m_wndCorner;
  CSkinHeader m_wndHeader;
  CSkinVScrollBar m_wndHBar;
  CSkinVScrollBar m_wndVBar;
  CStatic m_wndLineLeft;
  CStatic m_wndLineBottom;
  CStatic m_wndLineRight;
  DWORD m_dwCreateStyle = 0;
  CRect m_rcCreate;
  CBitmap m_images[kImageCount];
  BOOL m_bDecorated = FALSE;
};
