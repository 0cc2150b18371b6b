// CSkinCorner: the box a CSkinList puts where its two skinned bars meet,
// the corner image stretched over it with a one-pixel frame. The image is
// the list's. Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CSkinCorner : public CStatic {
  DECLARE_DYNAMIC(CSkinCorner)
 public:
  CSkinCorner() = default;
  ~CSkinCorner() override;

  // A static window with id 0xFFFF; fails (0) without an image.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CListCtrl* pList, CBitmap* pImage);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nImageWidth = 0;
  int m_nImageHeight = 0;
  CBitmap* m_pImage = nullptr;
};
