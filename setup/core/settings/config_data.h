// CConfigData: Corvane's settings model over the recorder's settings file
// Tobrin.dat (tobrin.tmp in remote setup), an INI file in the Windows
// directory that the recorder's main program reads as well.
//
// Access rule: while a record is loaded, its getters answer from memory;
// otherwise they read the file. Every save writes its keys into the file at
// once (there is no deferred flush). Section and key names are matched
// without regard to case, so "SYSTEM"/"System" and "RelayCount"/"RELAYCOUNT"
// are one entry each.
//
// Ownership: the holder owns every record its loaders allocate (and the
// sub-records hanging off them) and frees them in its destructor; the
// Get*Data accessors lend the pointers, null while not loaded.
//
// Errors: a missing file, section or key yields the key's default; nothing is
// reported. Counts read from the file are limited to the room of the records.
//
// Threads: one holder is used by one thread at a time; there are no locks.
#pragma once

#include <memory>
#include <string>

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"
#include "setup/core/settings/backup_record.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/sensor_record.h"
#include "setup/core/settings/system_record.h"

namespace corvane::ini {
class Profile;
}  // namespace corvane::ini

struct USERREC;

inline constexpr int kMaxChannels = 32;
inline constexpr int kMaxRelays = 16;

class CConfigData {
 public:
  CConfigData();
  virtual ~CConfigData();
  CConfigData(const CConfigData&) = delete;
  CConfigData& operator=(const CConfigData&) = delete;

  // Life cycle --------------------------------------------------------------
  // Points the holder at "<Windows directory>\<fileName>" and picks the
  // registry root of the user store (HKEY_LOCAL_MACHINE when
  // useLocalMachine is non-zero, else HKEY_CURRENT_USER).
  void Init(const char* fileName, BOOL useLocalMachine);
  // Loads every record the start-up needs (see LoadAll in config_data.cpp).
  void LoadAll();

  const std::string& GetPath() const { return m_strPath; }
  HKEY GetUserRoot() const { return m_hUserRoot; }

  // Loaded records (null while not loaded) ----------------------------------
  SYSTEMREC* GetSystemData() const { return m_pSystem.get(); }
  CAMERAREC* GetCameraData() const { return m_pCameras.get(); }
  SENSORREC* GetSensorData() const { return m_pSensors.get(); }
  PTZREC* GetPtzData() const { return m_pPtz.get(); }
  SOUNDREC* GetSoundData() const { return m_pSound.get(); }
  RELAYREC* GetRelayData() const { return m_pRelays.get(); }
  USERREC* GetUserList() const { return m_pUsers.get(); }
  BACKUPREC* GetBackupData() const { return m_pBackup.get(); }
  STARTUPREC* GetStartupData() const { return m_pStartup.get(); }
  NETTABLE* GetNetResolutionTable() const { return m_pNetTable.get(); }

  // SYSTEM section ----------------------------------------------------------
  // Fills the SYSTEM record (allocated zero-filled on first use, else
  // overwritten in place) and its three event actions.
  void LoadSystem();
  // Writes the keys the pages edit, in the recorder's fixed order, with the
  // mail, disk, shutdown-time and CMS blocks only while they are switched on.
  // FALSE, writing nothing, when no record is loaded.
  BOOL SaveSystem();

  // Event actions ------------------------------------------------------------
  // Reads the section of (kind, index) into `action`. `use` is the owner's
  // switch: 0 drops every part without reading. Unknown kinds, a negative
  // index or a null record change nothing.
  void LoadEventAction(int kind, int index, EVENTACTION* action, int use);
  // Writes the section of (kind, index) from `action`. FALSE when `action` is
  // null or the kind has no section.
  BOOL SaveEventMask(int kind, int index, const EVENTACTION* action);

  // Cameras, sensors, relays, sound, backup schedule, start-up ----------------
  // Savers write into the file at once, batched into one replacement of the
  // file per call (a profile write session, which holds the file's lock for
  // the call). Indexes are 0-based; sections are numbered from 1.
  //
  // Camera `index` (0..31, else nothing) into the camera and PTZ records,
  // both allocated (32 each, zero-filled) on first use. `overlay` (the
  // SYSTEM BD_OVERLAY) picks the display keys; videoSort is not used.
  void LoadCamera(int index, int overlay, int videoSort);
  // FALSE, writing nothing, when the cameras are not loaded or the index is
  // not 0..31. A camera whose TYPE is 0 loses its CameraEx record.
  BOOL SaveCamera(int index);
  // CameraEx%d of camera `index` (0..31) into / from `record`; nothing
  // (FALSE) for another index or a null record.
  void LoadCameraEx(int index, CAMERAEXREC* record);
  BOOL SaveCameraEx(int index, const CAMERAEXREC* record);
  // The holidays of a loaded camera; nothing when the cameras are not
  // loaded. A count of 0 in the file keeps the array the camera has.
  void LoadHolidays(int index);
  BOOL SaveHolidays(int index);
  // flag 0: cameras 1 .. BD_CHANNEL whose TYPE in the file is not 0 lose
  // their CameraEx record and are held with TYPE 0. Other flags: nothing.
  void ResetCameraTypes(int flag);
  // The network table for `channels` (limited to 0..32), allocated on first
  // use; the saver writes its 32 stream resolutions (FALSE without a table).
  void LoadNetResolutions(int channels);
  BOOL SaveNetResolutions();

