// DCs on windows, given back to the window when the object goes.
//
// CPaintDC: BeginPaint in the constructor, EndPaint in the destructor;
// for WM_PAINT handlers (m_ps holds the PAINTSTRUCT). CClientDC: GetDC /
// ReleaseDC on the client area (the screen for a NULL window).
// CWindowDC: GetWindowDC / ReleaseDC on the whole window. When the window
// layer gives no DC, m_hDC stays NULL and drawing calls fail. The DC is
// bound to the object for its lifetime (CDC::FromHandle answers it). Use
// on the window's thread only.
#pragma once

#include "platform/mfc/dc.h"
#include "platform/ui/paint/paint.h"

class CWnd;

class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};

class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
