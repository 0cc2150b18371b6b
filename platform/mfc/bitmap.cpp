/*
 * Creates or loads bitmaps through the GDI calls and hands the resulting handle to AttachNew,
 * whose answer becomes the caller's success flag.
 */
#include "platform/mfc/bitmap.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/win_thread.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
  // The cast gives null when the object found for the handle is not a CBitmap.
  return dynamic_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return AttachNew(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // A null pDC goes on as a null device context instead of being dereferenced.
  return AttachNew(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  return AttachNew(::LoadBitmap(AfxGetInstanceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  return AttachNew(::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource)));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
