// CImageList: an image list handle (image_list_api.h) as an object.
//
// Ownership follows CGdiObject: a list the object made (Create) or was
// given (Attach) is destroyed by DeleteImageList or the destructor;
// Detach gives it back. FromHandle answers the attached object, or a
// temporary one of the calling thread that lives until its next idle time
// and never destroys the list.
#pragma once

#include "platform/ui/imagelist/image_list_api.h"
#include "platform/mfc/object.h"

class CBitmap;
class CDC;
class CPoint;
class CWnd;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  static CImageList* FromHandle(HIMAGELIST hImageList);
  static void DeleteTempMap();
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // A masked list cut from a bitmap resource into images cx wide, with
  // crMask as the transparent colour (fails while there are no resources:
  // CBitmap::LoadBitmap).
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

  // The index of the first image added, -1 on failure.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  int GetImageCount() const;
  BOOL Remove(int nImage);
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

  // Drag images (platform/mfc/image_list_drag.h): points as the
  // ImageList_Drag* calls take them.
  BOOL BeginDrag(int nImage, CPoint ptHotSpot);
  static BOOL DragEnter(CWnd* pWndLock, CPoint point);
  static BOOL DragMove(CPoint pt);
  static BOOL DragLeave(CWnd* pWndLock);
  static void EndDrag();
  static BOOL DragShowNolock(BOOL bShow);

  // Internal: cuts a temporary object from the list it borrowed.
  static void ForgetHandle(CImageList& list) { list.m_hImageList = nullptr; }
};
