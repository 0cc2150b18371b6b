// CGridDropHandler: the OLE drop target of one grid window.
//
// Register binds it to a CGridCtrl's window; the drag events for that
// window then go to the grid's OnDragEnter / OnDragOver / OnDragLeave /
// OnDrop and their answers come back. Events for any other window answer
// DROPEFFECT_NONE. Register refuses a second registration, a window that
// is no grid, and a call made while another Register runs. GUI thread.
#pragma once

#include "platform/mfc/ole_drop_target.h"

class CGridCtrl;

class CGridDropHandler : public COleDropTarget {
  DECLARE_DYNAMIC(CGridDropHandler)
 public:
  CGridDropHandler() = default;
  ~CGridDropHandler() override;

  // The registered flag: FALSE when refused.
  BOOL Register(CGridCtrl* pGridCtrl);
  void Revoke() override;
  BOOL IsRegistered() const { return m_bRegistered; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

 private:
  // The grid when pWnd is its window, else NULL.
  CGridCtrl* GridOf(CWnd* pWnd) const;

  CGridCtrl* m_pGridCtrl = nullptr;
  BOOL m_bRegistered = FALSE;
};
