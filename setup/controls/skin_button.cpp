// CSkinButton: creation, images, checks and the mouse and keys.
#include "setup/controls/skin_button.h"

#include <utility>

#include "setup/controls/skin_cutout.h"

using corvane::controls::CopySkinCutout;
using corvane::controls::PieceSize;
using corvane::controls::RegionFromMask;

namespace {

constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

// Packs a client point the way mouse messages carry it. Keeping the low 16 bits preserves small
// negative coordinates, which occur when a captured pointer is left of or above the button.
LPARAM PointParam(CPoint point) {
  return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
  ON_MESSAGE(BM_GETCHECK, &CSkinButton::OnGetCheck)
  ON_MESSAGE(BM_SETCHECK, &CSkinButton::OnSetCheck)
  ON_MESSAGE(kRadioGroupMessage, &CSkinButton::OnGroupUncheck)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinButton::~CSkinButton() {
  // The window goes first, so no message reaches a half-destroyed object.
  if (m_ToolTip.m_hWnd) m_ToolTip.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinButton::Create(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CButton::Create(lpszCaption, kChildVisible, rect, pParentWnd, nID);
}

// The group is stored before the window exists; the kind is not set here but read from the style
// in PreSubclassWindow, which runs during creation.
BOOL CSkinButton::CreateCheck(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID, int nGroup) {
  m_nGroup = nGroup;
  return CButton::Create(lpszCaption, kChildVisible | BS_AUTOCHECKBOX, rect, pParentWnd, nID);
}

BOOL CSkinButton::CreateRadio(LPCSTR lpszCaption, const RECT& rect, CWnd* pParentWnd, UINT nID, int nGroup) {
  m_nGroup = nGroup;
  return CButton::Create(lpszCaption, kChildVisible | BS_AUTORADIOBUTTON, rect, pParentWnd, nID);
}

BOOL CSkinButton::PreCreateWindow(CREATESTRUCT& cs) {
  // A transparent window is painted after the siblings beneath it, so their pixels are already
  // there when DrawItem copies the background.
  cs.dwExStyle |= WS_EX_TRANSPARENT;
  return CButton::PreCreateWindow(cs);
}

void CSkinButton::PreSubclassWindow() {
  // The style must be read before BS_OWNERDRAW is added. That value is 0xB and covers the bits of
  // both BS_AUTOCHECKBOX (3) and BS_AUTORADIOBUTTON (9), so afterwards the two could not be told
  // apart.
  const DWORD style = GetStyle();
  // The check box goes first: 3 & 3 is 3, while a radio button's 9 & 3 is 1 and falls through to
  // the second test.
  if ((style & 3) == 3) m_nKind = kCheckBox;
  else if ((style & 9) == 9) m_nKind = kRadioButton;
  else m_nKind = kPushButton;
  ModifyStyle(0, BS_OWNERDRAW);
}

// --- images ---

BOOL CSkinButton::SetBitmaps(HBITMAP hSource, const RECT* pNormal, const RECT* pPressed, const RECT* pDisabled,
                             const RECT* pMask, const RECT* pHover, const RECT* pFocus, short nDrawMode) {
  if (!hSource) return FALSE;
  const std::pair<CBitmap*, const RECT*> pieces[] = {{&m_NormalImage, pNormal}, {&m_PressedImage, pPressed},
                                                      {&m_DisabledImage, pDisabled}, {&m_MaskImage, pMask},
                                                      {&m_HoverImage, pHover}, {&m_FocusImage, pFocus}};
  for (const auto& [image, piece] : pieces) CopySkinCutout(this, hSource, piece, *image);
  m_nImageMode = kPushImages;
  m_nDrawMode = nDrawMode;
  // Comes after the draw mode is stored, because ShapeAfterMask reads it to decide whether the
  // window is reshaped.
  if (m_MaskImage.m_hObject) ShapeAfterMask();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// The mask's shape becomes the window's, and its size the window's, only
// when images are drawn at their natural size; stretched or tiled images
// keep the skin's rectangle.
void CSkinButton::ShapeAfterMask() {
  // Frees the shape of an earlier call; Attach expects an object that holds no handle.
  m_Shape.DeleteObject();
  m_Shape.Attach(RegionFromMask(m_MaskImage));
  if (m_nDrawMode != kNatural || !m_hWnd) return;
  CRgn forWindow;
  // CopyRgn needs an existing region as its destination, so an empty one is made first.
  forWindow.CreateRectRgn(0, 0, 0, 0);
  forWindow.CopyRgn(&m_Shape);
  // Windows owns a region once it is set on a window, so a detached copy is handed over and
  // m_Shape stays with the button.
  SetWindowRgn(static_cast<HRGN>(forWindow.Detach()), TRUE);
  const SIZE size = PieceSize(m_MaskImage);
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CSkinButton::SetCheckBitmaps(HBITMAP hSource, const RECT* pChecked, const RECT* pUnchecked,
                                  const RECT* pCheckedDisabled, const RECT* pUncheckedDisabled, const RECT* pMask,
                                  short nAlignment, const RECT* pImageRect) {
  // Refused before anything is copied, so the images set earlier remain in use.
  if (!hSource || !pChecked || !pUnchecked) return FALSE;
  const std::pair<CBitmap*, const RECT*> pieces[] = {{&m_CheckedImage, pChecked},
                                                      {&m_UncheckedImage, pUnchecked},
                                                      {&m_CheckedDisabledImage, pCheckedDisabled},
                                                      {&m_UncheckedDisabledImage, pUncheckedDisabled},
                                                      {&m_MaskImage, pMask}};
  for (const auto& [image, piece] : pieces) CopySkinCutout(this, hSource, piece, *image);
  m_nImageMode = kCheckImages;
  if (pImageRect) {
    // The right and bottom members carry width and height: {5, 2, 16, 16} becomes the rectangle
    // from (5, 2) to (21, 18).
    m_rcCheckImage = CRect(pImageRect->left, pImageRect->top, pImageRect->left + pImageRect->right,
                           pImageRect->top + pImageRect->bottom);
  } else {
    const SIZE size = PieceSize(m_CheckedImage);
    m_rcCheckImage = CRect(0, 0, size.cx, size.cy);
  }
  m_nAlignment = nAlignment;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// --- fonts ---

void CSkinButton::SetFont(CFont* pFont, BOOL bRedraw) { m_Font.Use(pFont, *this, bRedraw); }

BOOL CSkinButton::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  return m_Font.Build(pLogFont, *this, bRedraw);
}

// --- checks ---

LRESULT CSkinButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked; }

LRESULT CSkinButton::OnSetCheck(WPARAM wParam, LPARAM) {
  // Any nonzero value counts as checked; there is no third state.
  m_bChecked = m_nKind == kPushButton ? FALSE : (wParam != 0);
  if (m_bChecked && m_nKind == kRadioButton) {
    // Posted, so that a long group never nests sends inside the click.
    // The walk skips disabled and hidden buttons, this one too when it is
    // disabled: it ends where it began or at the first button it met again.
    if (CWnd* parent = GetParent()) {
      HWND first = nullptr;
      for (HWND other = ::GetNextDlgGroupItem(parent->m_hWnd, m_hWnd, FALSE); other && other != m_hWnd && other != first;
           other = ::GetNextDlgGroupItem(parent->m_hWnd, other, FALSE)) {
        if (!first) first = other;
        ::PostMessage(other, kRadioGroupMessage, 0, m_nGroup);
      }
    }
  }
  Invalidate(TRUE);
  return 0;
}

LRESULT CSkinButton::OnGroupUncheck(WPARAM, LPARAM lParam) {
  // The message reaches the whole dialog group, so a button with another group value ignores it.
  // The field is cleared directly, which starts no further round of messages.
  if (m_bChecked && m_nGroup == static_cast<int>(lParam)) {
    m_bChecked = FALSE;
    Invalidate(TRUE);
  }
  return 0;
}

// --- mouse and keys ---

void CSkinButton::Notify(int event) {
  CWnd* parent = GetParent();
  // Check boxes and radio buttons send no such record, so callers need not test the kind
  // themselves.
  if (m_nKind != kPushButton || !parent) return;
  NMSKINBUTTON record{};
  record.hdr.hwndFrom = m_hWnd;
  record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  record.hdr.code = corvane::controls::kSkinNotifyCode;
  record.nEvent = event;
  // The parent handles the record before this returns, and the record does not outlive the call.
  parent->SendMessage(WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

void CSkinButton::Relay(UINT message, UINT flags, CPoint point) {
  if (!m_ToolTip.m_hWnd) return;
  MSG msg{};
  msg.hwnd = m_hWnd;
  msg.message = message;
  msg.wParam = flags;
  msg.lParam = PointParam(point);
  m_ToolTip.RelayEvent(&msg);
}

bool CSkinButton::PointOverButton(CPoint client) const {
  CPoint screen = client;
  ClientToScreen(&screen);
  // Windows takes the window region into account here, so a point on a part cut away by the mask,
  // or covered by another window, is not over the button.
  return ::WindowFromPoint(screen) == m_hWnd;
}

void CSkinButton::OnLButtonDown(UINT nFlags, CPoint point) {
  Relay(WM_LBUTTONDOWN, nFlags, point);
  // Ends the pending leave request, so no leave message for the old hover arrives during the
  // press.
  TRACKMOUSEEVENT track{sizeof track, TME_CANCEL | TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  m_bHover = FALSE;
  Notify(kButtonDown);
  Default();
  // Set only after the default handling, which captures the mouse and may draw at once;
  // OnMouseMove and DrawItem begin to correct the pushed state from here on.
  m_bTracking = TRUE;
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
  Relay(WM_MOUSEMOVE, nFlags, point);
  // While the button is held, its pushed state follows the pointer: it comes up when the pointer
  // leaves the visible shape and goes down again on return.
  if (m_bTracking && ::GetCapture() == m_hWnd) {
    const BOOL over = PointOverButton(point) ? TRUE : FALSE;
    const BOOL pushed = (GetState() & BST_PUSHED) ? TRUE : FALSE;
    // Setting the state repaints, so it is done only on a change.
    if (over != pushed) SetState(over);
  } else if (!m_bHover) {
    // A leave request is used up when its message arrives, so the first move of each new visit
    // asks again.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    // Hover is shown only if the request succeeded; otherwise no leave message would come to end
    // it.
    if (::TrackMouseEvent(&track)) {
      m_bHover = TRUE;
      Invalidate(FALSE);
    }
  }
  Notify(kMouseMoved);
  Default();
}

void CSkinButton::OnMouseLeave() {
  m_bHover = FALSE;
  Invalidate(FALSE);
}

void CSkinButton::OnLButtonUp(UINT nFlags, CPoint point) {
  // The check changes before Default, so a parent that handles BN_CLICKED already reads the new
  // state. A release away from the button changes nothing.
  if (m_nKind != kPushButton && PointOverButton(point)) {
    // A check box flips, while a radio button can only be set; it is cleared by another button of
    // its group.
    SendMessage(BM_SETCHECK, m_nKind == kCheckBox ? !m_bChecked : TRUE);
  }
  Relay(WM_LBUTTONUP, nFlags, point);
  m_bTracking = FALSE;
  Notify(kButtonUp);
  Default();
}

// The second press of a quick double click is treated as an ordinary press, so two fast clicks
// count as two.
void CSkinButton::OnLButtonDblClk(UINT nFlags, CPoint point) { SendMessage(WM_LBUTTONDOWN, nFlags, PointParam(point)); }

void CSkinButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE && m_nKind != kPushButton) {
    SendMessage(BM_SETCHECK, m_nKind == kCheckBox ? !m_bChecked : TRUE);
  }
  CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Losing the focus in mid-press ends the press: without the reset, DrawItem and OnMouseMove could
// go on changing the pushed state.
void CSkinButton::OnKillFocus(CWnd* pNewWnd) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bTracking = FALSE;
  CButton::OnKillFocus(pNewWnd);
}

// Nothing is erased, because DrawItem builds on the pixels already beneath the button.
BOOL CSkinButton::OnEraseBkgnd(CDC*) { return FALSE; }
