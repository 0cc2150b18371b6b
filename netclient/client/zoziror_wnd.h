// ZOziRORWnd: the client object behind an initialised ZOziROR. A hidden
// child window on the thread that called Initialize, owning the site and
// channel tables, the registered callbacks, every session of every site,
// the frame assemblies, the decoder bank, the audio capture and the UDP
// notify listener.
//
// Sessions report connects (0x84C) and closes (0x84D) by SendMessage to the
// hidden window, so those handlers, the live time-out timer (1000) and the
// registration report timer (9898) run on the caller's thread. Pictures,
// answers and sound reach the callbacks on the sessions' threads, through
// the SessionHost, ToolsHost and OverlaySwitches services below; sound on
// the sound sessions' threads (SoundHost), captured blocks go out on the
// capture thread, events reach the event callbacks on the listener's
// thread (NotifyHost).
//
// Threads: operations on the caller's thread only. Session threads read
// the tables through the services: numbers through atomics, texts and the
// channel table under the data lock, which is never held while a session is
// stopped or a callback runs.
//
// Shutdown stops every session (waiting while the caller's messages are
// dispatched, so a session blocked in SendMessage finishes), then the
// assemblies' decode threads, then dispatches messages for
// ZOziROR::kUninitializePauseMs; after it returns no thread of the object
// runs and no callback is called.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "netclient/assembly/frame_assembly.h"
#include "netclient/bank/decoder_bank.h"
#include "netclient/client/site_info.h"
#include "netclient/include/quorvel_callbacks.h"
#include "netclient/include/quorvel_types.h"
#include "netclient/notify/event_dispatch.h"
#include "netclient/notify/notify_socket.h"
#include "netclient/session/live_session.h"
#include "netclient/session/session_host.h"
#include "netclient/setup/setup_session.h"
#include "netclient/sound/sound_device.h"
#include "netclient/sound/sound_session.h"
#include "netclient/tools/tools_session.h"
#include "platform/mfc/wnd.h"

