/*
 * Gives tests a real parent window that records notifications and scroll messages, a bitmap to
 * paint, and helpers that inject input. Each input helper ends in Pump, which dispatches queued
 * messages until none are left, so handlers have run before the test checks anything. What the
 * controls send the parent lands in `heard` and `scrolls`, which the counting methods read.
 */
#include "setup/controls/edits_test_support.h"

#include "platform/display/input_injection.h"
#include "setup/controls/skin_notify_code.h"

namespace corvane::edits_testing {

CNotifyParent::CNotifyParent() {
  CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "controls",
           WS_OVERLAPPED | WS_VISIBLE, 40, 40, 400, 300, HWND(), nullptr);
}

CNotifyParent::~CNotifyParent() {
  // Done here while this class's overrides and lists still exist; in the base destructor they
  // would be gone.
  if (GetSafeHwnd()) DestroyWindow();
}

int CNotifyParent::HeardFrom(const CWnd* from) const {
  int count = 0;
  for (HWND hwnd : heard) count += hwnd == from->GetSafeHwnd();
  return count;
}

BOOL CNotifyParent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == corvane::controls::kSkinNotifyCode) {
    heard.push_back(header->hwndFrom);
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

int CNotifyParent::ScrollCount(int code) const {
  int count = 0;
  for (const Scroll& s : scrolls) count += s.code == code;
  return count;
}

LRESULT CNotifyParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    // The position is read as signed 16 bits, so 0xFFFB is recorded as -5. The message still goes
    // on to the base class.
    scrolls.push_back(Scroll{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                             HWND(static_cast<std::uint32_t>(lParam))});
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void EditsTest::TearDown() {
  // Pumped before the temporary map is cleared, as handlers run here may add temporary CWnd
  // objects to it.
  Pump();
  CWnd::DeleteTempMap();
}

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    // A message consumed by pre-translation must not be dispatched as well, or it would be handled
    // twice.
    if (dvr::mfc::PreTranslateThroughWindows(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void Click(CWnd& wnd, int x, int y) {
  POINT p{x, y};
  wnd.ClientToScreen(&p);
  dvr::inject::Click(p.x, p.y);
  Pump();
}

void Press(BYTE vk) {
  dvr::inject::PressKey(vk);
  Pump();
}

void Type(const std::string& text) {
  dvr::inject::TypeText(text);
  Pump();
}

void Focus(CWnd& wnd) {
  wnd.SetFocus();
  Pump();
}

COLORREF PixelAt(CWnd& wnd, int x, int y) {
  Pump();
  // Forces any pending paint now, so the pixel read is the current drawing.
  wnd.UpdateWindow();
  HDC dc = ::GetDC(wnd.GetSafeHwnd());
  const COLORREF color = ::GetPixel(dc, x, y);
  ::ReleaseDC(wnd.GetSafeHwnd(), dc);
  return color;
}

CTestPicture::CTestPicture(int width, int height) {
  HDC screen = ::GetDC(HWND());
  m_hBitmap = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(HWND(), screen);
  Fill(RECT{0, 0, width, height}, RGB(255, 255, 255));
}

CTestPicture::~CTestPicture() { ::DeleteObject(m_hBitmap); }

void CTestPicture::Fill(const RECT& piece, COLORREF color) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  // The old bitmap goes back before the DC is deleted, because a bitmap can be selected into only
  // one DC at a time and cannot be deleted while selected.
  HGDIOBJ old = ::SelectObject(dc, m_hBitmap);
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &piece, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
}

}  // namespace corvane::edits_testing
