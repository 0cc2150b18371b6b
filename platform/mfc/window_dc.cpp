/*
 * Pairs the taking of each window DC in a constructor with its return in the destructor, while the
 * CDC base holds the handle in between.
 */
#include "platform/mfc/window_dc.h"

#include "platform/mfc/wnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {
HWND HwndOfWnd(CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : HWND(); }
}  // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(HwndOfWnd(pWnd)) {
  HDC dc = ::BeginPaint(m_hWnd, &m_ps);
  // A DC that cannot be attached goes back at once, since the destructor returns only one the
  // object holds.
  if (dc && !Attach(dc)) ::EndPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
  // The window takes the DC back; CDC's destructor must not delete it.
  if (Detach()) ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(HwndOfWnd(pWnd)) {
  HDC dc = ::GetDC(m_hWnd);
  if (dc && !Attach(dc)) ::ReleaseDC(m_hWnd, dc);
}

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(HwndOfWnd(pWnd)) {
  HDC dc = ::GetWindowDC(m_hWnd);
  if (dc && !Attach(dc)) ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
