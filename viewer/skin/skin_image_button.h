// CSkinImageButton: a button of a dialog template drawn by the skin. It
// knows only its skin id: the skin gives its rectangle, places or shapes
// it and draws its image in one of four states. Kinds: 0 push button (down
// while held), 1 latch (stays down), 2 toggle (each click flips the check),
// 3 alternate (each click flips the alternate image pair; draws up).
//
// The dialog attaches the template button to the object by data exchange
// (DDX_Control), then calls Attach. Press and release may be told to the
// parent as WM_NOTIFY (wParam and code 0 press, 1 release) besides the
// button's own BN_CLICKED. The tooltip belongs to the dialog. Window thread.
#pragma once

#include "platform/mfc.h"

class CSkinImageButton : public CButton {
 public:
  CSkinImageButton() = default;

  static constexpr int kPush = 0;
  static constexpr int kLatch = 1;
  static constexpr int kToggle = 2;
  static constexpr int kAlternate = 3;
  // Image states of a skin element.
  static constexpr int kImagePressed = 0;
  static constexpr int kImageUp = 1;
  static constexpr int kImagePressedAlternate = 2;
  static constexpr int kImageUpAlternate = 3;
  // The WM_NOTIFY codes (and wParam) sent to the parent.
  static constexpr UINT kNotifyPress = 0;
  static constexpr UINT kNotifyRelease = 1;

  // Takes skinId; with a defined id, a nonzero tipTextId and a tooltip, adds
  // a tool with that skin text over the button (tool id = skin id).
  void Attach(CWnd* parent, int kind, int skinId, CToolTipCtrl* tooltip, int tipTextId, int notifyParent,
              int keepPlace);
  // With SetSkinId(skinId) succeeding: shows or hides the button; moves the
  // tool to a new id, sets a new nonzero tip text. 0, 0: show or hide only.
  void Update(int show, int skinId, int tipTextId);
  // A zero or the held id changes nothing. Otherwise takes the element's
  // rectangle: the window is moved over it (keepPlace 0, with a parent) or
  // shaped after it. 1 when the skin defines the id.
  int SetSkinId(int skinId);
  void SetCheck(int state);
  int GetCheck() const { return m_nState; }
  // The element's image in the state's picture (ImageState) into rect;
  // greyed while the button is disabled.
  void Draw(HDC dc);
  int ImageState() const;

  int SkinId() const { return m_nSkinId; }
  int Alternate() const { return m_bAlternate; }
  const CRect& Area() const { return m_rect; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnEnable(BOOL bEnable);
  DECLARE_MESSAGE_MAP()

 private:
  void Notify(UINT code);

  int m_nState = 0;
  int m_nSavedState = 0;
  int m_nSkinId = 0;
  int m_nTipTextId = 0;
  CRect m_rect{0, 0, 0, 0};
  int m_nKind = kPush;
  CWnd* m_pParent = nullptr;
  int m_bTracking = 0;
  int m_bAlternate = 0;
  int m_bNotifyParent = 0;
  int m_bKeepPlace = 0;
  CToolTipCtrl* m_pTooltip = nullptr;
  int m_nShow = 0;
};
