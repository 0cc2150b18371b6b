// COleDropTarget: a window that takes data dropped on it.
//
// Register binds the object to a window (FALSE when the window already has
// a drop target, this one or another); Revoke (and the destructor) unbind
// it. A derived class answers the drag through the virtual members: the
// point is in the window's client coordinates, the key state carries
// MK_LBUTTON, MK_CONTROL and MK_SHIFT, the data object reads the dragged
// data for the duration of the call. Each move asks OnDragScroll first; an
// answer with DROPEFFECT_SCROLL stands for that move, otherwise OnDragOver
// answers. A drop asks OnDropEx first; its default (-1) hands the drop to
// OnDrop with the last effect, which answers TRUE to take it. The drag
// loop and the effect rules are platform/ui/dragdrop/drag_drop.h's; the
// calls come on the thread of the drag, within this process. Defaults:
// every effect DROPEFFECT_NONE, OnDrop FALSE, OnDragLeave nothing.
#pragma once

#include <memory>

#include "platform/mfc/ole_data.h"
#include "platform/mfc/wnd.h"

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget();
  ~COleDropTarget() override;
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  BOOL Register(CWnd* pWnd);
  virtual void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

 protected:
  HWND m_hWnd{};  // the registered window, NULL while unregistered

 private:
  class Bridge;
  std::unique_ptr<Bridge> m_bridge;
};
