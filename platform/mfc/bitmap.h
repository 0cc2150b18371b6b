// CBitmap: a bitmap handle as an object (see gdi_object.h for ownership
// and temporaries). Every bitmap of the drawing layer holds 32-bit pixels.
#pragma once

#include "platform/mfc/gdi_object.h"

class CDC;

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  static CBitmap* FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // A BMP file named by its path (the drawing layer's LoadBitmap).
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  // A bitmap of the program's resource table by number (platform/ui/
  // resources.h); FALSE with ERROR_RESOURCE_NAME_NOT_FOUND for an unknown one.
  BOOL LoadBitmap(UINT nIDResource);
  int GetBitmap(BITMAP* pBitMap) const;
};
