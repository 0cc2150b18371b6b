// CCorvaneApp: Corvane's application object and the state every page reads.
//
// There is one, the global `theApp`; pages read and write its members
// directly. The command line fixes the program mode for the whole run:
//   0 local setup with login, 1 local setup without login (the line is
//   exactly "1"), 2 remote setup of a recorder over the network, 3 setup
//   opened by another program (switch /M).
// In remote setup the settings file is "tobrin.tmp" and the recorder's user
// list "user.tmp", both in the Windows directory.
//
// Threads: everything runs on the GUI thread, except that the remote-setup
// worker writes m_nRemoteChannelMode and reads the command-line values and
// the two change flags while the GUI runs. The flags and the channel mode
// are atomic; the strings do not change after start-up.
#pragma once

#include <atomic>

#include "platform/base/string_class.h"
#include "platform/mfc/win_app.h"

class CConfigData;

// The messages Corvane sends or posts to the window of the program that
// started it (switch /H).
inline constexpr UINT kCallerMsgSetupOpen = 0x4CA;         // wParam 0: already open; 1: mode-3 window opened
inline constexpr UINT kCallerMsgMainWindow = 0x600;        // lParam: the main window
inline constexpr UINT kCallerMsgSettingsSent = 0x406;      // settings sent back to the recorder
inline constexpr UINT kCallerMsgSetupClosed = 0x7FE;       // wParam: 1 settings changed + 2 users changed

// The program modes m_nProgramMode holds (an int, as pages read it).
enum ProgramMode : int {
  kModeLoginSetup = 0,   // local setup with login
  kModeLocalSetup = 1,   // local setup without login (the line is exactly "1")
  kModeRemoteSetup = 2,  // remote setup of a recorder over the network
  kModeCalledSetup = 3,  // setup opened by another program (switch /M)
};

// The exit status of a run that ended at a failure.
inline constexpr int kExitFailed = 1;

inline constexpr int kSessionStart = 0;
inline constexpr int kSessionEnd = 1;

inline constexpr int kDefaultPortP = 3003;
inline constexpr int kDefaultPortT = 3001;
inline constexpr int kDefaultPortG = 3000;
inline constexpr int kDefaultPortS = 8800;

class CCorvaneApp : public CWinApp {
 public:
  CCorvaneApp();
  ~CCorvaneApp() override;

  // The start-up (corvane_start.cpp): every check that may end the program,
  // the two skins, the login, the main window and the program log's
  // records. FALSE in every case, so the program ends once the main window
  // has closed.
  BOOL InitInstance() override;
  // The program's exit status: 0 after a normal end, kExitFailed after a
  // start-up that ended before or instead of the setup window (the reason
  // went to standard error as it ended).
  int ExitInstance() override;

  // Load "<program folder>skin\LoginMSkin.ini" / "...\Corvane.ini"; on
  // failure show "Resource Error - ..." and answer FALSE.
  BOOL LoadLoginSkin();
  BOOL LoadMainSkin();
  // Mode 0: the login window, then right 4 of the user who logged in
  // (m_strUserId becomes that ID). Other modes: 1 at once.
  int RunLogin();
  // Runs the window the main skin starts with (frame, launcher, one page
  // or a command line) modally; returns when it has closed. FALSE when the
  // skin's start entry opened nothing and started nothing.
  BOOL RunMainWindow();
  // Records a start-up that ends at a failure: the exit status becomes
  // kExitFailed and `why` goes to standard error, for whoever started the
  // program (the operator has seen the message box, if any). FALSE, so
  // that InitInstance can return it.
  BOOL EndAtFailure(const char* why);
  // Appends the start (kSessionStart) or end (kSessionEnd) record to
  // c:\HalbrekLog.dat.
  void WriteSessionLog(int nKind);

  // Reads the raw command line into the mode and the values (see
  // command_line_parse.cpp for the scanning rules). Always TRUE.
  BOOL ParseCommandLine(const char* commandLine);

  // Copies the settings the pages need at hand from `config`'s file: its
  // path, the video standard, the channel count (0..32), the board type,
  // the sensor count (0..32), the relay count (0..16), the user-store root
  // switch, the CMS switch, the version text and the overlay interval.
  void CopySettings(CConfigData* config);

  // Messages to the caller window; each does nothing (FALSE) without one
  // and answers whether the message was delivered (sent) or queued
  // (posted).
  // Sent: a second instance found the first running (before it ends).
  BOOL NotifyCallerAlreadyOpen();
  // The main setup window opened: in mode 3 sends 0x4CA (1); in modes 2 and
  // 3 posts 0x600 with the window.
  BOOL NotifyCallerMainWindow(HWND mainWindow);
  // Mode 2: posted after the settings file went back to the recorder.
  BOOL NotifyCallerSettingsSent();
  // Mode 3: posted as the setup window closes, with the change flags.
  BOOL NotifyCallerClosing();

  // --- command line ---
  int m_nProgramMode = kModeLoginSetup;
  CString m_strRemoteAddress;
  CString m_strRemoteUser;
  CString m_strRemotePassword;
  HWND m_hCallerWnd{};
  int m_nPortP = kDefaultPortP;
  int m_nPortT = kDefaultPortT;
  int m_nPortG = kDefaultPortG;
  int m_nPortS = kDefaultPortS;
  CString m_strConfigFileName = "Tobrin.dat";
  CString m_strUserTmpPath;

  // The operator this run works for: the ID that logged in (mode 0), or the
  // remote user of /A (mode 2). Change-log and program-log records name it.
  CString m_strUserId;

  // --- set by the pages and the remote-setup worker ---
  std::atomic<int> m_bSettingsChanged{0};
  std::atomic<int> m_bUsersChanged{0};
  std::atomic<int> m_nRemoteChannelMode{0};
  int m_bLoggedIn = 0;
  int m_nStartSection = 0;
  int m_nCameraHintState = 0;
  // 0, or kExitFailed once the start-up ended at a failure.
  int m_nExitStatus = 0;

  // --- copies of settings (CopySettings) ---
  int m_nVideoSort = 0;
  int m_nChannelCount = 0;
  int m_nBoardType = 0;
  int m_nSensorCount = 0;
  int m_nRelayCount = 0;
  CString m_strConfigPath;
  int m_nAllUser = 0;
  int m_nUseCms = 0;
  char m_szVersionType[48] = {};
  int m_nOverlayUpdate = 0;
};

// The application object of the Corvane program.
extern CCorvaneApp theApp;
