/*
 * Gives popups a background colour that TakeBackground reads from the skin and OnPaint uses,
 * dragging by the body, and removal of their controls on destruction.
 */
#include "setup/system/system_popup.h"

#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/system/popup_controls.h"

BEGIN_MESSAGE_MAP(CSystemPopup, CDlgPopup)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CSystemPopup::TakeBackground(int id, int set) {
  COLORREF background = 0;
  // A failed lookup changes neither member, so a colour taken earlier stays in use.
  if (corvane::system::SingleSkinValue(corvane::controls::EngineSkin(set), id, &background)) {
    m_crBackground = background;
    m_bHasBackground = TRUE;
  }
}

void CSystemPopup::OnPaint() { corvane::system::PaintBackground(this, m_bHasBackground, m_crBackground); }

void CSystemPopup::OnLButtonDown(UINT nFlags, CPoint point) { OnDragByBody(nFlags, point); }

void CSystemPopup::OnDestroy() {
  CDlgPopup::OnDestroy();
  DestroyControls();
}
