/*
 * Shows a topmost picture with text over it, cut to the picture's outline if a transparent colour
 * is given. Create stores the style and parent that TakeBitmap needs to place the window, so it
 * has to come before SetBitmap; Show then applies the stored position and size and starts the hide
 * timer. Painting and print requests share DrawWindow, which reads the current members, so a
 * changed text, colour or rectangle needs just a redraw. After a successful Create, the window's
 * destruction deletes the object.
 */
#include "setup/core/windows/splash_screen.h"

#include <cstdint>
#include <vector>

#include "platform/display/input.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/window_dc.h"
#include "platform/mfc/win_thread.h"

IMPLEMENT_DYNAMIC(CSplashScreenEx, CWnd)

BEGIN_MESSAGE_MAP(CSplashScreenEx, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_MESSAGE(WM_PRINTCLIENT, &CSplashScreenEx::OnPrintClient)
END_MESSAGE_MAP()

namespace {

// The platform gives window timers ids from 1.
constexpr UINT_PTR kHideTimer = 1;
constexpr DWORD kFadeInMs = 500;
constexpr DWORD kFadeOutMs = 200;

bool IsHidingInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

// AnimateWindow is part of this program's own window layer, not of a
// library loaded by name, so the function is taken directly.
CSplashScreenEx::CSplashScreenEx() : m_pfnAnimateWindow(&::AnimateWindow) {}

CSplashScreenEx::~CSplashScreenEx() {
  // Deleted by its owner while the window lives: the window goes first,
  // without deleting the object a second time.
  m_bOwnedByWindow = false;
  if (m_hWnd) DestroyWindow();
}

BOOL CSplashScreenEx::RegisterWindowClass() {
  WNDCLASS wc{};
  // A class name can be registered once per module, so a later splash reuses the class the first
  // one registered.
  if (GetClassInfo(AfxGetInstanceHandle(), kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | ((m_dwStyle & kShadow) ? CS_DROPSHADOW : 0);
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kClassName;
  if (RegisterClass(&wc)) return TRUE;
  if (!(m_dwStyle & kShadow)) return FALSE;
  // Second try without the shadow, so that a system refusing this class style still gets a splash.
  wc.style &= ~static_cast<UINT>(CS_DROPSHADOW);
  return RegisterClass(&wc) != 0;
}

BOOL CSplashScreenEx::Create(CWnd* parent, const char* text, DWORD timeout, DWORD style) {
  m_pParent = parent;
  m_strText = text ? text : "";
  m_dwTimeout = timeout;
  m_dwStyle = style;
  if (!RegisterWindowClass()) return FALSE;
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, nullptr, WS_POPUP, 0, 0, 0, 0, HWND(), nullptr)) {
    return FALSE;
  }
  // Set only once the window exists: after a failed Create the object still belongs to the caller,
  // and PostNcDestroy must not delete it.
  m_bOwnedByWindow = true;
  return TRUE;
}

BOOL CSplashScreenEx::SetBitmap(UINT resourceId, COLORREF transparent) {
  m_bitmap.DeleteObject();
  HBITMAP bitmap = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(resourceId));
  return bitmap ? TakeBitmap(bitmap, transparent) : FALSE;
}

BOOL CSplashScreenEx::SetBitmap(const char* path, COLORREF transparent) {
  if (!path) return FALSE;
  auto bitmap = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bitmap) return FALSE;
  // m_bitmap has to be empty before TakeBitmap attaches the new handle, and emptying it only after
  // the load is what keeps the old picture on failure.
  m_bitmap.DeleteObject();
  return TakeBitmap(bitmap, transparent);
}

// Takes over the handle: it ends up in m_bitmap or is deleted here. The text rectangle is reset to
// the whole picture, so SetTextRect has to follow SetBitmap. Screen centring wins if both centring
// bits are set; with neither, the position stays as it was, at first 0, 0.
BOOL CSplashScreenEx::TakeBitmap(HBITMAP bitmap, COLORREF transparent) {
  if (!m_bitmap.Attach(bitmap)) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  BITMAP info{};
  m_bitmap.GetBitmap(&info);
  m_nBitmapWidth = info.bmWidth;
  m_nBitmapHeight = info.bmHeight;
  m_rcText = RECT{0, 0, m_nBitmapWidth, m_nBitmapHeight};
  if (m_dwStyle & kCenterScreen) {
    m_nX = (GetSystemMetrics(SM_CXSCREEN) - m_nBitmapWidth) / 2;
    m_nY = (GetSystemMetrics(SM_CYSCREEN) - m_nBitmapHeight) / 2;
  } else if ((m_dwStyle & kCenterParent) && m_pParent && m_pParent->m_hWnd) {
    RECT parent{};
    m_pParent->GetWindowRect(&parent);
    m_nX = parent.left + (parent.right - parent.left - m_nBitmapWidth) / 2;
    m_nY = parent.top + (parent.bottom - parent.top - m_nBitmapHeight) / 2;
  }
  if (transparent != CLR_NONE && m_hWnd) CutOutColour(transparent);
  return TRUE;
}

