// CSplashScreenEx: the borderless, topmost picture with one line of text
// that Corvane shows while it starts.
//
// Use (heap only: destroying the window deletes the object):
//   auto* splash = new CSplashScreenEx;
//   splash->Create(parent, "Loading...", 0, CSplashScreenEx::kCenterScreen);
//   splash->SetBitmap("splash.bmp", RGB(255, 0, 255));   // or a resource id
//   splash->SetTextFont("Impact", 100, 0);
//   splash->SetTextRect(rect); splash->SetTextColor(...); splash->Show();
//   ... splash->SetText("..."); ...
//   splash->DestroyWindow();                               // deletes it
//
// The window is created hidden and without size; SetBitmap sizes it to the
// picture (and places it, with kCenterScreen / kCenterParent), Show puts
// it on screen without activating it. With a time-out the window hides
// itself that long after Show; hiding keeps it, so it can be shown again.
// Fading (kFadeIn: 500 ms, kFadeOut: 200 ms) goes through AnimateWindow.
//
// A transparent colour given to SetBitmap cuts the pixels of that colour
// out of the window (its window region), so the picture may have any
// outline.
//
// Threads: the thread that called Create uses the object.
#pragma once

#include "platform/mfc/bitmap.h"
#include "platform/mfc/gdi_tools.h"
#include "platform/mfc/wnd.h"
#include "platform/ui/window/layered_window.h"

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif

class CSplashScreenEx : public CWnd {
  DECLARE_DYNAMIC(CSplashScreenEx)
 public:
  // Style bits.
  static constexpr DWORD kFadeIn = 1;
  static constexpr DWORD kFadeOut = 2;
  static constexpr DWORD kShadow = 4;
  static constexpr DWORD kCenterScreen = 8;
  static constexpr DWORD kCenterParent = 16;
  static constexpr DWORD kHideOnInput = 32;  // the first key or mouse press hides it
  // Font style bits of SetTextFont.
  static constexpr DWORD kTextBold = 1;
  static constexpr DWORD kTextItalic = 2;
  static constexpr DWORD kTextUnderline = 4;

  static constexpr DWORD kDefaultTimeoutMs = 2000;
  static constexpr UINT kDefaultTextFormat = 21;  // DT_CENTER | DT_VCENTER | DT_WORDBREAK
  static constexpr const char* kClassName = "SplashScreenExClass";

  CSplashScreenEx();
  ~CSplashScreenEx() override;

  // Stores the values (null text: "") and creates the hidden window. FALSE
  // when the window class or the window cannot be made.
  BOOL Create(CWnd* parent, const char* text = nullptr, DWORD timeout = kDefaultTimeoutMs, DWORD style = 0);

  // The picture from the program's bitmap resource or from a BMP file.
  // FALSE when it cannot be loaded: the file form keeps the old picture,
  // the resource form drops it first and is left without one.
  BOOL SetBitmap(UINT resourceId, COLORREF transparent = CLR_NONE);
  BOOL SetBitmap(const char* path, COLORREF transparent = CLR_NONE);

  // A point font (size in tenths of a point) with kText* bits.
  BOOL SetTextFont(const char* face, int pointSizeTenths, DWORD fontStyle);
  void SetDefaultTextFont();
  // These three redraw the window at once.
  void SetText(const char* text);
  void SetTextColor(COLORREF color);
  void SetTextRect(const RECT& rect);
  // DrawText flags; takes effect at the next drawing.
  void SetTextFormat(UINT format);

  void Show();
  void Hide();

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Read back for callers and tests.
  DWORD GetSplashStyle() const { return m_dwStyle; }
  DWORD GetTimeout() const { return m_dwTimeout; }
  const CString& GetText() const { return m_strText; }
  UINT GetTextFormat() const { return m_nTextFormat; }
  POINT GetPosition() const { return POINT{m_nX, m_nY}; }
  SIZE GetPictureSize() const { return SIZE{m_nBitmapWidth, m_nBitmapHeight}; }

 protected:
  void PostNcDestroy() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL RegisterWindowClass();
  BOOL TakeBitmap(HBITMAP bitmap, COLORREF transparent);
  void CutOutColour(COLORREF transparent);
  void DrawWindow(CDC* pDC);
  void RedrawNow();

  ANIMATEWINDOWPROC m_pfnAnimateWindow;
  CWnd* m_pParent = nullptr;
  CBitmap m_bitmap;
  CFont m_font;
  DWORD m_dwStyle = 0;
  DWORD m_dwTimeout = kDefaultTimeoutMs;
  CString m_strText;
  RECT m_rcText{};
  UINT m_nTextFormat = kDefaultTextFormat;
  COLORREF m_crText = 0;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  int m_nX = 0;
  int m_nY = 0;
  bool m_bOwnedByWindow = false;  // the window's end deletes the object
};
