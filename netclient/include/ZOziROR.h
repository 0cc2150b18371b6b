// ZOziROR: the one class the Quorvel library exports. A caller constructs
// it, calls Initialize with a window of its own, registers callbacks, adds
// sites (recorders), binds channel slots to a site's cameras and starts
// sessions. Pictures, answers and status codes arrive through the callbacks
// of quorvel_callbacks.h, on the library's threads.
//
// Indexes: site 0 to 59 (as AddSiteInfo returned it), channel slot 0 to
// 1023, camera 0 to 31, right 0 to 6 (0 setup data, 1 search and playback,
// 4 backup, 6 image settings, relays, PTZ and audio output).
//
// Threads: every member is called from the thread that called Initialize;
// that thread must dispatch its messages (sessions report connects and
// closes to a hidden window of it, and its timers run there).
//
// Without a client object (before Initialize, after Uninitialize) every
// operation does nothing and returns -1 for AddSiteInfo, AddSiteInfoEx,
// FindChannelIndex, GetChannelState, GetChannelSite and GetChannelCamera,
// null for GetCameraName(int), 0 for every other.
//
// Results: 1 done or sent, 0 refused or not sent, unless a member says
// otherwise. Nothing is thrown or shown.
//
// The object cannot be copied: a copy would share the client object, and
// whichever copy died first would shut it down under the other.
#pragma once

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/include/quorvel_types.h"
#include "platform/base/wintypes.h"

#define QUORVEL_API __attribute__((visibility("default")))

class CWnd;
class ZOziRORWnd;

class QUORVEL_API ZOziROR {
 public:
  ZOziROR();
  // Uninitialize, then a pause of 1,000 ms so that callers that unload the
  // library right after find every thread of it gone.
  virtual ~ZOziROR();
  ZOziROR(const ZOziROR&) = delete;
  ZOziROR& operator=(const ZOziROR&) = delete;

  // Creates the client object and its hidden window (a child of owner) on
  // the calling thread; a second call does nothing.
  void Initialize(CWnd* owner);
  // Stops every session and thread of the library and destroys the client
  // object; no callback is called after it returns.
  void Uninitialize();

