/*
 * Sets up and tears down one off-screen paint; m_bMemDC records which mode the constructor
 * reached, and the destructor goes by it.
 */
#include "setup/controls/grid/grid_buffer_dc.h"

CGridBufferDC::CGridBufferDC(CDC* pDC) : m_pDC(pDC) {
  if (pDC->GetClipBox(&m_rect) != ERROR && !m_rect.IsRectEmpty() && CreateCompatibleDC(pDC) &&
      m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
    m_bMemDC = TRUE;
    m_oldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    FillSolidRect(m_rect, pDC->GetBkColor());
  } else {
    // The memory DC may exist although the bitmap failed; it goes first, because the borrowed
    // handle then overwrites m_hDC.
    DeleteDC();
    m_hDC = m_hAttribDC = pDC->m_hDC;
  }
}

CGridBufferDC::~CGridBufferDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // m_bitmap must be out of the DC before its own destructor deletes it.
    SelectObject(m_oldBitmap);
  } else {
    // Borrowed: the paint DC stays with its owner.
    m_hDC = m_hAttribDC = nullptr;
  }
}
