/*
 * Runs a popup's start in a fixed order (base dialog, background, size, controls), paints from the
 * two members TakeBackground sets, and deletes the controls when the window goes.
 */
#include "setup/core/windows/skin_popup.h"

#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_source.h"

BEGIN_MESSAGE_MAP(CSkinPopup, CDlgPopup)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CSkinPopup::TakeBackground(int id, int set) {
  // A local takes the value, so a failed lookup leaves both members as they were.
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

void CSkinPopup::StartPopup(int backgroundId, int width, int height, int set) {
  CDlgPopup::OnInitDialog();
  TakeBackground(backgroundId, set);
  Start(width, height);
}

void CSkinPopup::StartPopup(int backgroundId, int set, COLORREF fallback, int width, int height) {
  CDlgPopup::OnInitDialog();
  TakeBackground(backgroundId, set, fallback);
  Start(width, height);
}

void CSkinPopup::Start(int width, int height) {
  // The size comes before CreateControls, so the controls are built in a window already resized;
  // SWP_NOMOVE ignores the zero position.
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
}

void CSkinPopup::OnPaint() { corvane::controls::PaintBackground(this, m_bHasBackground, m_crBackground); }

void CSkinPopup::OnDestroy() {
  CDlgPopup::OnDestroy();
  // Virtual, so a derived popup's own cleanup runs here while the object is still whole.
  DestroyControls();
}