  // Sensor `index` (0..31, else nothing) with its camera list over
  // `channels`; the 32 records are allocated on first use. The saver gives
  // FALSE, writing nothing, for another index or without records.
  void LoadSensor(int channels, int index);
  BOOL SaveSensor(int channels, int index);
  // VS_SENSOR%d into / from a caller's record (FALSE when it is null; the
  // saver also when index is not below count). VS sensor n watches camera n.
  BOOL GetVsSensor(int index, int channels, SENSORREC* record);
  BOOL SaveVsSensor(int index, int count, const SENSORREC* record);
  // SYSTEM / RELAYCOUNT relays (limited to 0..kMaxRelayRecords); the table
  // has room for at least kMaxRelays records, all zero-filled on each load.
  void LoadRelays();
  // The relays of SYSTEM / RELAYCOUNT that the table has room for; FALSE
  // without a table.
  BOOL SaveRelays();
  // The three sound keys of System (the argument is not used); the saver
  // gives FALSE without a record.
  void LoadSound(int channels);
  BOOL SaveSound();

  // The 20-entry backup schedule (zero-filled on each load) with camera
  // lists over `channels`. Returns the number of entries held: LEN limited
  // to 0..20.
  int LoadBackup(int channels);
  // Writes LEN = count and entries 1..count, count limited to 0..20; FALSE
  // without a table.
  BOOL SaveBackup(int count, int channels);
  // GENERAL_SETUP (and BACKUP / BACKUP_LASTPOS_TOTAL); the record is
  // allocated on first use. The saver writes the three numbers, FALSE and
  // nothing without a record.
  void LoadStartup();
  BOOL SaveStartup();

  // Single keys -----------------------------------------------------------
  int GetBoardOverlay();
  int ReadBoardOverlay();  // read once per holder, then kept
  int GetBoardType();
  int GetBoardSubType();
  int GetImageFormat();
  int GetVideoSort();
  int GetChannelCount();  // 0..32
  int GetSensorCount();   // 0..32
  // which: 0 = RelayCount + RelayExCount, 1 = RelayCount, 2 = RelayExCount;
  // at most 16; any other selector gives 0.
  int GetRelayCount(int which);
  int GetUseEmail();
  int GetUseFtp();
  BOOL IsEmailEnabled();
  int GetAllUser();
  int GetAllUserText();
  int GetHybridUse();
  int GetUseCms();
  int GetOverlayInterUpdate();
  int GetAdminPw();
  std::string GetVersionText();  // at most 48 characters
  void GetVersion(int out[3]);   // out untouched when the text is empty
  int GetDayLimitOfDb();
  BOOL SetDayLimitOfDb(int days);
  int GetExternalPort();
  BOOL SetExternalPort(int port);
  int GetBackupCount();
  int GetWebPtzType(int camera);  // camera 0-based
  BOOL IsPtzUsed(int camera);     // camera 0..31, else FALSE
  int GetPtzId(int camera);       // -1 out of range or PTZ unused
  // Copies PT_NAME into buffer and returns its length; 0 when the camera is
  // out of range, PTZ is unused, or the name and its terminator do not fit.
  int GetPtzName(int camera, char* buffer, int size);
  // Fills up to min(count, 5) entries of values (-1 = none) and strings
  // (0 = none) with the enabled resolutions: from the loaded record, else
  // from set 2 of the file when `set` is non-zero, set 1 when it is 0.
  void GetEnableResolutions(int set, int count, int* values, int* strings);

  // AudioCtrl.ini beside the settings file, section SOUND_IN: device count
  // and two device numbers. Nothing happens while the holder has no path.
  // The save replaces the file once and is TRUE when the file holds the
  // three numbers; FALSE (the file as it was) when it could not be written
  // or there is no path.
  void LoadAudioCtrl(int out[3]);
  BOOL SaveAudioCtrl(const int in[3]);

