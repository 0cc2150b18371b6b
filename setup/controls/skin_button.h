// CSkinButton: the push button, check box and radio button of the setup
// pages, owner-drawn from images cut out of a skin picture.
//
// Kinds. Create makes a push button, CreateCheck an automatic check box,
// CreateRadio an automatic radio button; a button window adopted with
// SubclassWindow takes its kind from its style. Every kind is drawn by
// DrawItem (BS_OWNERDRAW is added), so nothing shows until an image
// operation was called: SetBitmaps gives push images, SetCheckBitmaps
// check images. A button without either draws nothing at all.
//
// Images. The image operations copy the pixels at once; the caller keeps
// the source bitmap and the rectangles. A push button may have a mask
// (black where the button is, white elsewhere): the non-white pixels make
// the button's shape, and with draw mode 0 the window takes the mask's
// size and is clipped to that shape (clicks on white pixels reach the
// window beneath). Draw modes: 0 natural size, 1 stretched over the
// button, 2 tiled.
//
// Checks. BM_GETCHECK / BM_SETCHECK answer and set the button's own check
// (a push button is never checked). Clicking over a check box toggles it
// and Space does too; a radio button sets itself and tells the other
// windows of its dialog group with kRadioGroupMessage (lParam its group
// value): those of the same group value clear their check, so radio
// buttons of one dialog group with different group values stay apart.
//
// Notifications (push buttons only): WM_NOTIFY to the parent, wParam the
// control id, record NMSKINBUTTON with code kSkinNotifyCode and the event
// (kButtonDown, kButtonUp, kMouseMoved). The parent's usual BN_CLICKED
// comes as for any button.
//
// Threads: the window's thread only.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_font.h"
#include "setup/controls/skin_notify_code.h"

// The message by which a radio button that became checked unchecks the
// others of its group (wParam 0, lParam the group value).
inline constexpr UINT kRadioGroupMessage = 0x500;

struct NMSKINBUTTON {
  NMHDR hdr;  // code kSkinNotifyCode
  int nEvent;  // CSkinButton::kButtonDown, kButtonUp or kMouseMoved
};

class CSkinButton : public CButton {
 public:
  enum Event { kButtonDown = 1, kButtonUp = 2, kMouseMoved = 3 };
  enum Kind { kPushButton = 0, kCheckBox = 2, kRadioButton = 4 };
  enum DrawMode : short { kNatural = 0, kStretch = 1, kTile = 2 };
  // The check image alignment that puts the image left of the text; any
  // other value puts it at the right.
  static constexpr short kImageLeft = 11;

  CSkinButton() = default;
  ~CSkinButton() override;

  // Push button (WS_CHILD | WS_VISIBLE); the base Create's result.
  BOOL Create(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CreateCheck(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID, int nGroup);
  BOOL CreateRadio(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID, int nGroup);

  // Push images; any rectangle may be null (no such image). FALSE without
  // a source picture.
  BOOL SetBitmaps(HBITMAP hSource, const RECT* pNormal, const RECT* pPressed, const RECT* pDisabled,
                  const RECT* pMask, const RECT* pHover, const RECT* pFocus, short nDrawMode);
  // Check images. Without the checked or the unchecked rectangle nothing
  // changes (FALSE). A missing disabled image shows the enabled one.
  // pImageRect is left, top, width, height of where the image goes; null:
  // at (0, 0) in the checked image's size.
  BOOL SetCheckBitmaps(HBITMAP hSource, const RECT* pChecked, const RECT* pUnchecked, const RECT* pCheckedDisabled,
                       const RECT* pUncheckedDisabled, const RECT* pMask, short nAlignment = kImageLeft,
                       const RECT* pImageRect = nullptr);

  // The caller's font (kept by the caller) or one built here; redraw
  // invalidates without erasing.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  BOOL SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw = TRUE);

  int GetKind() const { return m_nKind; }
  int GetGroup() const { return m_nGroup; }
  BOOL IsHovering() const { return m_bHover; }
  HFONT GetFontHandle() const { return m_Font.Handle(); }
  // Whether an image operation gave the button something to draw.
  BOOL HasImages() const { return m_nImageMode != kNoImages; }
  // Where DrawItem writes the caption, in client coordinates, and whether
  // it breaks the caption into lines there (check and radio kinds).
  CRect CaptionArea(BOOL* pWraps = nullptr) const;
  // Mouse messages go to this tooltip once its window exists; the owner
  // of the button creates it and registers the tools it wants.
  CToolTipCtrl& GetToolTip() { return m_ToolTip; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg LRESULT OnGetCheck(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnGroupUncheck(WPARAM, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  enum ImageMode { kNoImages = 0, kPushImages = 1, kCheckImages = -1 };

  void Notify(int event);
  void Relay(UINT message, UINT flags, CPoint point);
  bool PointOverButton(CPoint client) const;
  void ShapeAfterMask();
  void DrawPushItem(CDC& dc, const CRect& item, UINT state, const CString& text);
  void DrawCheckItem(CDC& dc, const CRect& item, UINT state, const CString& text);
  void DrawImage(CDC& dc, CBitmap& image, const CRect& target, short mode);
  void DrawCaption(CDC& dc, const CString& text, CRect area, UINT format);

  corvane::controls::SkinFont m_Font;
  COLORREF m_crText = 0;
  COLORREF m_crDisabledText = 0x6F6F6F;
  CRect m_rcCheckImage;
  // An empty disabled image stands for the enabled one.
  CBitmap m_CheckedImage, m_UncheckedImage, m_CheckedDisabledImage, m_UncheckedDisabledImage;
  short m_nAlignment = kImageLeft;
  int m_nImageMode = kNoImages;
  int m_nGroup = 0;
  BOOL m_bChecked = FALSE;
  int m_nKind = kPushButton;
  CToolTipCtrl m_ToolTip;
  short m_nDrawMode = kNatural;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
  CRgn m_Shape;  // the mask's shape; the window region is a copy of it
  // Push images; the mask also shapes check images' buttons.
  CBitmap m_FocusImage, m_MaskImage, m_HoverImage, m_DisabledImage, m_PressedImage, m_NormalImage;
};
