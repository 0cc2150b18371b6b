// CWinApp: the application object and AfxWinMain, which runs it.
//
// A program defines exactly one object of a CWinApp-derived class (usually
// a global: `CMyApp theApp;`); its constructor makes it the application
// (AfxGetApp). main() then calls `return AfxWinMain(argc, argv);`, which
// fills m_hInstance, m_lpCmdLine (the arguments after the program name,
// quoted the Windows way so that splitting them gives argv back) and
// m_pszExeName, calls InitInstance and, when it succeeds, Run: the message
// loop of CWinThread, which ends when the main window is destroyed (or
// WM_QUIT arrives) and returns ExitInstance's result. When InitInstance
// fails, the main window (if any) is destroyed and ExitInstance's result is
// returned. Run without a main window ends at once.
#pragma once

#include <string>

#include "platform/mfc/win_thread.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;  // TRUE
  int Run() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPSTR m_lpCmdLine;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCSTR m_pszAppName;
  LPCSTR m_pszExeName;

 private:
  friend int AfxWinMain(int argc, char** argv);
  std::string m_cmdLine;
  std::string m_appName;
  std::string m_exeName;
};

int AfxWinMain(int argc, char** argv);

namespace dvr::mfc {
// The arguments argv[1..] as one command line, each quoted when it holds a
// blank or a quote or is empty, with backslashes before quotes doubled, so
// that dvr::SplitArguments gives the same list back.
std::string JoinArguments(int argc, char** argv);
}  // namespace dvr::mfc
