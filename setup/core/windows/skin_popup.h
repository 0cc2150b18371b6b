// CSkinPopup: the popup base the skinned popups of every subsystem share
// beyond CDlgPopup: a background colour from the skin that fills the
// client area, dragging the borderless window by its body, Enter and
// Escape kept from ending it where the popup asks for that, and
// DestroyControls when the window goes.
//
// A derived popup calls TakeBackground with its skin id in OnInitDialog
// (or StartPopup, which does all a plain popup's start does) and chains its
// message map to this class. Its constructor says which of the shared
// behaviours it has (PopupTraits; by default it drags and the two keys end
// it as they end a dialog).
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_popup.h"

class CSkinPopup : public CDlgPopup {
 public:
  // What a popup takes of the shared handling beyond paint and destroy.
  enum PopupTraits : unsigned {
    kFixed = 0,           // stays where it is, ends on Enter and Escape
    kDragsByBody = 1,     // a press on the body moves the window
    kIgnoresEndKeys = 2,  // only its own buttons end it (dialog_keys.h)
  };

  explicit CSkinPopup(CWnd* pParent = nullptr, unsigned traits = kDragsByBody)
      : CDlgPopup(pParent), m_nTraits(traits) {}

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The skin's value for `id` (in `set`, Corvane's popup set unless a
  // popup lives in another) becomes the background colour when the skin
  // gives exactly one; else nothing is painted.
  void TakeBackground(int id, int set = kSkinSet);
  // The same, but a skin without the value leaves `fallback` painted.
  void TakeBackground(int id, int set, COLORREF fallback);
  // A plain popup's start, for its OnInitDialog: the dialog's own, the
  // background of `backgroundId`, the popup's size, then its controls.
  void StartPopup(int backgroundId, int width, int height);
  // The same with the background of `backgroundId` in skin set `set`,
  // `fallback` where the skin lacks it.
  void StartPopup(int backgroundId, int set, COLORREF fallback, int width, int height);

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  COLORREF m_crBackground = RGB(255, 255, 255);
  BOOL m_bHasBackground = FALSE;

 private:
  void Start(int width, int height);

  unsigned m_nTraits;
};
