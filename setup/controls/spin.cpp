/*
 * Turns arrow presses into changes of a numeric edit's value and paints the two arrows itself. The
 * common control still does the mouse tracking and repeating; its UDN_DELTAPOS comes back by
 * reflection to OnDeltaPos, which calls Step. The mouse handlers only keep the pressed flags that
 * painting reads, and pass each message on to the base class. LayOut computes the rectangles and
 * triangles that both painting and hit testing use, so it has to run after every change of size.
 */
#include "setup/controls/spin.h"

#include "setup/controls/num_edit.h"
#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_notify_code.h"
#include "setup/controls/skin_cutout.h"

namespace {
// A COLORREF keeps blue in the high byte: this is red 0x4C, green 0x55, blue 0x76.
constexpr COLORREF kPressedFrame = 0x76554C;
}  // namespace

IMPLEMENT_DYNCREATE(CSpin, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CSpin, CSpinButtonCtrl)
  ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CSpin::OnDeltaPos)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CSpin::~CSpin() = default;

// Only stores the colours; they show from the next paint on.
void CSpin::SetColors(COLORREF crFace, COLORREF crFacePressed, COLORREF crArrow, COLORREF crArrowPressed) {
  m_crFace = crFace;
  m_crFacePressed = crFacePressed;
  m_crArrow = crArrow;
  m_crArrowPressed = crArrowPressed;
}

// The buddy's present value is not touched; the range is applied at the next Step.
void CSpin::SetRange(float fMin, float fMax) {
  m_fMin = fMin;
  m_fMax = fMax;
}

void CSpin::SetBitmaps(HBITMAP hSource, const RECT* pUp, const RECT* pUpPressed, const RECT* pDown,
                       const RECT* pDownPressed) {
  // One normal piece is enough to switch to images; only when both are absent do the arrows go
  // back to hand drawing.
  if (!pUp && !pDown) {
    m_nDrawMode = kByHand;
    return;
  }
  m_nDrawMode = kFromImages;
  corvane::controls::CopySkinCutout(this, hSource, pUp, m_bmpUp);
  corvane::controls::CopySkinCutout(this, hSource, pUpPressed, m_bmpUpPressed);
  corvane::controls::CopySkinCutout(this, hSource, pDown, m_bmpDown);
  corvane::controls::CopySkinCutout(this, hSource, pDownPressed, m_bmpDownPressed);
  m_szUp = corvane::controls::SkinCutoutSize(m_bmpUp);
  m_szUpPressed = corvane::controls::SkinCutoutSize(m_bmpUpPressed);
  m_szDown = corvane::controls::SkinCutoutSize(m_bmpDown);
  m_szDownPressed = corvane::controls::SkinCutoutSize(m_bmpDownPressed);
  // The pictures may be set before the window is created, when there is nothing to repaint.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSpin::Step(int nDelta) {
  // With any other kind of buddy, or none, no value changes, but the owner is still notified
  // below.
  auto* edit = dynamic_cast<CNumEdit*>(GetBuddy());
  if (edit) {
    // The sign is turned round: a delta of -1 with a step of 5 adds 5, a delta of +1 takes 5 away.
    const float change = -static_cast<float>(nDelta * m_nStep);
    const float value = edit->GetValue();
    // Summing a value and its negation can leave -0 or float dust.
    const float next = value == -change ? 0.0f : value + change;
    // Records the value aimed at, even if the range refuses it. With a maximum of 100, a value of
    // 98 and a step of 5, this becomes 103 while the edit keeps 98.
    m_fLastValue = next;
    // Both ends belong to the range.
    if (next >= m_fMin && next <= m_fMax) edit->SetValue(next);
  }
  // Comes after SetValue, so an owner that reads the edit in its handler finds the new value.
  corvane::controls::SendSkinNotify(m_pOwner ? m_pOwner : GetParent(), this);
}

void CSpin::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  Step(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
  *pResult = 0;
}

int CSpin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // A result of -1 makes window creation fail, so it is passed on before anything is laid out.
  if (CSpinButtonCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  LayOut();
  return 0;
}

// Laid out again at every size, not only at creation: the numeric spin
// edit sizes its spin after making it.
void CSpin::OnSize(UINT nType, int cx, int cy) {
  CSpinButtonCtrl::OnSize(nType, cx, cy);
  LayOut();
}

// For a control 20 wide and 40 high, the up face covers y 0 to 20 with its tip at (10, 3) and its
// base at y 16 from x 5 to 15. The down face covers 20 to 40, base at y 24, tip at (10, 37). With
// an odd height the down face gets the extra row.
void CSpin::LayOut() {
  GetClientRect(&m_rcClient);
  const int l = m_rcClient.left, t = m_rcClient.top, r = m_rcClient.right, b = m_rcClient.bottom;
  // A client rectangle starts at 0, so its bottom is the height.
  const int h = b;
  m_rcUp = CRect(l, t, r, h / 2);
  m_rcDown = CRect(l, h / 2, r, b);
  m_ptUp[0] = {l + (r - l) / 2, t + 3};
  m_ptUp[1] = {l + 5, h / 2 - 4};
  m_ptUp[2] = {r - 5, h / 2 - 4};
  m_ptDown[0] = {l + 5, h / 2 + 4};
  m_ptDown[1] = {r - 5, h / 2 + 4};
  m_ptDown[2] = {l + (r - l) / 2, b - 3};
}

