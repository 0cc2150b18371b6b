// Numbers of the live view: its window id, its timers, the messages it
// sends its parent (the main window) and the skin texts it shows.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/core/messages.h"

inline constexpr UINT kLiveViewId = 50;

inline constexpr UINT_PTR kTimerSwitching = 301;  // camera switching, the profile's interval
inline constexpr UINT_PTR kTimerReconnect = 302;  // all channels again after a live time-out
inline constexpr UINT_PTR kTimerStatistics = 303; // the frame statistics start again
inline constexpr UINT kReconnectMs = 10'000;
inline constexpr UINT kStatisticsMs = 300'000;
// How late the window thread's periodic timers may fire: they wait for its
// next wake-up within this time rather than each waking it for itself
// (every wake-up is a switch of the core the viewer runs on). The main
// window's activity indicator wakes the thread every 10 ms.
inline constexpr UINT kTimerToleranceMs = 10;

// Messages to the parent (wParam, lParam).
inline constexpr UINT WM_LIVE_TILE_SELECTED = WM_USER + 100;  // tile; 0x10000 right 6, +1 switching
inline constexpr UINT WM_LIVE_LAYOUT = WM_USER + 101;         // split, page
inline constexpr UINT WM_LIVE_RELAY = WM_USER + 102;          // tile, answer data
// The relay answer's states the parent reads (ints, R1 to R16).
inline constexpr int kRelayAnswerValues = 16;
inline constexpr UINT WM_LIVE_COLOUR = WM_USER + 103;         // tile, the four colour bytes
inline constexpr UINT WM_LIVE_RECORD = WM_USER + 104;         // site, SITE_LOG_RECORD*
inline constexpr UINT WM_LIVE_SETUP_LOGIN = WM_USER + 105;    // posted: 1 accepted / 0; (site << 16) | board
inline constexpr UINT WM_LIVE_AUDIO_REFUSED = WM_USER + 106;  // audio mode, reason 2 to 6
// Private: the tools questions asked on the window thread once a tools
// session connected.
inline constexpr UINT WM_LIVE_ASK_TOOLS = WM_USER + 110;
// Private: the recorder's answer to a sound mode (wParam), carried from the
// client's thread to the window thread, which owns the talk state.
inline constexpr UINT WM_LIVE_AUDIO_ANSWER = WM_USER + 111;
inline constexpr LPARAM kSelectedImageRight = 0x10000;
inline constexpr LPARAM kSelectedSwitching = 1;

// Skin texts.
inline constexpr UINT kTextToolsPrefix = 76, kTextSoundPrefix = 77;
inline constexpr UINT kTextConnected = 78, kTextClosed = 79, kTextLoginRefused = 80, kTextNoRight = 81,
                      kTextServerNotice = 82, kTextConnectFailed = 83, kTextReportSent = 84,
                      kTextReportFailed = 85, kTextAddressFound = 86, kTextAddressFailed = 87;
inline constexpr UINT kTextEventOn = 89, kTextEventOff = 90, kTextLiveTimeOut = 92;
inline constexpr UINT kTextColourNoRight = 1008, kTextAudioBusy = 1345;
inline constexpr UINT kTextAudioRefused2 = 1391;  // reasons 2 to 6: texts 1391 to 1395
// Why a tile does not record: shown in the tile for kRefusalShownMs.
inline constexpr UINT kTextRecordNoPicture = 1420, kTextRecordSwitching = 1421, kTextRecordOneTile = 1422,
                      kTextRecordNoFolder = 1423, kTextRecordNoFile = 1424, kTextRecordWriteFailed = 1425;
inline constexpr DWORD kRefusalShownMs = 5000;

// Two-way audio modes.
inline constexpr int kTalkOff = 0, kTalkOffQuiet = 4;
inline constexpr int kRightImage = 6;

// The tile's resources (tile_resources.h): the snapshot window, the tile's
// context menu (its first submenu) and commands, and the switching marks
// (on, off).
inline constexpr int kSnapshotTemplate = 155;
inline constexpr int kTileMenu = 130;
inline constexpr unsigned kCmdTileRecord = 32771;
inline constexpr unsigned kCmdTileSnapshot = 32772;
inline constexpr unsigned kCmdTileSwitching = 32773;
inline constexpr int kBitmapSwitchOn = 147;
inline constexpr int kBitmapSwitchOff = 148;
