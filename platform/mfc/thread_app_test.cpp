// CWinThread, AfxBeginThread, CWinApp and the modal loop.
#include <atomic>

#include "platform/kernel/command_line.h"
#include "platform/kernel/event.h"
#include "platform/kernel/waitable.h"
#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::MfcTest;

// --- worker threads ---

struct WorkerData {
  // Atomic because the test reads it while the worker may exist; 0 means the worker has not run
  // yet. The object pointer below needs no such care, as it is read only after the wait for the
  // thread's end.
  std::atomic<int> seenThreadId{0};
  CWinThread* seenThreadObject = nullptr;
};

UINT Worker(LPVOID param) {
  auto* data = static_cast<WorkerData*>(param);
  data->seenThreadId = static_cast<int>(GetCurrentThreadId());
  data->seenThreadObject = AfxGetThread();
  return 42;
}

using Threads = MfcTest;

TEST_F(Threads, WorkerRunsItsFunctionAndReportsItsResult) {
  WorkerData data;
  // Created suspended so that m_bAutoDelete can be cleared before the thread runs; otherwise the
  // object could delete itself before the test reads its handle and exit code.
  CWinThread* thread = AfxBeginThread(&Worker, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(data.seenThreadId, 0);  // suspended until resumed
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(static_cast<DWORD>(data.seenThreadId.load()), thread->m_nThreadID);
  EXPECT_EQ(data.seenThreadObject, thread);
  // With automatic deletion switched off the test owns the object and must delete it.
  delete thread;

  // The cast chooses the overload that takes a function, since a bare nullptr would also fit the
  // one that takes a runtime class.
  EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

UINT SignalAndEnd(LPVOID param) {
  SetEvent(static_cast<HANDLE>(param));
  return 0;
}

TEST_F(Threads, AutoDeletingWorkerCleansUpAfterItself) {
  // Nothing to look at afterwards but the leak checker; the object must not
  // be touched once the thread runs.
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(AfxBeginThread(&SignalAndEnd, done), nullptr);
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  CloseHandle(done);
}

// A thread with a message loop: thread messages reach its map.
class CListenerThread : public CWinThread {
  DECLARE_DYNCREATE(CListenerThread)
 public:
  // Static because AfxBeginThread makes the object from its runtime class, which leaves the test
  // no constructor through which to pass the event.
  static inline HANDLE ready = nullptr;
  static inline std::atomic<int> received{0};

  BOOL InitInstance() override {
    MSG msg;
    ::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);  // the queue exists from here on
    // Signalled only after the peek: PostThreadMessage fails for a thread that has no message
    // queue yet, and the test posts as soon as this event is set.
    SetEvent(ready);
    return TRUE;
  }

 protected:
  afx_msg void OnStop(WPARAM wParam, LPARAM lParam) {
    // The test posts 7 and 1, so this stores 8, while the 7 alone goes into WM_QUIT and becomes
    // the thread's exit code.
    received = static_cast<int>(wParam + lParam);
    ::PostQuitMessage(static_cast<int>(wParam));
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CListenerThread, CWinThread)

BEGIN_MESSAGE_MAP(CListenerThread, CWinThread)
  ON_THREAD_MESSAGE(WM_APP + 3, &CListenerThread::OnStop)
END_MESSAGE_MAP()

TEST_F(Threads, UserInterfaceThreadRunsItsLoopUntilQuit) {
  CListenerThread::ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CListenerThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->IsKindOf(RUNTIME_CLASS(CListenerThread)));
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(CListenerThread::ready, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(thread->PostThreadMessage(WM_APP + 3, 7, 1));
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 7u);  // ExitInstance gives WM_QUIT's code
  EXPECT_EQ(CListenerThread::received, 8);
  delete thread;
  CloseHandle(CListenerThread::ready);

  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);  // not a thread class
}

// --- the application ---

class CMainFrame : public CWnd {
 public:
  static inline int closes = 0;