  // User store (registry, under the root Init chose; see user_record.h) ----
  // Loads the store into the user list (kMaxUsers records, allocated
  // zero-filled on first use) and returns the number of users (0..100).
  int LoadUserList(int channelCount);
  // Writes the first `count` users of the list. FALSE, writing nothing, when
  // no list is loaded, `count` is outside 0..99 or a user cannot be stored
  // (AreStorableUsers); FALSE when TotalUser or DefaultUser cannot be written.
  BOOL SaveUserList(int count, int channelCount);
  // The stored value of the DefaultUser index; "" when it cannot be read.
  CString GetDefaultUserRecord();
  // Parses a stored value (`record` when useGiven is non-zero, else the
  // default user's) into the current user, allocated on first use; an empty
  // text changes nothing. A value without a rights text of eight digits
  // gives a user with no right and no channel.
  void SetCurrentUser(BOOL useGiven, const CString& record, int channelCount);
  // Rights of the current user asked for in `mask` (bits 1, 2, 4, 8; higher
  // bits are never held): all of them when requireAll, else any. FALSE
  // without a current user.
  BOOL HasRights(int mask, BOOL requireAll);
  USERREC* GetCurrentUser() const { return m_pCurrentUser.get(); }

  // Text scramble of the service account fields --------------------------
  // Three decimal digits per byte (bytes 0..255), keyed by m_szKeyText.
  std::string EncodeText(const std::string& plain) const;
  // Empty when any three-digit group holds a non-digit; a trailing group of
  // one or two digits is ignored.
  std::string DecodeText(const std::string& coded) const;

  // Channel lists (sensors, backup schedule) ------------------------------
  // Parses up to 32 comma-separated 0-based channel numbers, clears the 32
  // flags, then walks the first `count` numbers (count limited to 0..32),
  // stopping at the first negative one; a number below `count` sets its
  // flag. Returns the number of flags set.
  static int ParseChannelList(int count, const char* text, int flags[32]);
  // The set flags among the first `count` (limited to 0..32) as "a, b, c";
  // "all" when every one is set and noAllWord is 0.
  static std::string FormatChannelList(int count, const int flags[32], BOOL noAllWord);

 private:
  void LoadSystemEvents();
  void LoadBlockedAddresses();
  void LoadCmsServers();
  void LoadServiceAccount();
  void LoadMailSecrets();
  void LoadRelaySchedules();
  void LoadAutoShutdownTimes();
  void SaveSystemFront();
  void SaveSystemMail();
  void SaveSystemDisk();
  void SaveSystemEvents();
  void SaveCmsServers();
  void SaveSystemTail();
  EVENTACTION* EnsureAction(EVENTACTION*& slot);
  // The parts of one camera's load and save: `s` names its section of `f`.
  void LoadCameraRecording(const corvane::ini::Profile& f, const char* s, int index);
  void LoadCameraPtz(const corvane::ini::Profile& f, const char* s, int index);
  void LoadCameraAreas(const corvane::ini::Profile& f, const char* s, int index);
  void LoadCameraPicture(const corvane::ini::Profile& f, const char* s, int index, int overlay);
  void LoadCameraEvents(const corvane::ini::Profile& f, const char* s, int index);
  void SaveCameraBody(const corvane::ini::Profile& f, const char* s, int index);
  void SaveCameraAreas(const corvane::ini::Profile& f, const char* s, int index);
  void SaveCameraTail(const corvane::ini::Profile& f, const char* s, int index);
  void LoadSensorSection(const char* section, int channels, int kind, int index, SENSORREC* record);

  // A record goes with the parts it points at (its actions, the camera's
  // extension and holidays, the CMS server list).
  struct SystemRecordDelete {
    void operator()(SYSTEMREC* record) const;
  };
  struct CameraTableDelete {  // kMaxChannels records
    void operator()(CAMERAREC* table) const;
  };
  struct SensorTableDelete {  // kMaxChannels records
    void operator()(SENSORREC* table) const;
  };

  int m_nOverlayCache;
  // Made on first load and kept until the model goes; the Get…Data()
  // accessors hand out the raw pointers.
  std::unique_ptr<SYSTEMREC, SystemRecordDelete> m_pSystem;
  std::unique_ptr<CAMERAREC[], CameraTableDelete> m_pCameras;
  std::unique_ptr<SENSORREC[], SensorTableDelete> m_pSensors;
  std::unique_ptr<PTZREC[]> m_pPtz;
  std::unique_ptr<SOUNDREC> m_pSound;
  std::unique_ptr<USERREC[]> m_pUsers;
  std::unique_ptr<USERREC> m_pCurrentUser;
  std::unique_ptr<BACKUPREC[]> m_pBackup;
  std::unique_ptr<STARTUPREC> m_pStartup;
  std::unique_ptr<RELAYREC[]> m_pRelays;
  std::unique_ptr<NETTABLE> m_pNetTable;
  int m_nRelayRoom;  // records m_pRelays has room for
  HKEY m_hUserRoot;
  char m_szKeyText[100];
  std::string m_strPath;
};

// UseEmail of section SYSTEM in the INI file at `path` is 1.
BOOL IsEmailEnabledInFile(const char* path);
