/*
 * Ties an OLE drop target to one grid and relays drag events to it. Registering stores the grid
 * and a flag; each relay first asks GridOf whether the event's window is that grid. Revoke clears
 * the flag but keeps the pointer, and the destructor revokes only while the flag is set.
 */
#include "setup/controls/grid/grid_drop_handler.h"

#include "setup/controls/grid/grid_ctrl.h"

IMPLEMENT_DYNAMIC(CGridDropHandler, COleDropTarget)

CGridDropHandler::~CGridDropHandler() {
  if (m_bRegistered) Revoke();
}

BOOL CGridDropHandler::Register(CGridCtrl* pGridCtrl) {
  static bool s_registering = false;  // program-wide: one Register at a time
  if (m_bRegistered || s_registering) return FALSE;
  if (!pGridCtrl || !pGridCtrl->IsKindOf(RUNTIME_CLASS(CGridCtrl))) return FALSE;
  s_registering = true;
  m_pGridCtrl = pGridCtrl;
  m_bRegistered = COleDropTarget::Register(pGridCtrl);
  s_registering = false;
  return m_bRegistered;
}

void CGridDropHandler::Revoke() {
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

CGridCtrl* CGridDropHandler::GridOf(CWnd* pWnd) const {
  // Handles are compared rather than CWnd pointers, since MFC may wrap the same window in another
  // object.
  if (!m_pGridCtrl || !pWnd || pWnd->GetSafeHwnd() != m_pGridCtrl->GetSafeHwnd()) return nullptr;
  return m_pGridCtrl;
}

DROPEFFECT CGridDropHandler::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CGridCtrl* pGrid = GridOf(pWnd);
  return pGrid ? pGrid->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropHandler::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  CGridCtrl* pGrid = GridOf(pWnd);
  return pGrid ? pGrid->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropHandler::OnDragLeave(CWnd* pWnd) {
  if (CGridCtrl* pGrid = GridOf(pWnd)) pGrid->OnDragLeave();
}

BOOL CGridDropHandler::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CGridCtrl* pGrid = GridOf(pWnd);
  return pGrid ? pGrid->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CGridDropHandler::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint /*point*/) {
  if (!GridOf(pWnd)) return DROPEFFECT_NONE;
  // The grid is not consulted here: Ctrl alone decides between copy and move.
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
