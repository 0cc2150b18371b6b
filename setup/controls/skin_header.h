// CSkinHeader: the header of a CSkinList, painted over a skin background
// image with a separator image at each column's right edge and the titles
// centred on one line (cut with "..." when too long). The images are the
// list's; the header only draws them. Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CSkinHeader : public CHeaderCtrl {
  DECLARE_DYNAMIC(CSkinHeader)
 public:
  CSkinHeader() = default;
  ~CSkinHeader() override;

  void SetBitmaps(CBitmap* pBackground, CBitmap* pSeparator);
  // The titles' font: face name and height (LOGFONT lfHeight).
  void SetFont(LPCSTR lpszFace, int nHeight);
  LPCSTR GetFontFace() const { return m_strFace; }
  int GetFontHeight() const { return m_nFontHeight; }
  // Where item `nItem`'s title is written, in client coordinates.
  CRect TitleArea(int nItem) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  void Draw(CDC& dc, const CRect& client);
  void DrawSlice(CDC& dc, CBitmap* image, int x, int width, const CRect& item);

  CBitmap* m_pBackground = nullptr;
  CBitmap* m_pSeparator = nullptr;
  CString m_strFace = "Microsoft Sans Serif";
  int m_nFontHeight = 15;
};