  // Sites. The index of a site of the same name when there is one (nothing
  // of it changes); -1 when refused (AddSiteInfoEx: name above 63
  // characters, address above 127, user or password above 20; both: 60
  // sites already). Connect type 2 takes `address` as the registration
  // server that knows the recorder by the site's name.
  int AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType,
                  unsigned port1, unsigned port2, unsigned port3, unsigned port4);
  int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned port1, unsigned port2, unsigned port3, unsigned port4, unsigned port5);
  // 1 held, 0 not, -1 not logged in yet, -2 bad site or right.
  int GetUserAuthority(unsigned site, unsigned right);
  int GetBoardType(unsigned site);
  int GetMainNetworkVersion(unsigned site);
  int GetPosConfig();
  int SetSecurity(int number);
  // `address` takes at least 128 bytes.
  int RequestConnectIpFromServer(int site, char* address);
  int SetRegisterServer(const char* server, const char* name, int interval);

  // Callbacks: each replaces the previous one; null switches it off.
  void SetGeneralProc(GENERALPROC proc);
  void SetGeneralProcEx(GENERALPROCEX proc);
  void SetGeneralProcEx2(GENERALPROCEX2 proc);
  void SetSearchProc(SEARCHPROC proc);
  void SetSearchProc2(SEARCHPROC2 proc);
  void SetToolsProc(TOOLSPROC proc);
  void SetSoundProc(SOUNDPROC proc);
  void SetSetupProc(SETUPPROC proc);
  void SetBackupProc(BACKUPPROC proc);
  void SetEventProc(EVENTPROC proc);
  void SetEventProc2(EVENTPROC2 proc);
  void SetEventProc3(EVENTPROC3 proc);

  // Live channels.
  // 1 bound; 0 for a channel above 1023, a missing site or a camera above 31.
  int SetChannelInfo(unsigned channel, unsigned site, int camera);
  int StartChannel(int channel, const char* user, const char* password, int stream);
  void StopChannel(int channel, int closeSite);
  // 1 started, 2 stopped, 0 bound and never started, -1 unbound.
  int GetChannelState(unsigned channel);
  int GetChannelSite(unsigned channel);
  int GetChannelCamera(unsigned channel);
  int FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any);
  // The camera's title, kept by the library until Uninitialize (the text
  // changes in place when the recorder renames the camera); null if none.
  const char* GetCameraName(int channel);
  // 1 copied; 0 none, or its length is not below `size`.
  int GetCameraName(int channel, char* buffer, unsigned long size);
  void SetTextOverlayMode(int channel, int on);
  int GetTextOverlayMode(int channel);
  int RequestNextImageEx(unsigned site, int value1, int value2);
  int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask);
  int SetLiveQuality(unsigned site, int quality);
  int SetLiveBandWidth(int value);
  int SetLiveNetworkCapacity(int value);
  int SetLiveTimeOut(unsigned site, int on, int minutes, int seconds);
  int SetNetOption(unsigned site, int option, int value);
  int SetDivisionMultiCodec(unsigned site, int division);
  int SetSlowLiveOption(unsigned site, int option);
  int RequestDVRInfo(unsigned site);

  // Search and playback.
  int StartSearch(unsigned site, const char* user, const char* password);
  void StopSearch(unsigned site);
  int RequestDateTable(unsigned site, int year, int month);
  int RequestTimeTable(unsigned site, int year, int month, int day);
  int RequestMinuteTable(unsigned site, int value1, int value2, int value3, int value4, int value5);
  int RequestSecondTable(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6);
  int RequestMoveMinute(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6);
  int RequestMoveSecond(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6,
                        int value7);
  int RequestMoveMilliSecond(unsigned site, int value1, int value2, int value3, int value4, int value5, int value6,
                             int value7, int value8);
  int RequestMovePos(unsigned site, char* position, int value, char* text1, char* text2);
  int RequestGetCurrentPosPointer(unsigned site, int* value, char* text);
  int RequestSearchImage(unsigned site, int value1, int value2);
  int RequestSearchMode(unsigned site, int mode);
  // cameras1 and cameras2: 32 ints each, non-zero for a wanted camera.
  int RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second, int* cameras1,
                    int* cameras2, int count, int skip, int mode, int speed, int option);
  int RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int value1, int value2, int value3,
                        unsigned char* text, int length);
  int RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int value1, int value2, int value3,
                          int* area, int length);
  int RequestPosEventList(unsigned site);
  int RequestPosEventList2(unsigned site, int value);
  void SetSearchTextOverlayMode(unsigned site, int on);
  int GetSearchTextOverlayMode(unsigned site);

  // Backup.
  int StartBackup(unsigned site, const char* user, const char* password);
  void StopBackup(unsigned site);
  int RequestBackupTable(unsigned site, int value);
  int RequestBackupData(unsigned site, int value1, int value2, char* text, int value3);

  // Setup data and tools.
  int StartSetup(unsigned site, const char* user, const char* password);
  void StopSetup(unsigned site);
  int CheckSetupLogin(unsigned site, const char* user, const char* password);
  int RequestSetupData(unsigned site, int kind, const char* path);
  int RequestImageInfo(int channel, _tagCOLORHEADER* colour);
  int RequestRelayInfo(int channel, int relay, int value);
  int RequestPtzCommand(int channel, unsigned command, int value1, int value2);
  int RequestAudioOutInfo(unsigned site, int value1, int value2);
  int RequestChangeSoundOutput(unsigned site, int value1, int value2);
  int RequestShutdownCmd(unsigned site, int command);
  int RequestDVRTime(unsigned site);
  int RequestGeneralMainControlCmd(unsigned site, int command, int value);
  int SetSoundMode(int channel, int mode, unsigned value1, unsigned value2);

  // UDP event notifications.
  int StartNotify();
  void StopNotify();

 private:
  ZOziRORWnd* m_client;
};
