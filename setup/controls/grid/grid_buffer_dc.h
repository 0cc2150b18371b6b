// CGridBufferDC: the off-screen DC of one double-buffered paint.
//
// Made over a paint DC, it draws into a bitmap of the paint DC's clip box
// (with the window origin moved so that callers keep client coordinates),
// starting from the paint DC's background colour, and copies the bitmap
// back in one BitBlt when it goes. Over a DC without a clip box it draws
// straight into the paint DC.
#pragma once

#include "platform/mfc/mfc.h"

class CGridBufferDC : public CDC {
 public:
  explicit CGridBufferDC(CDC* pDC);
  ~CGridBufferDC() override;
  CGridBufferDC(const CGridBufferDC&) = delete;
  CGridBufferDC& operator=(const CGridBufferDC&) = delete;

  CGridBufferDC* operator->() { return this; }

 private:
  CDC* m_pDC;
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  BOOL m_bMemDC = FALSE;
};
