/*
 * Implements threads that either run a plain function or a message loop, and the message filtering
 * that loops share. AfxBeginThread builds the object and CreateThread starts ThreadEntry, which
 * records the object in a thread-local pointer, runs the work and cleans up. Run alternates idle
 * work with PumpMessage, which offers each message to PreTranslateMessage before dispatch. A
 * second thread-local keeps the last message pumped, so it is available with or without a thread
 * object.
 */
#include "platform/mfc/win_thread.h"

#include "platform/base/handle_table.h"
#include "platform/kernel/module.h"
#include "platform/mfc/temp_maps.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd_map.h"

using dvr::mfc::FindPermanent;
using dvr::mfc::HandlerAs;
using dvr::mfc::MsgSig;

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {

thread_local CWinThread* t_thread = nullptr;
thread_local MSG t_lastPumped{};

}  // namespace

void dvr::mfc::SetCurrentThreadObject(CWinThread* thread) { t_thread = thread; }

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
  if (t_thread == this) t_thread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Always created suspended: the handle and id must be stored before the
  // thread can run (and, with m_bAutoDelete, delete this object).
  DWORD id = 0;
  HANDLE handle = ::CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                 dwCreateFlags | CREATE_SUSPENDED, &id);
  if (!handle) return FALSE;
  m_hThread = handle;
  m_nThreadID = id;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(handle);  // `this` may be gone after this line
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

DWORD CWinThread::ThreadEntry(LPVOID self) {
  auto* thread = static_cast<CWinThread*>(self);
  // Set before any user code runs, so that AfxGetThread already works inside the thread function
  // and InitInstance.
  t_thread = thread;
  int code;
  // A worker function bypasses InitInstance, Run and ExitInstance altogether; its return value
  // becomes the exit code.
  if (thread->m_pfnThreadProc) {
    code = static_cast<int>(thread->m_pfnThreadProc(thread->m_pThreadParams));
  } else if (!thread->InitInstance()) {
    code = thread->ExitInstance();
  } else {
    code = thread->Run();
  }
  AfxDeleteTempMaps();
  t_thread = nullptr;
  // The exit code was copied to a local earlier because the object may not exist after this line.
  if (thread->m_bAutoDelete) delete thread;
  return static_cast<DWORD>(code);
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount >= 1) AfxDeleteTempMaps();
  return lCount < 1;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // Repeated mouse moves at one place and paint requests come back by
  // themselves; letting them restart idle work would spin.
  if (pMsg->message == WM_MOUSEMOVE) {
    // The stored point starts at (-1, -1), so a first move to (10, 20) restarts idle work and a
    // second one at (10, 20) does not.
    bool same = pMsg->pt.x == m_ptLastMouse.x && pMsg->pt.y == m_ptLastMouse.y;
    m_ptLastMouse = pMsg->pt;
    return !same;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG peek;
  for (;;) {
    // The peek leaves the message in the queue for PumpMessage to take. Once idle is false, the
    // loop skips this and blocks until a message arrives.
    while (idle && !::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  // The comparison covers -1, GetMessage's error result, as well as 0 for WM_QUIT, so an error
  // also ends the loop.
  if (::GetMessage(&m_msgCur, HWND(), 0, 0) <= 0) {
    t_lastPumped = m_msgCur;
    return FALSE;
  }
  // Copied before dispatch so that handlers calling AfxGetCurrentMessage see the message being
  // handled.
  t_lastPumped = m_msgCur;
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) {
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message);
    // The signature check is needed because the handler is cast to one taking WPARAM and LPARAM;
    // calling an entry of another kind that way would be undefined.
    if (!entry || entry->nSig != MsgSig::kThreadMsg) return FALSE;
    (this->*HandlerAs<void, WPARAM, LPARAM>(entry->pfn))(pMsg->wParam, pMsg->lParam);
    return TRUE;
  }
  return dvr::mfc::PreTranslateThroughWindows(pMsg);
}

BOOL dvr::mfc::PreTranslateThroughWindows(MSG* pMsg) {
  CWnd* main = AfxGetMainWnd();
  HWND mainHwnd = main ? main->m_hWnd : HWND();
  bool passedMain = false;
  for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = FindPermanent(hwnd); wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    // Stopping here keeps the main window from being asked twice and leaves out any windows above
    // it.
    if (hwnd == mainHwnd) {
      passedMain = true;
      break;
    }
  }
  // A modeless window outside the main window's tree still gets the main
  // window's keyboard handling.
  if (main && !passedMain && mainHwnd) return main->PreTranslateMessage(pMsg);
  return FALSE;
}

// --- starting threads ---

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pfnThreadProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* thread = new CWinThread(pfnThreadProc, pParam);
  if (!thread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
    // No thread was started, so nothing else will delete the object.
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // The class check must precede the static_cast below, which verifies nothing itself.
  if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
  if (!thread) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!thread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

// --- the current thread and application ---

CWinThread* AfxGetThread() { return t_thread; }

CWnd* AfxGetMainWnd() {
  if (CWinThread* thread = AfxGetThread()) {
    // A thread object with no main window of its own falls through to the application's.
    if (CWnd* main = thread->GetMainWnd()) return main;
  }
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  // m_hInstance is null until AfxWinMain fills it, so earlier callers, such as constructors of
  // globals, get the module handle directly.
  return app && app->m_hInstance ? app->m_hInstance : GetModuleHandle(nullptr);
}

BOOL AfxPumpMessage() {
  // Going through the virtual call lets a derived thread class's own PumpMessage take part in
  // modal loops.
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  MSG& msg = t_lastPumped;
  if (::GetMessage(&msg, HWND(), 0, 0) <= 0) return FALSE;
  if (msg.message != WM_KICKIDLE && !dvr::mfc::PreTranslateThroughWindows(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}

// The pointer refers to the calling thread's own copy, which the next pumped message overwrites;
// copy the MSG to keep it.
const MSG* AfxGetCurrentMessage() { return &t_lastPumped; }
