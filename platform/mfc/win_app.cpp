/*
 * Holds the process's application object and runs it on the main thread. Constructing the object
 * registers it in an atomic pointer, so it must exist before AfxWinMain looks it up; otherwise
 * that returns -1. AfxWinMain fills in the command line and names, installs the object as the
 * current thread's, and only then calls InitInstance, so startup code can rely on all of them.
 */
#include "platform/mfc/win_app.h"

#include <atomic>
#include <cstdio>

#include "platform/kernel/module.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
std::atomic<CWinApp*> g_app{nullptr};

void AppendQuoted(std::string& out, const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    out += arg;
    return;
  }
  out += '"';
  // Backslashes are held back until the next character shows whether they need doubling. For a\"b
  // the count is 1, so 1 * 2 + 1 = 3 backslashes precede the quote; in C:\x y the single one is
  // written unchanged.
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Backslashes before the closing quote are doubled too.
  out.append(backslashes * 2, '\\');
  out += '"';
}

std::string ExeNameOf(const char* path) {
  std::string name = path ? path : "";
  std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::size_t dot = name.rfind('.');
  // A leading dot is not an extension: .tool stays whole, while app.exe becomes app.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

std::string dvr::mfc::JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    AppendQuoted(line, argv[i] ? argv[i] : "");
  }
  return line;
}

CWinApp* AfxGetApp() { return g_app.load(); }

CWinApp::CWinApp(LPCSTR lpszAppName) : m_lpCmdLine(nullptr), m_pszAppName(nullptr), m_pszExeName(nullptr) {
  m_lpCmdLine = m_cmdLine.data();
  CWinApp* none = nullptr;
  if (!g_app.compare_exchange_strong(none, this)) {
    std::fprintf(stderr, "a second application object was made; the first stays the application\n");
  }
  if (lpszAppName) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.c_str();
  }
  m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // The exchange succeeds only if this object is the registered one, so destroying a second object
  // leaves the first in place.
  g_app.compare_exchange_strong(self, nullptr);
  if (AfxGetThread() == this) dvr::mfc::SetCurrentThreadObject(nullptr);
  // The application runs on the thread of main(); it owns no handle.
  m_hThread = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  if (!m_pMainWnd) ::PostQuitMessage(0);  // nothing would ever end the loop
  return CWinThread::Run();
}

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) {
    std::fprintf(stderr, "AfxWinMain: the program defines no application object\n");
    return -1;
  }
  app->m_hInstance = GetModuleHandle(nullptr);
  app->m_cmdLine = dvr::mfc::JoinArguments(argc, argv);
  // The pointer refers to m_cmdLine's own storage, so it must be taken again after the assignment.
  app->m_lpCmdLine = app->m_cmdLine.data();
  app->m_exeName = ExeNameOf(argc > 0 ? argv[0] : nullptr);
  app->m_pszExeName = app->m_exeName.c_str();
  if (!app->m_pszAppName) app->m_pszAppName = app->m_pszExeName;
  app->m_nThreadID = GetCurrentThreadId();
  dvr::mfc::SetCurrentThreadObject(app);

  int code;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  dvr::mfc::SetCurrentThreadObject(nullptr);
  return code;
}
