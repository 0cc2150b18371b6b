// CLyskorApp: the viewer's application object. It starts sockets, loads
// the skin, reads its command line, decides which site profile to open
// (a site given on the command line, the auto-login profile, or the login
// dialog's choice) and hands that to the main window. InitInstance answers
// FALSE in every case, so no message loop runs after it.
//
// Its switches (PT server, configuration lock) are those of CAppSwitches.
// As its second base it is the last-chance error report that the crash
// handler calls (error_report.h). Everything runs on the main thread except
// ReportError, which the crash handler may call on a faulting thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/profile/app_switches.h"
#include "viewer/records/crash_handler.h"
#include "viewer/records/error_report.h"

// Widths of the command line's text fields (bytes, with the terminator).
inline constexpr int kCmdProfileSize = 20;
inline constexpr int kCmdAddressSize = 50;
inline constexpr int kCmdUserSize = 20;
inline constexpr int kCmdPasswordSize = 20;
inline constexpr int kCmdPortCount = 5;  // /1 to /5: ports 1, 2, 3, 4 and 7 of the site

// What the start-up opens when the command line names no complete site.
struct START_CHOICE {
  BOOL needLogin;    // TRUE: the login dialog chooses
  int profileIndex;  // without the login: the profile to open, -1 for none
};

class CLyskorApp : public CWinApp, public IErrorReport, public CAppSwitches {
 public:
  CLyskorApp();
  ~CLyskorApp() override;

  BOOL InitInstance() override;

  // The skin "skin\DezAded.ini" (and "skin\DezAded.bmp") of the program
  // folder, which becomes the current directory. 1 when it loaded.
  int LoadSkin();

  // Reads the switches /D /A /U /P (text, any case) and /1 to /5 (numbers)
  // into buffers of kCmd*Size bytes and five ports (defaults 3000, 3001,
  // 8800, 3003, 3007). A value follows its switch without a blank and ends
  // at "/", a blank or the end; longer values are cut to their field. 1 when
  // all four text switches were given with a value.
  static int ParseCommandLine(const char* line, char* profile, char* address, char* user, char* password,
                              int* ports);

  // The choice of step 8 from the settings file at `iniPath` (section
  // SYSTEM: AUTOLOGIN, PROFILEINDEX) and the profile store.
  static START_CHOICE ChooseStartProfile(const char* iniPath);

  // Appends the report to "c:\err_net.log"; outside a fault also says
  // "Unknown Error Happen!..." in a message box. Ending the process is the
  // caller's business.
  void ReportError(const char* text) override;

  CCrashHandler m_crashHandler;
};

// The registered message a new task bar announces itself with; the main
// window re-adds its tray icon when it arrives.
extern const UINT g_uTaskbarCreatedMessage;
