// Haskel, the recorder's file system for recordings, as the setup program
// uses it: class CMP4DB, which keeps the recording volumes of every drive
// in a database and reserves one file per volume.
//
// On disk:
// - the database C:\Haskel.db, an SQLite file with three tables:
//     volumes(drive TEXT, number INTEGER, PRIMARY KEY (drive, number))
//     headers(drive TEXT PRIMARY KEY)   -- a drive that holds volumes
//     info(id INTEGER PRIMARY KEY, value1 INTEGER, value2 INTEGER,
//          value3 INTEGER)              -- one row, id 1
//   value1 is the number of volumes of all drives, value2 the volumes
//   holding recordings (none are recorded here: 0), value3 1 once a
//   drive's volumes were cleared, else 0;
// - one file per volume, <drive>:\M4DATA\VOL<number, 5 digits>.m4v,
//   reserved at 64 MiB with posix_fallocate (the environment variable
//   HASKEL_VOLUME_BYTES gives another size, for tests).
// Drive letters are stored in upper case.
//
// Results are those the setup program relies on: non-zero succeeds. One
// object is used by one thread at a time.
#pragma once

#include <cstdint>

struct sqlite3;

#if defined(__GNUC__)
#define HASKEL_EXPORT __attribute__((visibility("default")))
#else
#define HASKEL_EXPORT
#endif

class HASKEL_EXPORT CMP4DB {
 public:
  // Progress of ClearUtilDataBase: the caller's context, the number of
  // volumes being cleared and the position (1 to that number).
  using ProgressProc = void (*)(void* context, int value, int position);

  CMP4DB();
  ~CMP4DB();
  CMP4DB(const CMP4DB&) = delete;
  CMP4DB& operator=(const CMP4DB&) = delete;

  // 0: the database is there and sound; 1: there is none; 2: the file is
  // damaged (not a database, or not this one's tables).
  int CheckDataBase();
  // Replaces the database by an empty one (the volume files stay); 1, or 0
  // when it cannot be made.
  int MakeNewDataBase();
  // Opens the database; 1, or 0 when it is missing or damaged.
  int OpenUtilDataBase();
  void CloseUtilDataBase(int reserved);
  // Forgets the drive's volumes, reporting each to `progress`; marks the
  // database cleared (value3 1, value2 0). The volume files stay. 1, or 0
  // when the database is not open or refused the change (nothing changed).
  int ClearUtilDataBase(char drive, void* context, ProgressProc progress);
  // The number the drive's next volume takes: one above its highest, 1
  // for a drive without volumes; 0 when the database is not open.
  int GetLastVolumeNo(char drive);
  // Reserves the volume's file and records it; 0 when the file cannot be
  // made or the volume exists already.
  int AddVolume(char drive, int number);
  // Volumes recorded for the drive of `rootPath` ("E:\"); 0 when not open.
  uint32_t GetVolumeCnt(const char* rootPath);
  // The three values of the info table; zeros when not open.
  void GetVolumeInfomation(uint32_t* value1, uint32_t* value2, uint32_t* value3);
  // Forgets that the drive holds volumes; 1. Opens the database for the
  // call when it is not open; 0 when it cannot.
  int DeleteDiskHeader(char drive);

 private:
  bool Exec(const char* sql);
  sqlite3* m_pDb = nullptr;
};
