// The camera page's change-log records: one 404-byte record of kind 204 per
// camera the operator looked at, in c:\SettingLog.dat (5 MB, then rotated),
// each summing up the camera's main settings in a fixed comma-separated
// text, cut to the record's 300-byte field.
//
// Text, in order ("O, " a set option, "X, " an unset one): the user id;
// store image only on the network; loss event; the recording modes the
// weekly schedule uses (skin texts 120 to 125 joined by " /"); motion
// event; the alarm output (bit 0x40), relay, e-mail (only while e-mail is
// on system-wide) and phone parts of the motion action; PTZ in use;
// contrast; the resolution (the web resolution number of an IP camera, a
// board camera's picture size by the video standard); the recording speed
// ("Auto(Max)", "Max", tenths below 1, whole numbers otherwise); the
// quality; "TRUE" or "FALSE" for in use.
//
// Threads: the page's (GUI) thread; reads skin texts of the loaded skin.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/settings/camera_record.h"

// The change log the camera page writes: the pages' one.
inline constexpr const char* kCameraChangeLogPath = kChangeLogPath;
// The record index that stands for every camera (after a copy to all).
inline constexpr DWORD kAllCamerasLogIndex = 127;

struct CameraLogSettings {
  const char* userId = "";
  int videoSort = 0;  // 0: 480-line pictures; other: 576-line
  int useEmail = 0;   // SYSTEM / UseEmail
};

// The text of one camera, whole (the record cuts it).
std::string CameraLogText(const CAMERAREC& camera, const PTZREC& ptz, const CameraLogSettings& settings);

// One record per camera below `count` (at most 32) whose visited flag is
// set; index 127 for each when `copiedToAll`. The log's own answers are
// not checked: a full disk or a failed open ends the save all the same.
void WriteCameraChangeLog(const CAMERAREC* cameras, const PTZREC* ptz, int count, const int* visited,
                          BOOL copiedToAll, const CameraLogSettings& settings, const char* path = kCameraChangeLogPath);