// The window region: every pixel of the picture but those of `transparent`,
// gathered row by row in runs.
void CSplashScreenEx::CutOutColour(COLORREF transparent) {
  const int width = m_nBitmapWidth;
  const int height = m_nBitmapHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, m_bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  // Without all rows the outline cannot be worked out, and the window keeps the region it has.
  if (rows != height) return;
  // A 32-bit pixel reads as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change
  // places: RGB(255, 128, 0) is 0x0080FF and becomes 0xFF8000.
  const std::uint32_t key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = &pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width;) {
      if ((row[x] & 0xFFFFFF) == key) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && (row[end] & 0xFFFFFF) != key) ++end;
      // The right and bottom edges are exclusive. In a row ten pixels wide with the key colour at
      // both ends, x is 1 and end is 9, giving one run of eight pixels.
      HRGN run = CreateRectRgn(x, y, end, y + 1);
      CombineRgn(shape, shape, run, RGN_OR);
      ::DeleteObject(run);
      x = end;
    }
  }
  CWnd::SetWindowRgn(shape, TRUE);  // the window owns the region now
}

BOOL CSplashScreenEx::SetTextFont(const char* face, int pointSizeTenths, DWORD fontStyle) {
  LOGFONT lf{};
  lf.lfHeight = pointSizeTenths;
  lf.lfWeight = (fontStyle & kTextBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (fontStyle & kTextItalic) ? 1 : 0;
  lf.lfUnderline = (fontStyle & kTextUnderline) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
  CFont font;
  if (!font.CreatePointFontIndirect(&lf)) return FALSE;
  // The old font goes only after the new one was made. Detach hands the new one over; otherwise
  // the local CFont would delete it on return.
  m_font.DeleteObject();
  m_font.Attach(font.Detach());
  return TRUE;
}

// With no font of its own the window draws with the default GUI font.
void CSplashScreenEx::SetDefaultTextFont() { m_font.DeleteObject(); }

void CSplashScreenEx::SetText(const char* text) {
  m_strText = text ? text : "";
  RedrawNow();
}

void CSplashScreenEx::SetTextColor(COLORREF color) {
  m_crText = color;
  RedrawNow();
}

void CSplashScreenEx::SetTextRect(const RECT& rect) {
  m_rcText = rect;
  RedrawNow();
}

void CSplashScreenEx::SetTextFormat(UINT format) { m_nTextFormat = format; }

// RDW_UPDATENOW paints before this returns, so a new text appears even while the thread is busy
// and handles no messages.
void CSplashScreenEx::RedrawNow() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSplashScreenEx::Show() {
  if (!m_hWnd) return;
  SetWindowPos(nullptr, m_nX, m_nY, m_nBitmapWidth, m_nBitmapHeight, SWP_NOACTIVATE | SWP_NOZORDER);
  if ((m_dwStyle & kFadeIn) && m_pfnAnimateWindow) {
    m_pfnAnimateWindow(m_hWnd, kFadeInMs, AW_BLEND);
  } else {
    ShowWindow(SW_SHOWNA);
  }
  // Setting the same timer id again restarts it, so a repeated Show gets the full time-out.
  if (m_dwTimeout != 0) SetTimer(kHideTimer, m_dwTimeout, nullptr);
}

void CSplashScreenEx::Hide() {
  if (!m_hWnd) return;
  if ((m_dwStyle & kFadeOut) && m_pfnAnimateWindow) {
    m_pfnAnimateWindow(m_hWnd, kFadeOutMs, AW_BLEND | AW_HIDE);
  } else {
    ShowWindow(SW_HIDE);
  }
}

BOOL CSplashScreenEx::PreTranslateMessage(MSG* pMsg) {
  if ((m_dwStyle & kHideOnInput) && pMsg && IsHidingInput(pMsg->message)) {
    Hide();
    // The message is swallowed: the click or key that hides the splash is not dispatched.
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CSplashScreenEx::DrawWindow(CDC* pDC) {
  if (m_bitmap.m_hObject) {
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    pDC->BitBlt(0, 0, m_nBitmapWidth, m_nBitmapHeight, &memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, and SetBitmap deletes
    // m_bitmap later.
    memory.SelectObject(old);
  }
  HGDIOBJ font = m_font.m_hObject ? m_font.m_hObject : GetStockObject(DEFAULT_GUI_FONT);
  HGDIOBJ oldFont = pDC->SelectObject(font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crText);
  RECT text = m_rcText;
  pDC->DrawText(m_strText, &text, m_nTextFormat);
  pDC->SelectObject(oldFont);
}

BOOL CSplashScreenEx::OnEraseBkgnd(CDC*) { return TRUE; }  // the picture covers everything

void CSplashScreenEx::OnPaint() {
  CPaintDC dc(this);
  DrawWindow(&dc);
}

// The sender supplies the device context in wParam; CPaintDC belongs to WM_PAINT alone.
LRESULT CSplashScreenEx::OnPrintClient(WPARAM wParam, LPARAM) {
  DrawWindow(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  return 0;
}

void CSplashScreenEx::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHideTimer) return;
  // Window timers repeat until killed, and one hide per Show is enough.
  KillTimer(kHideTimer);
  Hide();
}

void CSplashScreenEx::PostNcDestroy() {
  if (m_bOwnedByWindow) delete this;
}
