/*
 * Runs a button whose look comes from a skin id and whose check state is kept in m_nState, not in
 * the native control. SetSkinId sets m_rect, which drawing, hit testing and the tooltip tool then
 * share. The mouse handlers change the state, invalidate and notify the parent before calling the
 * base class, so a BN_CLICKED handler already reads the new state from GetCheck. m_nSavedState
 * holds the settled state that an abandoned press falls back to. Attach comes first, as it
 * supplies the parent, kind and tooltip.
 */
#include "viewer/skin/skin_image_button.h"


#include "common/grey_out.h"
#include "outside/vizedod/ordinals.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

BEGIN_MESSAGE_MAP(CSkinImageButton, CButton)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

void CSkinImageButton::Attach(CWnd* parent, int kind, int skinId, CToolTipCtrl* tooltip, int tipTextId,
                              int notifyParent, int keepPlace) {
  m_nKind = kind;
  m_pParent = parent;
  m_bNotifyParent = notifyParent;
  m_bKeepPlace = keepPlace;
  // Leaving here on a first Attach keeps m_pTooltip null, so later Update calls do no tip work.
  if (!SetSkinId(skinId) || !tipTextId) return;
  m_nTipTextId = tipTextId;
  m_pTooltip = tooltip;
  lyskor::AddSkinTool(m_pTooltip, *this, m_nSkinId, m_nTipTextId, m_rect);
}

void CSkinImageButton::Update(int show, int skinId, int tipTextId) {
  // Read before SetSkinId overwrites it, since the old tool has to be deleted by its old id.
  const int oldId = m_nSkinId;
  if (!SetSkinId(skinId)) return;
  m_nShow = show;
  ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (!m_pTooltip || !m_pTooltip->GetSafeHwnd()) return;
  if (oldId > 0 && m_nSkinId > 0 && oldId != m_nSkinId) {
    m_pTooltip->DelTool(this, static_cast<UINT_PTR>(oldId));
    lyskor::AddSkinTool(m_pTooltip, *this, m_nSkinId, m_nTipTextId, m_rect);
  }
  if (tipTextId != m_nTipTextId) {
    if (tipTextId) m_nTipTextId = tipTextId;
    m_pTooltip->UpdateTipText(GetSkinText(static_cast<UINT>(m_nTipTextId)), this,
                              static_cast<UINT_PTR>(m_nSkinId));
  }
}

int CSkinImageButton::SetSkinId(int skinId) {
  if (skinId == 0 || skinId == m_nSkinId) return Vizedod_19(m_nSkinId, kViewerSkinSet) ? 1 : 0;
  // The id is kept even if the area below proves empty; m_rect then still holds the previous area.
  m_nSkinId = skinId;
  const CRect area = lyskor::SkinRect(skinId);
  if (area.right == 0 || area.bottom == 0) return 0;
  m_rect = lyskor::PlaceOnElement(*this, m_pParent, skinId, area, m_bKeepPlace);
  return Vizedod_19(skinId, kViewerSkinSet) ? 1 : 0;
}

void CSkinImageButton::SetCheck(int state) {
  m_nState = state;
  m_nSavedState = state;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

int CSkinImageButton::ImageState() const {
  if (m_nState) return m_bAlternate ? kImagePressedAlternate : kImagePressed;
  return m_bAlternate ? kImageUpAlternate : kImageUp;
}

void CSkinImageButton::Draw(HDC dc) {
  Vizedod_11(m_nSkinId, dc, ImageState(), &m_rect, kViewerSkinSet);
  if (GetSafeHwnd() && !IsWindowEnabled()) dvr::GreyOut(dc, m_rect);
}

void CSkinImageButton::OnEnable(BOOL) { Invalidate(FALSE); }

void CSkinImageButton::DrawItem(LPDRAWITEMSTRUCT item) { Draw(item->hDC); }

BOOL CSkinImageButton::PreTranslateMessage(MSG* pMsg) {
  if (m_pTooltip && m_pTooltip->GetSafeHwnd()) m_pTooltip->RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

void CSkinImageButton::OnPaint() {
  CPaintDC dc(this);
  Draw(dc.GetSafeHdc());
}

BOOL CSkinImageButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinImageButton::Notify(UINT code) {
  if (!m_bNotifyParent || !m_pParent || !m_pParent->GetSafeHwnd()) return;
  NMHDR header{};
  header.hwndFrom = GetSafeHwnd();
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header.code = code;
  // SendMessage returns only after the parent has handled it, so the header can live on the stack.
  m_pParent->SendMessage(WM_NOTIFY, code, reinterpret_cast<LPARAM>(&header));
}

void CSkinImageButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nState = 1;
  m_bTracking = 1;
  Invalidate(FALSE);
  Notify(kNotifyPress);
  CButton::OnLButtonDown(nFlags, point);
}

void CSkinImageButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bTracking = 0;
  if (m_rect.PtInRect(point)) {
    switch (m_nKind) {
      case kPush: m_nState = 0; break;
      case kLatch: m_nState = 1; break;
      // The press already forced m_nState to 1, so the flip starts from the saved state: saved 0
      // gives 1, and the next click gives 0.
      case kToggle: m_nState = !m_nSavedState; break;
      case kAlternate:
        m_nState = 0;
        m_bAlternate = !m_bAlternate;
        break;
      default: break;
    }
    m_nSavedState = m_nState;
  }
  Invalidate(FALSE);
  Notify(kNotifyRelease);
  CButton::OnLButtonUp(nFlags, point);
}

// The second click of a double click is a plain press for the native
// button; the press handling above ran for the first click already.
void CSkinImageButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // This bypasses OnLButtonDown, so no second press notice goes out, but the release still reaches
  // OnLButtonUp and flips a toggle again.
  DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CSkinImageButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bTracking && !m_rect.PtInRect(point)) {
    // Dragging off restores the look: a toggle saved as 1 returns to 1. Moving back in does not
    // show it pressed again.
    m_nState = m_nKind == kPush ? 0 : m_nSavedState;
    Invalidate(FALSE);
  }
  CButton::OnMouseMove(nFlags, point);
}

BOOL CSkinImageButton::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}
