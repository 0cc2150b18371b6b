/*
 * Shows a skin image with a thin frame around it in a static control, painting off screen from a
 * bitmap that the caller owns.
 */
#include "setup/controls/skin_corner.h"

#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_cutout.h"

namespace {
constexpr COLORREF kFrame = 0x76554C;
}  // namespace

IMPLEMENT_DYNAMIC(CSkinCorner, CStatic)

BEGIN_MESSAGE_MAP(CSkinCorner, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinCorner::~CSkinCorner() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinCorner::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CListCtrl*, CBitmap* pImage) {
  if (!pImage || !pImage->GetSafeHandle()) return FALSE;
  if (!CStatic::Create("", dwStyle, rect, pParentWnd, 0xFFFF)) return FALSE;
  // Only the pointer is kept, so the bitmap must outlive this control's painting.
  m_pImage = pImage;
  const CSize size = corvane::controls::SkinCutoutSize(*pImage);
  m_nImageWidth = size.cx;
  m_nImageHeight = size.cy;
  return TRUE;
}

// Claims the background is erased, which avoids flicker because OnPaint covers the whole client
// area.
BOOL CSkinCorner::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinCorner::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // CPaintDC comes first because it validates the window; returning without it would bring
  // WM_PAINT again and again.
  if (!m_pImage) return;
  corvane::controls::DrawOffscreen(paint, client, [&](CDC& memory) {
    corvane::controls::DrawSkinCutout(memory, client, *m_pImage, nullptr);
    CBrush frame;
    frame.CreateSolidBrush(kFrame);
    memory.FrameRect(&client, &frame);
  });
}
