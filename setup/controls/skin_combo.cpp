/*
 * Paints the closed face of a drop-down list combo box and leaves the list and the choosing to the
 * platform control. Each paint draws frame, field, caption and drop button in that order into an
 * off-screen surface, taking colours and pressed state from members. The mouse, enable and
 * close-up handlers change only those members and invalidate the window, so a change shows at the
 * next paint. SetBitmaps switches the button between skin pieces and hand drawing.
 */
#include "setup/controls/skin_combo.h"

#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_cutout.h"

namespace {
// COLORREF holds blue in the high byte and red in the low one, so 0xCBA8A0 is red 160, green 168,
// blue 203, a bluish grey.
constexpr COLORREF kFieldEnabled = 0xFFFFFF;
constexpr COLORREF kFieldDisabled = 0xCBA8A0;
}  // namespace

IMPLEMENT_DYNAMIC(CSkinCombo, CComboBox)

BEGIN_MESSAGE_MAP(CSkinCombo, CComboBox)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &CSkinCombo::OnCloseUp)
END_MESSAGE_MAP()

CSkinCombo::~CSkinCombo() = default;

BOOL CSkinCombo::PreCreateWindow(CREATESTRUCT& cs) {
  // The platform combo box reads its kind while it is being made.
  cs.style = (cs.style & ~0x3u) | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  return CComboBox::PreCreateWindow(cs);
}

// Also runs for a window attached by subclassing, which never passes through PreCreateWindow.
void CSkinCombo::PreSubclassWindow() {
  ModifyStyle(0, CBS_DROPDOWNLIST | CBS_HASSTRINGS);
  CComboBox::PreSubclassWindow();
}

int CSkinCombo::SetBitmaps(HBITMAP hSource, const RECT* pNormal, const RECT* pPressed, const RECT* pMask) {
  // Without a normal piece nothing is copied, and mode 1 makes DrawButton draw by hand even if
  // images were set earlier.
  if (!pNormal) {
    m_nImageMode = 1;
    return 0;
  }
  corvane::controls::CopySkinCutout(this, hSource, pNormal, m_bmpNormal);
  corvane::controls::CopySkinCutout(this, hSource, pPressed, m_bmpPressed);
  corvane::controls::CopySkinCutout(this, hSource, pMask, m_bmpMask);
  m_nImageMode = 2;
  const CSize size = corvane::controls::SkinCutoutSize(m_bmpNormal);
  m_nImageWidth = size.cx;
  m_nImageHeight = size.cy;
  return 1;
}

void CSkinCombo::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!pLogFont) return;
  m_font.DeleteObject();
  if (!m_font.CreateFontIndirect(pLogFont)) return;
  // WM_SETFONT only lends the handle to the window, so the font object is kept in a member.
  // DrawFace gets it back through GetFont.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), bRedraw);
}

void CSkinCombo::Enable(BOOL bEnable) {
  EnableWindow(bEnable);
  Invalidate(FALSE);
}

void CSkinCombo::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  corvane::controls::DrawOffscreen(paint, client, [&](CDC& memory) { DrawFace(memory, client); });
}

void CSkinCombo::DrawFace(CDC& dc, const CRect& client) {
  CPen frame;
  frame.CreatePen(PS_SOLID, m_nFrameWidth, m_crFrame);
  CPen* oldPen = dc.SelectObject(&frame);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&client);
  CRect field = client;
  field.DeflateRect(1, 1);
  dc.FillSolidRect(&field, m_crField);

  CString caption;
  GetWindowText(caption);
  CFont* font = GetFont();
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(5, 4, caption);
  if (oldFont) dc.SelectObject(oldFont);

  // The button is 17 wide and 22 high. In a client area 150 wide it spans x 133 to 149 and y 1 to
  // 22.
  m_rcButton = CRect(client.right - 17, client.top + 1, client.right, client.top + 23);
  DrawButton(dc);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CSkinCombo::DrawButton(CDC& dc) {
  const CRect& b = m_rcButton;
  if (m_nImageMode != 2) {
    // Relies on DrawFace still having the frame pen and the null brush selected, so this draws an
    // outline only.
    dc.Rectangle(&b);
    CRect inside = b;
    inside.DeflateRect(1, 1);
    dc.FillSolidRect(&inside, m_bPressed ? m_crButtonPressed : m_crButton);
    // For a button from 133, 1 to 150, 23 the corners are 136, 7 and 147, 7 with the tip at 141,
    // 17.
    const POINT arrow[3] = {{b.left + 3, b.top + 6}, {b.right - 3, b.top + 6}, {b.left + (b.right - b.left) / 2, b.bottom - 6}};
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    CPen outline;
    outline.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&black);
    CPen* oldPen = dc.SelectObject(&outline);
    dc.Polygon(arrow, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return;
  }
  CBitmap* image = m_bPressed ? PressedImage() : &m_bmpNormal;
  corvane::controls::DrawSkinCutout(dc, b, *image, m_bmpMask.GetSafeHandle() ? &m_bmpMask : nullptr);
}

BOOL CSkinCombo::OnEraseBkgnd(CDC*) { return FALSE; }

void CSkinCombo::OnEnable(BOOL bEnable) {
  m_crField = bEnable ? kFieldEnabled : kFieldDisabled;
  Invalidate(FALSE);
}

void CSkinCombo::OnLButtonDown(UINT nFlags, CPoint point) {
  // The face is painted before the button is known; a click before the
  // first paint still finds it where the paint will put it.
  CRect client;
  GetClientRect(&client);
  const int top = client.top + 1, bottom = client.top + 23;
  // Only the height is tested, since a click anywhere on a drop-down list opens it. The flag is
  // set before the base class handles the click and drops the list.
  if (point.y >= top && point.y < bottom) {
    m_bPressed = TRUE;
    Invalidate(FALSE);
  }
  CComboBox::OnLButtonDown(nFlags, point);
}

void CSkinCombo::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bPressed = FALSE;
  Invalidate(FALSE);
  CComboBox::OnLButtonUp(nFlags, point);
}

// The dropped list holds the mouse, so the button-up that ends a choice
// reaches the list and not this window: the button is let go here too.
BOOL CSkinCombo::OnCloseUp() {
  if (m_bPressed) {
    m_bPressed = FALSE;
    Invalidate(FALSE);
  }
  // FALSE lets the parent window receive the close-up notification as well.
  return FALSE;
}
