// The backup schedule (section BACKUP, entries numbered from 1) and the
// start-up record of the backup program (GENERAL_SETUP), as loaded by
// CConfigData::LoadBackup and LoadStartup. Plain structures that the backup
// page edits in place.
#pragma once

#include <cstdint>

inline constexpr int kMaxBackups = 20;

struct BACKUPREC {
  int32_t TYPE;          // low 8 bits
  int32_t WEEK[7];       // one flag per weekday, 0..6
  int32_t CameraCount;   // cameras set in CAMERA
  int32_t CAMERA[32];    // one flag per camera, 0-based
  int32_t TIME[2];       // hour, minute
  char PATH[260];
  int32_t BACKUP_FOLDER_SIZE;
  int32_t BACKUP_METHOD;
  int32_t BACKUP_LASTPOS;
};

struct STARTUPREC {
  int32_t STARTUP;
  int32_t OVERWRITE;
  char BACKUPEXE[260];  // read only
  char BACKUPCAP[30];   // read only
  int32_t BACKUP_LASTPOS_TOTAL;
};