void CSpin::OnPaint() {
  CPaintDC paint(this);
  corvane::controls::DrawOffscreen(paint, m_rcClient, [&](CDC& memory) {
    // Fills the whole area first, since OnEraseBkgnd leaves the background to this paint.
    memory.FillSolidRect(&m_rcClient, m_crFace);
    if (m_nDrawMode == kFromImages) DrawFromImages(memory);
    else DrawByHand(memory);
  });
}

void CSpin::DrawByHand(CDC& dc) {
  auto arrow = [&dc](const CRect& face, const POINT* triangle, COLORREF faceColor, COLORREF arrowColor) {
    CBrush faceBrush, arrowBrush;
    faceBrush.CreateSolidBrush(faceColor);
    arrowBrush.CreateSolidBrush(arrowColor);
    CPen arrowPen;
    arrowPen.CreatePen(PS_SOLID, 1, arrowColor);
    CBrush* oldBrush = dc.SelectObject(&faceBrush);
    // The outline uses the pen already in the DC; the arrow's pen is selected only for the
    // triangle.
    dc.Rectangle(&face);
    dc.SelectObject(&arrowBrush);
    CPen* oldPen = dc.SelectObject(&arrowPen);
    dc.Polygon(triangle, 3);
    // The old pen and brush go back before the local ones are destroyed, because GDI does not
    // delete a pen or brush that is still selected into a DC.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  };
  arrow(m_rcUp, m_ptUp, m_bUpPressed ? m_crFacePressed : m_crFace, m_bUpPressed ? m_crArrowPressed : m_crArrow);
  arrow(m_rcDown, m_ptDown, m_bDownPressed ? m_crFacePressed : m_crFace,
        m_bDownPressed ? m_crArrowPressed : m_crArrow);
}

void CSpin::DrawFromImages(CDC& dc) {
  auto arrow = [&dc](const CRect& face, BOOL pressed, CBitmap& normal, CBitmap& down) {
    // Without a pressed picture the normal one is drawn, and the frame below still marks the
    // press.
    CBitmap& image = pressed && down.GetSafeHandle() ? down : normal;
    corvane::controls::DrawSkinCutout(dc, face, image, nullptr);
    if (pressed) {
      CBrush frame;
      frame.CreateSolidBrush(kPressedFrame);
      dc.FrameRect(&face, &frame);
    }
  };
  arrow(m_rcUp, m_bUpPressed, m_bmpUp, m_bmpUpPressed);
  arrow(m_rcDown, m_bDownPressed, m_bmpDown, m_bmpDownPressed);
}

// Claims the background as erased, which avoids a flash of it before OnPaint covers everything.
BOOL CSpin::OnEraseBkgnd(CDC*) { return TRUE; }

void CSpin::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bMouseDown = TRUE;
  // Whatever is not in the upper half counts as the down arrow. m_nHeld remembers the choice until
  // release.
  if (point.y >= m_rcUp.top && point.y < m_rcUp.bottom) {
    m_bUpPressed = TRUE;
    m_nHeld = 1;
  } else {
    m_bDownPressed = TRUE;
    m_nHeld = 2;
  }
  Invalidate(FALSE);
  // The base class comes last, so the pressed state is already set when the control starts its own
  // handling.
  CSpinButtonCtrl::OnLButtonDown(nFlags, point);
}

void CSpin::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bMouseDown) {
    // Only the arrow first pressed can look pressed: dragging off it releases the look, coming
    // back restores it, and moving onto the other arrow does nothing. PtInRect accepts the left
    // and top edges, which the extra comparisons exclude.
    m_bUpPressed = m_nHeld == 1 && m_rcUp.PtInRect(point) && point.x > m_rcUp.left && point.y > m_rcUp.top;
    m_bDownPressed = m_nHeld == 2 && m_rcDown.PtInRect(point) && point.x > m_rcDown.left && point.y > m_rcDown.top;
    Invalidate(FALSE);
  }
  CSpinButtonCtrl::OnMouseMove(nFlags, point);
}

void CSpin::OnLButtonUp(UINT nFlags, CPoint point) {
  // Clears both arrows, wherever the button is released.
  m_bMouseDown = m_bUpPressed = m_bDownPressed = FALSE;
  m_nHeld = 0;
  Invalidate(FALSE);
  CSpinButtonCtrl::OnLButtonUp(nFlags, point);
}