 protected:
  afx_msg void OnClose() {
    ++closes;
    CWnd::OnClose();  // the default destroys the window
  }
  // The frame is made with new and nobody else deletes it, so it frees itself at the last call its
  // window makes; it must not be created on the stack.
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  explicit CTestApp(bool succeed) : CWinApp("TestApp"), succeed_(succeed) {}

  // The window is created and stored in m_pMainWnd before succeed_ is returned, so the failing
  // case leaves a live main window for AfxWinMain to clean up.
  BOOL InitInstance() override {
    seenApp = AfxGetApp();
    auto* frame = new CMainFrame;
    if (!frame->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, HWND(), nullptr)) return FALSE;
    m_pMainWnd = frame;
    seenMain = AfxGetMainWnd();
    return succeed_;
  }
  BOOL OnIdle(LONG lCount) override {
    // The operator closes the window once the program has settled.
    if (++idleCalls == 1) m_pMainWnd->PostMessage(WM_CLOSE);
    return CWinApp::OnIdle(lCount);
  }
  // The 3 differs from the ordinary exit code 0, so the test can tell that ExitInstance ran after
  // a failed InitInstance and that its answer became the program's result.
  int ExitInstance() override {
    exited = true;
    return succeed_ ? CWinApp::ExitInstance() : 3;
  }

  CWinApp* seenApp = nullptr;
  CWnd* seenMain = nullptr;
  int idleCalls = 0;
  bool exited = false;

 private:
  bool succeed_;
};

using Application = MfcTest;

TEST_F(Application, RunsUntilTheMainWindowCloses) {
  CMainFrame::closes = 0;
  CTestApp app(true);
  char arg0[] = "/opt/dvr/Corvane.exe";
  char arg1[] = "/S";
  char arg2[] = "C:\\Program Files\\DVR";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  EXPECT_EQ(AfxWinMain(3, argv), 0);
  EXPECT_EQ(app.seenApp, &app);
  EXPECT_NE(app.seenMain, nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);  // cleared when the window died
  EXPECT_EQ(CMainFrame::closes, 1);
  EXPECT_GT(app.idleCalls, 0);
  EXPECT_TRUE(app.exited);
  // The program's own path is left out of the command line and gives the exe name without
  // directory and extension. Only the argument with a space is quoted; /S stays bare.
  EXPECT_STREQ(app.m_lpCmdLine, "/S \"C:\\Program Files\\DVR\"");
  EXPECT_STREQ(app.m_pszExeName, "Corvane");
  EXPECT_STREQ(app.m_pszAppName, "TestApp");
  EXPECT_NE(AfxGetInstanceHandle(), nullptr);
}

TEST_F(Application, FailedInitInstanceDestroysTheMainWindow) {
  CMainFrame::closes = 0;
  CTestApp app(false);
  char arg0[] = "Lyskor";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(AfxWinMain(1, argv), 3);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // The counter grows only in the WM_CLOSE handler, so 0 shows that the window went without being
  // asked to close.
  EXPECT_EQ(CMainFrame::closes, 0);  // destroyed, never closed
  EXPECT_STREQ(app.m_lpCmdLine, "");
}

// Joins arguments into one line and splits it again. The cases are those where plain joining would
// lose something: an empty argument vanishes without quotes, an inner quote would end the
// argument, and a backslash at the end of a quoted path would escape the closing quote.
TEST(ApplicationCommandLine, JoinedArgumentsSplitBackTheSame) {
  std::vector<std::vector<std::string>> cases = {
      {"plain", "/S"},
      {"with space", "tab\there"},
      {""},
      {"say \"hi\""},
      {"C:\\dir with space\\"},
      {"back\\\\slash\\\"quote"},
      {"trailing\\\\"},
  };
  for (const auto& args : cases) {
    // A program name has to stand first because JoinArguments skips it; the result is compared
    // with args alone.
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    std::string line = dvr::mfc::JoinArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(dvr::SplitArguments(line), args) << line;
  }
}

// --- the modal loop ---

