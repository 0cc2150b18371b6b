// CWnd: binding, creation and destruction.
#include "platform/mfc/wnd.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"
#include "platform/mfc/creation_hook.h"
#include "platform/mfc/wnd_map.h"

using namespace dvr::mfc;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(), m_hWndOwner() {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_hWndOwner() {}

CWnd::~CWnd() {
  // A window must not outlive the object its messages go to. Only the
  // base part is left at this point, so the window gets CWnd's handling.
  if (m_hWnd && FindPermanent(m_hWnd) == this) {
    HWND hwnd = m_hWnd;
    bool routed = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &AfxWndProc;
    // DestroyWindow unbinds the object through WM_NCDESTROY, unless the
    // window is already being destroyed (its parent is handling
    // WM_DESTROY, where pages delete their controls) and ends later.
    if (routed && ::DestroyWindow(hwnd) && !m_hWnd) return;
    // The window outlives the object (that case, or another thread's
    // window, which cannot be destroyed from here): hand it back to the
    // procedure it had before it was bound.
    if (routed) UnsubclassWindow();
    Detach();
  }
}

HWND CWnd::GetSafeHwnd() const {
  // Callers ask a possibly null pointer, as MFC code does.
  const CWnd* self = this;
  return self ? m_hWnd : HWND();
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd || !::IsWindow(hWndNew)) return FALSE;
  if (!AddPermanent(hWndNew, this)) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) RemovePermanent(hwnd, this);
  m_hWnd = HWND();
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (!old) {
    Detach();
    return FALSE;
  }
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  HWND child = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return child ? SubclassWindow(child) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return HWND();
  WNDPROC restore = m_pfnSuper ? m_pfnSuper : &::DefWindowProc;
  ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restore));
  m_pfnSuper = nullptr;
  return Detach();
}

// --- creation ---

namespace {

// The object the next window created on this thread is bound to.
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_hook = nullptr;

LRESULT CALLBACK BindOnCreate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_creating) {
    CWnd* wnd = t_creating;
    t_creating = nullptr;
    HWND hwnd = HwndOf(wParam);
    if (!wnd->Attach(hwnd)) return 1;  // refuse rather than route to the wrong object
    wnd->PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc) wnd->m_pfnSuper = old;
  }
  return CallNextHookEx(t_hook, code, wParam, lParam);
}

// Installs the binding hook for one CreateWindowEx call; nested creations
// (a child made in OnCreate) each install their own.
class CreationScope : public dvr::mfc::CreationHookScope<CWnd> {
 public:
  explicit CreationScope(CWnd* wnd) : CreationHookScope(t_creating, t_hook, wnd, &BindOnCreate), wnd_(wnd) {}

  // True once the hook met the window and bound the object.
  bool Consumed() const { return t_creating != wnd_; }

 private:
  CWnd* wnd_;
};

}  // namespace

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
  return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : HWND(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) {
    SetLastError(ERROR_INVALID_PARAMETER);  // already bound to a window
    return FALSE;
  }
  CREATESTRUCT cs{lpParam, GetModuleHandle(nullptr), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  HWND hwnd;
  bool bound;
  {
    CreationScope scope(this);
    hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                            cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    bound = scope.Consumed();
  }
  if (hwnd) return TRUE;
  // A window refused after it was bound has run WM_NCDESTROY and with it
  // PostNcDestroy (the object may be gone). Otherwise PostNcDestroy runs
  // here, so that every failure ends the same way for the object.
  if (!bound) PostNcDestroy();
  return FALSE;
}

BOOL CWnd::DestroyWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return FALSE;
  bool routed = FindPermanent(hwnd) == this &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &AfxWndProc;
  BOOL done = ::DestroyWindow(hwnd);
  // A routed window unbound itself in WM_NCDESTROY (the object may even be
  // deleted); an attached one that is not routed is unbound here.
  if (done && !routed && FindPermanent(hwnd) == this) Detach();
  return done;
}

// --- classes ---

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex lock;
  static auto* names = new std::unordered_map<std::string, std::string>;
  char key[96];
  std::snprintf(key, sizeof key, "DvrWnd:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  std::lock_guard guard(lock);
  auto [it, added] = names->emplace(key, key);
  if (added) {
    WNDCLASS wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = it->second.c_str();
    if (!RegisterClass(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      names->erase(it);
      return nullptr;
    }
  }
  return it->second.c_str();
}
