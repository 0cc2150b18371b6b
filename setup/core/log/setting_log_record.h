// SETTINGLOGREC: one 404-byte record of the binary logs c:\SettingLog.dat
// (one record per changed setting) and c:\HalbrekLog.dat (program start and
// end). A log file is a 404-byte zero header followed by records, each
// stored little-endian field by field as EncodeSettingLogRecord lays it out:
//
//   offset  width  field
//        0     56  reserved, zero
//       56    u32  item index (camera, sensor or user number)
//       60    u32  kind (kLogKind*)
//       64     16  local time of the change: SYSTEMTIME, eight u16
//       80     24  reserved, zero
//      104    300  text, zero-terminated (at most 299 bytes)
//
// Writers zero-fill a record, set its fields and hand it to CSettingLog.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

inline constexpr int kSettingLogRecordSize = 404;
inline constexpr int kSettingLogTextSize = 300;

inline constexpr DWORD kLogKindProgram = 101;  // start or end of the program
inline constexpr DWORD kLogKindUsers = 201;
inline constexpr DWORD kLogKindDisk = 202;
inline constexpr DWORD kLogKindSystem = 203;
inline constexpr DWORD kLogKindCamera = 204;
inline constexpr DWORD kLogKindSensor = 205;

struct SETTINGLOGREC {
  BYTE reserved1[56];
  DWORD itemIndex;
  DWORD kind;
  SYSTEMTIME time;
  BYTE reserved2[24];
  char text[kSettingLogTextSize];
};
static_assert(sizeof(SYSTEMTIME) == 16);
static_assert(offsetof(SETTINGLOGREC, itemIndex) == 56);
static_assert(offsetof(SETTINGLOGREC, kind) == 60);
static_assert(offsetof(SETTINGLOGREC, time) == 64);
static_assert(offsetof(SETTINGLOGREC, text) == 104);
static_assert(sizeof(SETTINGLOGREC) == kSettingLogRecordSize);

// Copies `text` into the record's text field, cut to 299 bytes (never inside
// a UTF-8 character) and zero-filled after it.
void SetSettingLogText(SETTINGLOGREC* record, const char* text);

// The stored bytes of `record`: the reserved fields as zeros, the text up to
// its first zero or 299 bytes, the rest of the field zero.
void EncodeSettingLogRecord(const SETTINGLOGREC& record, BYTE out[kSettingLogRecordSize]);