class CModalWnd : public CWnd {
 public:
  int kicks = 0;
  // The result to end the loop with, posted at the first idle kick; 0 means that idling posts
  // nothing.
  int finishOnIdle = 0;
  bool destroyOnEnd = false;

 protected:
  // The result is set before the window is destroyed, so the loop reports it and not the -1 of a
  // window that died. DestroyWindow may delete this object when selfDeleting is set, so no member
  // may be used after it.
  afx_msg LRESULT OnFinish(WPARAM wParam, LPARAM) {
    EndModalLoop(static_cast<int>(wParam));
    if (destroyOnEnd) DestroyWindow();
    return 0;
  }
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    // Posted at the first kick only, so later idle turns do not queue a second end.
    if (++kicks == 1 && finishOnIdle) PostMessage(WM_APP + 1, finishOnIdle);
    return FALSE;
  }
  afx_msg LRESULT OnVanish(WPARAM, LPARAM) {
    DestroyWindow();
    return 0;
  }
  void PostNcDestroy() override {
    if (selfDeleting) delete this;
  }
  DECLARE_MESSAGE_MAP()

 public:
  // Set only for objects made with new; the tests that keep the window on the stack must leave it
  // false.
  bool selfDeleting = false;
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
  ON_MESSAGE(WM_APP + 1, &CModalWnd::OnFinish)
  ON_MESSAGE(WM_KICKIDLE, &CModalWnd::OnKickIdle)
  ON_MESSAGE(WM_APP + 2, &CModalWnd::OnVanish)
END_MESSAGE_MAP()

using ModalLoop = MfcTest;

TEST_F(ModalLoop, EndModalLoopGivesTheResult) {
  CModalWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  wnd.finishOnIdle = 42;
  // The first idle kick posts WM_APP + 1 with 42, OnFinish passes it to EndModalLoop, and the loop
  // returns it.
  EXPECT_EQ(wnd.RunModalLoop(MLF_SHOWONIDLE), 42);
  EXPECT_EQ(wnd.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0);
  EXPECT_FALSE(wnd.ContinueModal());
  EXPECT_GT(wnd.kicks, 0);
  EXPECT_TRUE(wnd.IsWindowVisible());  // shown when the loop first went idle

  // Ended from a timer that fires later: the loop blocks until then.
  ::SetTimer(wnd.m_hWnd, 1, 20, [](HWND hwnd, UINT, UINT_PTR, DWORD) {
    ::KillTimer(hwnd, 1);
    // The callback captures nothing, so it gets the object back from the window handle. This
    // second run on the same window also shows that a loop can start again after one has ended.
    CWnd::FromHandlePermanent(hwnd)->EndModalLoop(7);
  });
  EXPECT_EQ(wnd.RunModalLoop(MLF_NOKICKIDLE), 7);
}

TEST_F(ModalLoop, QuitEndsTheLoopAndIsHandedOn) {
  CModalWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  ::PostQuitMessage(5);
  // The loop gives -1 and puts WM_QUIT back with its code, so that an outer loop would end as
  // well. The peek below also takes it off the queue, where it would otherwise stay for whatever
  // loop this thread runs next.
  EXPECT_EQ(wnd.RunModalLoop(), -1);
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(ModalLoop, WindowDyingEndsTheLoop) {
  auto* vanishing = new CModalWnd;
  vanishing->selfDeleting = true;
  ASSERT_TRUE(vanishing->CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  // Posted before the loop starts, so it waits in the queue until the loop fetches it. The object
  // deletes itself inside RunModalLoop, and the pointer must not be used after that call.
  vanishing->PostMessage(WM_APP + 2);
  EXPECT_EQ(vanishing->RunModalLoop(), -1);  // the object is gone; the loop did not touch it

  auto* ending = new CModalWnd;
  ending->selfDeleting = true;
  ending->destroyOnEnd = true;
  ASSERT_TRUE(ending->CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  ending->PostMessage(WM_APP + 1, 3);
  EXPECT_EQ(ending->RunModalLoop(), 3);  // ended, then destroyed in the same handler
}

}  // namespace
