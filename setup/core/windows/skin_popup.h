// CSkinPopup: the popup base the skinned popups of every subsystem share
// beyond CDlgPopup: a background colour from the skin that fills the
// client area, and DestroyControls when the window goes.
//
// A derived popup calls TakeBackground with its skin id in OnInitDialog
// (or StartPopup, which does all a plain popup's start does) and chains its
// message map to this class. Its constructor says which of the shared
// behaviours it has (CSkinDialog's traits; by default it drags by its body
// and the two keys end it as they end a dialog).
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_popup.h"

class CSkinPopup : public CDlgPopup {
 public:
  explicit CSkinPopup(CWnd* pParent = nullptr, unsigned traits = kDragsByBody) : CDlgPopup(pParent, traits) {}

 protected:
  // The skin's value for `id` (in `set`, Corvane's popup set unless a
  // popup lives in another) becomes the background colour when the skin
  // gives exactly one; else nothing is painted.
  void TakeBackground(int id, int set = kSkinSet);
  // The same, but a skin without the value leaves `fallback` painted.
  void TakeBackground(int id, int set, COLORREF fallback);
  // A plain popup's start, for its OnInitDialog: the dialog's own, the
  // background of `backgroundId` (in `set`), the popup's size, then its
  // controls.
  void StartPopup(int backgroundId, int width, int height, int set = kSkinSet);
  // The same with the background of `backgroundId` in skin set `set`,
  // `fallback` where the skin lacks it.
  void StartPopup(int backgroundId, int set, COLORREF fallback, int width, int height);

  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  COLORREF m_crBackground = RGB(255, 255, 255);
  BOOL m_bHasBackground = FALSE;

 private:
  void Start(int width, int height);
};
