// CPrintInfo: what a print job tells the code that prints its pages.
//
// The printing code sets the page range it found (SetMaxPage) and is
// handed the page to print in m_nCurPage (from 1) and the drawing
// rectangle of the part it prints in m_rectDraw (logical units of the
// printer DC). No print dialog is shown here: whoever runs the job fills
// these fields and calls the printing code page by page.
#pragma once

#include "platform/base/base.h"

class CPrintInfo {
 public:
  void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
  void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  UINT GetFromPage() const { return m_nMinPage; }
  UINT GetToPage() const { return m_nMaxPage; }

  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  CRect m_rectDraw;
  LPVOID m_lpUserData = nullptr;

 private:
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
};
