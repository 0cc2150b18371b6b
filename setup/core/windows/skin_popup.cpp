#include "setup/core/windows/skin_popup.h"

#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_source.h"
#include "setup/core/windows/dialog_keys.h"

BEGIN_MESSAGE_MAP(CSkinPopup, CDlgPopup)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CSkinPopup::PreTranslateMessage(MSG* pMsg) {
  if ((m_nTraits & kIgnoresEndKeys) && IsDialogEndKey(pMsg)) return TRUE;
  return CDlgPopup::PreTranslateMessage(pMsg);
}

void CSkinPopup::TakeBackground(int id, int set) {
  COLORREF background = 0;
  if (corvane::controls::SingleSkinValue(corvane::controls::EngineSkin(set), id, &background)) {
    m_crBackground = background;
    m_bHasBackground = TRUE;
  }
}

void CSkinPopup::TakeBackground(int id, int set, COLORREF fallback) {
  m_crBackground = corvane::controls::BackgroundColour(corvane::controls::EngineSkin(set), id, fallback);
  m_bHasBackground = TRUE;
}

void CSkinPopup::StartPopup(int backgroundId, int width, int height) {
  CDlgPopup::OnInitDialog();
  TakeBackground(backgroundId);
  Start(width, height);
}

void CSkinPopup::StartPopup(int backgroundId, int set, COLORREF fallback, int width, int height) {
  CDlgPopup::OnInitDialog();
  TakeBackground(backgroundId, set, fallback);
  Start(width, height);
}

void CSkinPopup::Start(int width, int height) {
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
}

void CSkinPopup::OnPaint() { corvane::controls::PaintBackground(this, m_bHasBackground, m_crBackground); }

void CSkinPopup::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_nTraits & kDragsByBody) {
    OnDragByBody(nFlags, point);
  } else {
    CDlgPopup::OnLButtonDown(nFlags, point);
  }
}

void CSkinPopup::OnDestroy() {
  CDlgPopup::OnDestroy();
  DestroyControls();
}