class ZOziRORWnd : public CWnd,
                   public quorvel::SessionHost,
                   public quorvel::ToolsHost,
                   public quorvel::OverlaySwitches,
                   public quorvel::SoundHost,
                   public quorvel::NotifyHost,
                   public quorvel::EventSites {
 public:
  static constexpr UINT_PTR kTimeOutTimer = 1000;
  static constexpr UINT_PTR kReportTimer = 9898;
  static constexpr UINT kControlId = 100;
  static constexpr DWORD kLookupCacheMs = 60000;
  static constexpr DWORD kLookupWaitMs = 3000;

  ZOziRORWnd();
  ~ZOziRORWnd() override;
  ZOziRORWnd(const ZOziRORWnd&) = delete;
  ZOziRORWnd& operator=(const ZOziRORWnd&) = delete;

  void Initialize(CWnd* owner);
  void Shutdown();
  bool IsInitialized() const { return m_initialized; }

  // Sites and queries.
  int AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType,
                  unsigned port1, unsigned port2, unsigned port3, unsigned port4);
  int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned port1, unsigned port2, unsigned port3, unsigned port4, unsigned port5);
  int GetUserAuthority(unsigned site, unsigned right);
  int GetBoardType(unsigned site);
  int GetMainNetworkVersion(unsigned site);
  int GetPosConfig() const { return m_posConfig.load(); }
  int SetSecurity(int number);
  int RequestConnectIpFromServer(int site, char* address);
  int SetRegisterServer(const char* server, const char* name, int interval);

  // Callbacks.
  void SetGeneralProc(GENERALPROC p) { m_general.store(p); }
  void SetGeneralProcEx(GENERALPROCEX p) { m_generalEx.store(p); }
  void SetGeneralProcEx2(GENERALPROCEX2 p) { m_generalEx2.store(p); }
  void SetSearchProc(SEARCHPROC p) { m_search.store(p); }
  void SetSearchProc2(SEARCHPROC2 p) { m_search2.store(p); }
  void SetToolsProc(TOOLSPROC p) { m_tools.store(p); }
  void SetSoundProc(SOUNDPROC p) { m_sound.store(p); }
  void SetSetupProc(SETUPPROC p) { m_setup.store(p); }
  void SetBackupProc(BACKUPPROC p) { m_backup.store(p); }
  void SetEventProc(EVENTPROC p) { m_event.store(p); }
  void SetEventProc2(EVENTPROC2 p) { m_event2.store(p); }
  void SetEventProc3(EVENTPROC3 p) { m_event3.store(p); }

  // Live channels.
  int SetChannelInfo(unsigned channel, unsigned site, int camera);
  int StartChannel(int channel, const char* user, const char* password, int stream);
  void StopChannel(int channel, int closeSite);
  int GetChannelState(unsigned channel);
  int GetChannelSite(unsigned channel);
  int GetChannelCamera(unsigned channel);
  int FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any);
  const char* GetCameraName(int channel);
  int GetCameraName(int channel, char* buffer, unsigned long size);
  void SetTextOverlayMode(int channel, int on);
  int GetTextOverlayMode(int channel);
  void SetLivePlanes(int on) { m_livePlanes = on != 0; }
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
  int RequestMinuteTable(unsigned site, int v1, int v2, int v3, int v4, int v5);
  int RequestSecondTable(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6);
  int RequestMoveMinute(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6);
  int RequestMoveSecond(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6, int v7);
  int RequestMoveMilliSecond(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8);
  int RequestMovePos(unsigned site, char* position, int value, char* text1, char* text2);
  int RequestGetCurrentPosPointer(unsigned site, int* value, char* text);
  int RequestSearchImage(unsigned site, int value1, int value2);
  int RequestSearchMode(unsigned site, int mode);
  int RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second, int* cameras1,
                    int* cameras2, int count, int skip, int mode, int speed, int option);
  int RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int v1, int v2, int v3, unsigned char* text,
                        int length);
  int RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int v1, int v2, int v3, int* area,
                          int length);
  int RequestPosEventList(unsigned site);
  int RequestPosEventList2(unsigned site, int value);
  void SetSearchTextOverlayMode(unsigned site, int on);
  int GetSearchTextOverlayMode(unsigned site);

  // Backup.
  int StartBackup(unsigned site, const char* user, const char* password);
  void StopBackup(unsigned site);
  int RequestBackupTable(unsigned site, int value);
  int RequestBackupData(unsigned site, int value1, int value2, char* text, int value3);

  // Setup and tools.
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

  // Events.
  int StartNotify();
  void StopNotify();
  // The UDP port StartNotify listens on, for every client object of the
  // process: 3005 unless changed. Tests change it, since test processes
  // running at once cannot share one fixed port.
  static void SetNotifyPort(int port) { s_notifyPort.store(port); }
  static int NotifyPort() { return s_notifyPort.load(); }

  // SessionHost.
  bool IsClosing() const override { return m_closing.load(); }
  void GetLogin(int site, std::string* user, std::string* password) const override;
  int Security() const override { return m_security.load(); }
  bool IsCameraStarted(int site, int camera) const override;
  bool IsStopping(int site) const override;
  int StreamOption(int site) const override;
  int Bandwidth() const override { return m_bandwidth.load(); }
  int Capacity() const override { return m_capacity.load(); }
  int NetOption(int site, int which) const override;
  DWORD NextRequestId(int site) override;
  void RecordLogin(int site, const quorvel::LoginAnswer& answer) override;
  void RecordStatus(int site, const quorvel::StatusHeader& status) override;
  void SetCameraAvailable(int site, int camera, bool available) override;
  void SetCameraTitle(int site, int camera, std::string_view title) override;
  void SetSoundCamera(int site, int camera) override;
  void NoteMessage(int site) override;
  void CountPicture(int) override {}
  void General(int site, const quorvel::CallbackArgs& args) override;
  void Search(int site, const quorvel::CallbackArgs& args) override;
  void Setup(int site, int code, const BYTE* data, unsigned long length) override;
  void Backup(int site, int code, const BYTE* data, unsigned long length) override;
  // ToolsHost.
  void Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) override;
  // OverlaySwitches.
  bool LiveOverlayOn(int site, int camera) const override;
  bool SearchOverlayOn(int site) const override;
  HWND DrawingWindow() const override { return m_hWnd; }
  bool LivePlanes() const override { return m_livePlanes.load(); }
  // SoundHost (the sound sessions' worker threads).
  int SoundCamera(int site) const override;
  bool IsNewerFamily(int site) const override;
  void Sound(int site, int code, int value, const BYTE* data, unsigned long length) override;
  // NotifyHost and EventSites (the notify listener's thread).
  void Event(const char* sender, const quorvel::NotifyRecord& record) override;
  int FindSiteByName(const std::string& name) const override;
  int FindSiteByAddress(const std::string& address) const override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // One site's sessions and the frame assemblies they decode through; an
  // assembly outlives its session.
  struct Sessions {
    std::unique_ptr<quorvel::CFrameAssembly> live_assembly, live2_assembly, search_assembly;
    std::unique_ptr<CLiveSession> live, live2;
    std::unique_ptr<CSearchSession> search;
    std::unique_ptr<CBackupSession> backup;
    std::unique_ptr<CToolsSession> tools;
    std::unique_ptr<CSetupSession> setup;
    std::unique_ptr<CSoundSession> sound;  // reset under m_audioLock
  };
  struct RegisterRecord {
    char server[128] = {};
    char name[64] = {};
    int interval = 0;
  };

  // Tables.
  quorvel::SiteInfo* Site(unsigned site) const;
  quorvel::ChannelInfo* Channel(unsigned channel) const;  // caller's thread
  void CopyLogin(quorvel::SiteInfo* s, const char* user, const char* password);
  int AddSite(const char* name, const char* address, const char* user, const char* password, int connectType,
              const unsigned (&ports)[4], int live2Port, bool checked);
  bool ResolveAddress(int site);
  bool InstallOptionAllowsStream() const;
  void ChannelStarted(quorvel::ChannelInfo* c, int channel);

  // Session lifetime.
  void StopLive(int site);
  void StopSessionSet(int site);
  void OpenToolsSession(int site);
  void EndSetupLogin();
  void StopSound(int site);
  std::string Address(int site) const;
  // StartSearch / StartBackup: unless the site's session in `slot` (state
  // `stateIndex`) is connecting or connected, it is made anew by
  // `make(sessions, site)` and opened on the live port; else a logged-in
  // user without right `right` hears NoRight(kind). 0 for an unknown site or
  // an address that does not resolve.
  template <class Session, class Make>
  int StartLoginSession(unsigned site, const char* user, const char* password, int stateIndex, int right, int kind,
                        std::unique_ptr<Session> Sessions::*slot, Make make);

  // Audio capture: captured blocks go out on the sound session of the
  // audio channel's site.
  int StartAudioCapture(int channel, unsigned value1, unsigned bits);
  void StopAudioCapture();
  static void OnCaptured(void* self, const quorvel::SoundBuffer& buffer);
  void SendCaptured(const quorvel::SoundBuffer& buffer);

  // Messages and timers.
  void OnConnect(int kind, int site, bool connected);
  void OnClose(int kind, int site, bool told);
  void OnTimeOutTimer();
  void OnReportTimer();

  // Dispatch.
  void CallGeneral(int site, int channel, const quorvel::CallbackArgs& a);
  void CallSearch(int site, const quorvel::CallbackArgs& a);
  void CallTools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length);
  void CallSound(int site, int code, int value, const BYTE* data, unsigned long length);
  void GeneralCode(int site, int code);  // channel and camera -1

  // Gates.
  // The site's session in `slot` when it is connected and the user holds
  // right `right`; null otherwise, with NoRight(kind) for a missing right.
  template <class Session>
  Session* SessionGate(unsigned site, int stateIndex, int right, int kind, std::unique_ptr<Session> Sessions::*slot);
  CLiveSession* SearchGate(unsigned site);
  CLiveSession* BackupGate(unsigned site);
  CToolsSession* ChannelToolsGate(int channel, int* camera);
  CToolsSession* SiteToolsGate(unsigned site);
  CToolsSession* ToolsNoRight(unsigned site);
  void NoRight(int kind, int site);

  std::array<std::unique_ptr<quorvel::SiteInfo>, quorvel::kMaxSites> m_sites;
  std::array<std::unique_ptr<quorvel::ChannelInfo>, quorvel::kMaxChannels> m_channels;
  std::array<Sessions, quorvel::kMaxSites> m_sessions;
  std::unique_ptr<CLiveSession> m_setupLogin;
  std::unique_ptr<RegisterRecord> m_register;
  mutable std::mutex m_data;  // texts, the channel table
  std::atomic<int> m_siteCount{0};
  std::atomic<bool> m_livePlanes{false};

  std::atomic<GENERALPROC> m_general{nullptr};
  std::atomic<GENERALPROCEX> m_generalEx{nullptr};
  std::atomic<GENERALPROCEX2> m_generalEx2{nullptr};
  std::atomic<SEARCHPROC> m_search{nullptr};
  std::atomic<SEARCHPROC2> m_search2{nullptr};
  std::atomic<SOUNDPROC> m_sound{nullptr};
  std::atomic<TOOLSPROC> m_tools{nullptr};
  std::atomic<SETUPPROC> m_setup{nullptr};
  std::atomic<EVENTPROC> m_event{nullptr};
  std::atomic<EVENTPROC2> m_event2{nullptr};
  std::atomic<EVENTPROC3> m_event3{nullptr};
  std::atomic<BACKUPPROC> m_backup{nullptr};

  CWnd* m_owner = nullptr;
  bool m_initialized = false;
  std::atomic<bool> m_closing{false};
  // The capture thread reads the audio channel and sends on a site's sound
  // session under m_audioLock; the caller's thread resets a sound session
  // under it, after stopping it.
  std::mutex m_audioLock;
  std::atomic<int> m_audioChannel{-1};
  std::unique_ptr<CSoundDevice> m_capture;
  std::unique_ptr<CNotifySocket> m_notify;
  static std::atomic<int> s_notifyPort;
  int m_setupLoginSite = -1;
  std::atomic<int> m_security{quorvel::kDefaultSecurity};
  std::atomic<int> m_posConfig{0};
  std::atomic<int> m_bandwidth{0};
  std::atomic<int> m_capacity{0};
  quorvel::CDecoderBank m_bank;
};
