// SYSTEMREC: the SYSTEM section of the settings file (with PREVENTIP,
// CMSNETSETTING, the relay hour schedules and the three system event
// actions), as loaded by CConfigData::LoadSystem and written back by
// CConfigData::SaveSystem.
//
// A plain structure: the system, network, mail and disk pages take it from
// CConfigData::GetSystemData, copy and edit it in place. Fields are named
// after their keys. Texts are zero-terminated within their arrays. The
// blocked addresses and relay schedules live inside the record (fixed room),
// so a copy of the record is a full copy of them. The CMS server array and
// the event actions are owned by the CConfigData that loaded the record:
// a page that replaces pCmsServers frees the old array with delete[] and
// allocates the new one with new CMSSERVER[n]().
#pragma once

#include <cstdint>

struct EVENTACTION;

inline constexpr int kMaxBlockedAddresses = 302;
inline constexpr int kBlockedAddressSize = 25;  // at most 24 characters
inline constexpr int kMaxRelaySchedules = 16;
// No page bounds the CMS list; a count beyond this in a file is damage, and
// taking it at face value would allocate without limit.
inline constexpr int kMaxCmsServers = 1024;

struct CMSSERVER {
  char IP[28];  // at most 24 characters
  int32_t PORT;
};

struct SYSTEMREC {
  uint8_t KILL_FOR_SETUP;
  int32_t AUTOSTART;
  uint8_t CCTV_TYPE;
  int32_t BD_OVERLAY;
  int32_t BD_TYPE;
  int32_t IMAGE_FORMAT;
  int32_t VideoSort;  // 0 selects the resolution lists of set 1, else set 2
  int32_t SensorCount;   // low 8 bits
  int32_t RelayCount;    // low 8 bits
  int32_t RelayExCount;  // low 8 bits
  int32_t RELAY_EXTEND_MODE;
  char DVR_Location[50];
  char DVR_NAME[50];
  uint8_t DATE_MODE;
  uint8_t BD_CHANNEL;  // channel count
  int32_t LineCompare;
  int32_t VideoLevel;
  int32_t VideoDelay;
  int32_t Logoff_time;
  int32_t INIT_SCR;  // a stored 8 is held as 9
  int32_t FULL_SCREEN_Mode;
  int32_t WatchDog_USE;
  int32_t WatchDog_Time;
  int32_t WatchDog_Option;
  int32_t WatchDog_Bell;
  int32_t AutoShutDown;
  int32_t OutCCTVMode;
  int32_t OutCCTVInterval;
  int32_t SCR_AutoChange;
  int32_t RemoteNetUse;
  char MainCode[20];
  int32_t NotifyUSE;
  int32_t NotifyMethod;  // held value: a stored value above 1 is held as value - 1
  char RasUser[30];
  char RasPwd[30];
  char NotifyIP[100];
  int32_t ServerUse;
  char ServerIP[100];
  int32_t ServerIPCheckTime;
  // Stored "a,b,c,d,e,f,g" is held as b, c, d, a, e, f, g.
  int32_t LogOption[7];
  int32_t UseEmail;
  // Mail block.
  int32_t SendMode;
  char SMTPServer[50];
  char ToAddressEx[255];
  char FromAddressEx[50];
  char DVR_NAME2[50];  // DVR_NAME read again with the default "DVR"
  char Set1[50];       // plain here, scrambled in the file
  char Set2[21];       // plain here, scrambled in the file; at most 20 characters
  int32_t MAILSSL;
  int32_t MAILSSLPORT;
  int32_t Sharpness;
  // Disk block.
  int32_t DiskWarning_Use;
  int32_t DiskWarning_Value;
  int32_t DiskWarning_Option;
  int32_t DiskWarning_Save;
  int32_t DATEWARNING_USE;
  int32_t DATEWARNING_STARTDATE[3];
  int32_t DATEWARNING_TIME[2];
  int32_t DATEWARNING_TERM;
  int32_t DATEWARNING_Event;          // switch of pDateWarningAction
  EVENTACTION* pDateWarningAction;    // EVENT_DISK
  int32_t DiskError;
  int32_t DiskWarningPopup;
  int32_t DiskErrorRestart;
  int32_t DiskWarningEvent;           // switch of pDiskWarningAction
  EVENTACTION* pDiskWarningAction;    // EVENT_DISK_WARNING
  char LogFile[260];
  char CDBURN[260];
  int32_t TestCode;
  int32_t FrameCount;
  // Entry d-1 holds weekday d as {d, hour, minute}; day 0 means no entry.
  int32_t AutoShutDown_Time[7][3];
  int32_t KeyOnly;
  int32_t KeyInterval;
  int32_t Reserved;
  int32_t SoundTime;
  char MOTION1[20];
  char MOTION2[20];
  int32_t EnableSplits[10];
  int32_t EnableResolutions[5];        // set chosen by VideoSort; -1 = none
  int32_t EnableResolutionStrings[5];
  int32_t LOGSIZE;
  char LOGUSER[50];
  char LOGPW[50];
  char LOGNAME[50];
  char LOGSERVER[50];
  int32_t CDBURN_XP_USE;
  int32_t LOGMODE;
  int32_t SPEAKOUT;
  int32_t ModemSpeed;
  int32_t Startup_Event;              // switch of pStartupAction
  EVENTACTION* pStartupAction;        // EVENT_STARTUP
  int32_t PREVENTIP_USE;
  int32_t PREVENTIP_COUNT;            // 0..kMaxBlockedAddresses
  char PREVENTIP_DATA[kMaxBlockedAddresses][kBlockedAddressSize];
  int32_t AllUser;  // 1 = user store under HKEY_LOCAL_MACHINE
  int32_t COUNTCMSEX;                 // entries of pCmsServers
  CMSSERVER* pCmsServers;
  int32_t Service_Use;
  int32_t Service_Logon;
  char Service_ID[50];  // plain here, EncodeText digits in the file
  char Service_PW[50];
  int32_t Auto_DTime;
  int32_t USE_SCHRELAY;
  // SCHRELAY_%d: 24 hourly values per relay, for the relays of GetRelayCount(0).
  int32_t SCHRELAY[kMaxRelaySchedules][24];
  int32_t USE_FTP;
  char FTP_ADDERESS[256];
  int32_t FTP_PORT;
  char FTP_USER[50];
  char FTP_PASSWORD[21];  // 20 characters, as the FTP popup takes them
  int32_t FTP_PASSIVE;
  int32_t IVA_USEMAP;
  int32_t Vbn_USE;
  int32_t BD_Vbn_TYPE;
  int32_t OutHDCCTVMode;
  int32_t OutHDCCTVInterval;
  uint8_t POS_INFO;
  uint8_t IPCAM_INFO;
  uint8_t CHANNEL_INFO;
};
