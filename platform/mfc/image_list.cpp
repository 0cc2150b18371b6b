/*
 * Wraps an image list handle in an object and forwards adding, drawing and queries to the
 * ImageList_ calls. Create and Attach enter the handle in a process-wide map, which FromHandle
 * searches before it makes a temporary object for the calling thread; Detach removes the entry.
 * The destructor destroys whatever handle the object still holds, so a temporary must first be cut
 * from its handle by ForgetHandle.
 */
#include "platform/mfc/image_list.h"

#include <memory>

#include "platform/mfc/bitmap.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/handle_map.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
using ListMap = dvr::mfc::HandleMap<HIMAGELIST, CImageList, &CImageList::ForgetHandle>;
HBITMAP BitmapOf(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }
}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  return ListMap::Instance().Wrapper(hImageList, [hImageList] {
    auto list = std::make_unique<CImageList>();
    // Set directly, not through Attach: a borrowed handle stays out of the permanent map, so
    // another object can still attach it.
    list->m_hImageList = hImageList;
    return list;
  });
}

void CImageList::DeleteTempMap() { ListMap::FreeTemporaries(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) { return ListMap::Instance().Attach(m_hImageList, hImageList, this); }

HIMAGELIST CImageList::Detach() { return ListMap::Instance().Detach(m_hImageList, this); }

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach comes first, so the map entry is gone before the handle's value can be used again for a
  // new list.
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  if (m_hImageList) return FALSE;
  HIMAGELIST made = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
  if (made && !Attach(made)) {
    ImageList_Destroy(made);
    return FALSE;
  }
  return made != nullptr;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  CBitmap bitmap;
  BITMAP bm{};
  if (!bitmap.LoadBitmap(nBitmapID) || !bitmap.GetBitmap(&bm)) return FALSE;
  // A bitmap 12 pixels wide with cx 4 gets room for 12 / 4 = 3 images at the start. An object that
  // already has a list fails here, so the cleanup below can only destroy the list just made.
  if (!Create(cx, bm.bmHeight, ILC_COLOR | ILC_MASK, bm.bmWidth / (cx > 0 ? cx : 1), nGrow)) return FALSE;
  if (Add(&bitmap, crMask) < 0) {
    DeleteImageList();
    return FALSE;
  }
  return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return pDC && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}
