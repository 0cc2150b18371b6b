// Numbers of the viewer's main window: its template, controls, skin
// elements, timers, messages and texts, and the status window.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/core/messages.h"

inline constexpr int kMainTemplate = 102;
inline constexpr int kWaitTemplate = 146;
inline constexpr int IDC_WAIT_TEXT = 1029;
inline constexpr int kTrayMenu = 131;
inline constexpr UINT kCmdTrayExit = 32771;
inline constexpr UINT kMainIcon = 128;
inline constexpr UINT kTrayIconId = 1;
inline constexpr UINT WM_TRAY_NOTIFY = 0x403;

// The 81 skinned buttons: control id = skin element id; tooltip text
// 2000 + id.
inline constexpr int kFirstButton = 1000;
inline constexpr int kButtonCount = 81;
inline constexpr int kButtonTipBase = 2000;
inline constexpr int kButtonSplit1 = 1003;     // 1003-1009: splits 1, 4, 6, 9, 10, 16, 36
inline constexpr int kSplitCounts[7] = {1, 4, 6, 9, 10, 16, 36};
inline constexpr int kButtonSpeak = 1021;      // 1021-1023: speak, listen, duplex
inline constexpr int kButtonListen = 1022;
inline constexpr int kButtonStopAudio = 1024;
inline constexpr int kButtonEnlarge = 1027;
inline constexpr int kRelayButtonsLow = 1013;  // R1-R8
inline constexpr int kRelayButtonsHigh = 1028; // R9-R16
inline constexpr int kButtonPtzMouse = 1076;
inline constexpr int kButtonRecordAll = 1077;
// The panel buttons, and the panels they open (ShowPanel).
inline constexpr int kButtonSpeedPanel = 1036, kButtonPtzPanel = 1037, kButtonColourPanel = 1038,
                     kButtonDisplayPanel = 1079;
inline constexpr int kButtonMegaPixel = 1080;
inline constexpr int kButtonConfiguration = 1000, kButtonExit = 1001, kButtonNextPage = 1002,
                     kButtonMinimize = 1010, kButtonSingleUp = 1025, kButtonSingleDown = 1026,
                     kButtonFirstCamera = 1039, kButtonLogout = 1078;
inline constexpr int kButtonRemoteSearch = 1011, kButtonRemoteSetup = 1012, kButtonEventViewer = 1075;
inline constexpr int kPanelSpeed = 1, kPanelColour = 2, kPanelPtz = 3, kPanelDisplay = 4;

// Skin elements (set 1).
inline constexpr int kSkinMainWindow = 1;
inline constexpr int kSkinVideoArea = 3;
inline constexpr int kSkinVideoEnlarged = 160;
inline constexpr int kSkinFirstDisplay = 1100;    // displays 0-9
inline constexpr int kSkinFirstIndicator = 1110;  // indicator positions 0-9
inline constexpr int kDisplayCount = 10;
inline constexpr int kIndicatorPositions = 10;

// Displays.
inline constexpr int kDisplayLogo = 0, kDisplayTile = 2, kDisplayClock = 4, kDisplayProfile = 6,
                     kDisplayEvent = 8;

inline constexpr UINT_PTR kTimerClock = 101;      // every second
inline constexpr UINT_PTR kTimerIndicator = 102;  // every 10 ms
inline constexpr UINT_PTR kTimerConnect = 103;    // one shot, a second after the start
inline constexpr UINT kClockMs = 1000, kIndicatorMs = 10, kConnectMs = 1000;
inline constexpr int kMaxBeeps = 3;
inline constexpr int kMegaPixelProgramNumber = 3;  // the viewer's /p

// Texts.
inline constexpr UINT kTextTrayTip = 10, kTextTrayTipHidden = 11;
inline constexpr UINT kTextLogFailed = 63, kTextReconnecting = 72;
inline constexpr UINT kTextAudioFailed = 71, kTextAudioOnSwitching = 1348, kTextExitQuestion = 1361,
                      kTextMinimizeRecording = 1380;
inline constexpr UINT kTextSearchFailed = 60, kTextSetupFailed = 61, kTextEventViewerFailed = 62;
inline constexpr UINT kTextDisplay1 = 2000, kTextDisplay3 = 1202, kTextDisplay5 = 1203, kTextDisplay7 = 1204,
                      kTextDisplay9 = 1205;
