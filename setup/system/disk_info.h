// CDiskInfo: what the disk page knows of the drives that can hold
// recordings (fixed, remote and removable drives C to Z): size, use and
// free space, the recording volumes they hold in the recorder's file
// system (Haskel's CMP4DB) and how many they could hold; the page's volume
// command; and the deletion of a drive's recordings.
//
// Scan fills the drive table in letter order, packed from the first
// entry, the volume-found flag and the database's three values (zeros when
// the database does not open; then every drive counts 0 volumes). A drive
// whose free space cannot be read keeps its entry with valid 0. Figures
// are computed in 64 bits; the MB fields keep their 32-bit widths.
//
// Threads: the disk page's GUI thread.
#pragma once

#include <cstdint>

#include "outside/haskel/mp4db.h"
#include "platform/mfc.h"

struct DRIVEINFO {
  int32_t bValid;       // 1 when the drive's space could be read
  char szRoot[12];      // "E:\"
  uint32_t nTotalMB;
  uint32_t nUsedMB;
  uint32_t nFreeMB;
  uint32_t nCapacity;   // volumes present plus those that still fit
  uint32_t nVolumes;    // volumes present
  uint32_t nReserved;
};
static_assert(sizeof(DRIVEINFO) == 40);

inline constexpr int kDiskLetters = 24;  // C to Z

class CDiskInfo {
 public:
  CDiskInfo();
  virtual ~CDiskInfo();

  // Fills the drive table, the volume-found flag and the volume
  // information; 1.
  int Scan();
  // Reads "ADD " or "NEW " followed by tokens "<letter> <count> " into the
  // counts by drive and their total; keeps `nValue`. Only letters C to Z
  // count; a token with another letter or a count that does not fit in 32
  // bits is skipped, as are stray characters; the total is clamped to the
  // largest 32-bit count.
  void ParseVolumeCommand(const char* pszCommand, int nValue);
  // Deletes every file of <letter>:\M4DATA (subfolders are left alone),
  // forgetting the drive's file-system header after each and moving the
  // progress control to the number deleted so far. 1, or 0 when a file
  // could not be deleted.
  int DeleteRecordings(char chDrive, HWND hProgress);

  // Volumes that a drive holds and can still take: present plus what fits
  // in the free space at 67,000 KB a volume, after 1,464 KB a volume
  // already present.
  static uint32_t Capacity(uint64_t freeBytes, uint32_t present);

  DRIVEINFO m_Drives[kDiskLetters] = {};
  int32_t m_bVolumeFound = 0;
  uint32_t m_nVolumeInfo[3] = {};
  CMP4DB m_Db;
  int32_t m_nVolumeCounts[kDiskLetters] = {};
  int32_t m_nVolumeTotal = 0;
  int32_t m_nCommandValue = 0;
};
