// CWinThread: a thread with a message loop, or a worker running a function;
// AfxBeginThread starts either.
//
// Worker form: AfxBeginThread(proc, param) runs proc(param) on a new thread;
// its result is the thread's exit code. UI form: AfxBeginThread(
// RUNTIME_CLASS(CMyThread)) creates the object (DECLARE_DYNCREATE) and runs
// InitInstance, then Run (the message loop) unless InitInstance returned
// FALSE, then ExitInstance, whose result is the exit code.
//
// Ownership: with m_bAutoDelete (the default) the object deletes itself
// when its thread ends, so the pointer AfxBeginThread returned may dangle
// at any time after the thread starts. To wait on m_hThread or read the
// object later, start it with CREATE_SUSPENDED, clear m_bAutoDelete, call
// ResumeThread, and delete the object after the thread ended.
//
// The loop (Run): while the queue is empty it calls OnIdle(0), OnIdle(1), ...
// until OnIdle returns FALSE (OnIdle(1) frees the thread's temporary wrapper
// objects), then blocks in GetMessage. Each message passes PreTranslateMessage
// (thread messages go to ON_THREAD_MESSAGE entries; window messages to the
// PreTranslateMessage of the target window and its parents, then of the main
// window) before TranslateMessage / DispatchMessage. WM_QUIT ends the loop
// with ExitInstance. Destroying the thread's main window posts WM_QUIT.
#pragma once

#include "platform/kernel/thread.h"
#include "platform/mfc/cmd_target.h"
#include "platform/mfc/wnd.h"

using AFX_THREADPROC = UINT (*)(LPVOID);

#ifndef THREAD_PRIORITY_NORMAL
#define THREAD_PRIORITY_NORMAL 0
#endif

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;  // closes m_hThread; the thread itself runs on

  // Starts the thread (CREATE_SUSPENDED: it waits for ResumeThread). FALSE
  // with the last error set when no thread could be made.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                    LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  operator HANDLE() const { return m_hThread; }

  virtual BOOL InitInstance();  // FALSE: a UI thread class overrides it
  virtual int Run();
  virtual int ExitInstance();   // the exit code of WM_QUIT
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Takes one message (blocking) and dispatches it; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // FALSE for messages that should not restart idle processing.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual CWnd* GetMainWnd();

  CWnd* m_pMainWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;
  MSG m_msgCur{};

  // Internal: the body of every thread this class starts.
  static DWORD ThreadEntry(LPVOID self);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  POINT m_ptLastMouse{-1, -1};
};

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

class CWinApp;

// The CWinThread of the calling thread (the application on its thread),
// or NULL for a thread this library did not start.
CWinThread* AfxGetThread();
// The application object, or NULL before one is constructed.
CWinApp* AfxGetApp();
// The calling thread's main window, else the application's.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// One step of a message loop for code that runs its own (modal loops):
// the calling thread's CWinThread::PumpMessage, or the same steps on a
// thread without one. FALSE when WM_QUIT was taken.
BOOL AfxPumpMessage();
// The message the last AfxPumpMessage took on this thread.
const MSG* AfxGetCurrentMessage();

namespace dvr::mfc {
// Internal: makes `thread` the calling thread's CWinThread (NULL clears).
void SetCurrentThreadObject(CWinThread* thread);
// Offers a window message to PreTranslateMessage of its window, the
// window's parents and the main window; TRUE when one took it.
BOOL PreTranslateThroughWindows(MSG* pMsg);
}  // namespace dvr::mfc
