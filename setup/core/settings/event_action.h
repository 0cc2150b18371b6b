// Event action records: what the recorder does when an event fires. One
// EVENTACTION hangs off its owner (SYSTEM, camera, sensor, VS sensor record)
// and is stored in its own INI section, named by the event kind.
//
// Layout: plain structures so pages can copy and edit them. Each part exists
// exactly while its switch is on in memory; a null part means "off". Parts and
// records are allocated with plain `new` (zero-filled: `new MAILACTION{}`) and
// freed with plain `delete`; the CConfigData that loaded a record owns it and
// its parts (FreeEventAction).
#pragma once

#include <cstdint>

// Event kinds that have a section. Other numbers are refused.
enum EventKind : int32_t {
  kEventMotion = 0,        // EVENT_MOTION%d, camera, Motion_Event
  kEventSensor = 1,        // EVENT_SENSOR%d, sensor, Sensor_Event
  kEventDisk = 4,          // EVENT_DISK, SYSTEM, DATEWARNING_Event
  kEventLoss = 6,          // EVENT_LOSS%d, camera, Loss_Event
  kEventStartup = 8,       // EVENT_STARTUP, SYSTEM, Startup_Event
  kEventCameraMove = 9,    // CAMERA_MOVE_EVENT_%d, camera, CheckCheat
  kEventDiskWarning = 10,  // EVENT_DISK_WARNING, SYSTEM, DiskWarningEvent
  kEventVsSensor = 14,     // EVENT_VS_SENSOR%d, VS sensor, Sensor_Event
  kEventFtpUpload = 16,    // EVENT_FTP_UPLOAD%d, no owner in the model
  kEventIva = 17,          // EVENT_IVA%d, camera, IVA_LIVE
};

// Bits of ALARMACTION::Action that carry a key of their own.
inline constexpr int32_t kAlarmPcSpeaker = 1;  // UsePCSpeaker
inline constexpr int32_t kAlarmDwell = 8;      // DwellTime
inline constexpr int32_t kAlarmPopup = 16;     // PopupPos

struct ALARMACTION {
  int32_t Action;        // bit mask, see kAlarm*
  int32_t UsePCSpeaker;
  int32_t PopupX;        // PopupPos, first number
  int32_t PopupY;        // PopupPos, second number
  int32_t DwellTime;     // milliseconds
};

struct RELAYACTION {
  int32_t RelayValue;
  int32_t RelayDelay;  // milliseconds
};

struct MAILACTION {
  char Subject[80];
  char Body[255];
  int32_t SendInterval;  // milliseconds
  int32_t AttachImage;
};

struct PHONEACTION {
  char Phone[3][30];  // Phone1..Phone3
  char WaveFile[260];
  int32_t PlayTime;
  int32_t DialInterval;  // milliseconds
};

struct PRESETACTION {
  int32_t First[5];   // first numbers of Preset1..Preset5
  int32_t Second[5];  // their second numbers
};

struct FTPACTION {
  int32_t UploadFTP;
  int32_t FTP_DURATION;
};

struct EVENTACTION {
  int32_t UseSchedule;
  ALARMACTION* pAlarm;    // null when Action is 0
  RELAYACTION* pRelay;    // null when RelayValue is 0
  MAILACTION* pMail;      // null when the section's UseEmail is 0
  PHONEACTION* pPhone;    // null when UsePhone is 0
  PRESETACTION* pPreset;  // null when UsePreset is 0
  FTPACTION* pFtp;        // null when UploadFTP is 0
  // Set by LoadEventAction while mail (FTP) is off system-wide: the section's
  // mail (FTP) keys were not read, so SaveEventMask leaves them as they are
  // unless a page has since given the record that part.
  int32_t bMailNotRead;
  int32_t bFtpNotRead;
};

// A popup edits a copy of its opener's record: CopyEventAction makes the
// record with copies of its parts (null for null); CommitEventAction moves
// the copy's parts and fields into `target`, freeing the parts they
// replace, and frees the emptied copy, so the opener's record keeps its
// address. Discarding a copy is FreeEventAction. A null target frees the
// copy without committing.
EVENTACTION* CopyEventAction(const EVENTACTION* source);
void CommitEventAction(EVENTACTION* target, EVENTACTION* copy);

// Frees the parts of `action` and sets their pointers to null.
void FreeEventActionParts(EVENTACTION* action);
// Frees the parts and the record itself; null is allowed.
void FreeEventAction(EVENTACTION* action);

// The INI section of an event, or false for a kind without a section or a
// negative index. `index` is 0-based; numbered sections use index + 1.
bool EventSectionName(int kind, int index, char* out, int size);
