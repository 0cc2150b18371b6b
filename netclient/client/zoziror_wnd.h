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
// The object has no operations of its own: ZOziROR's members (a friend)
// work on its tables and sessions, and the helpers below serve them.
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

namespace quorvel {
// What ZOziROR's members answer without a client object (before
// Initialize, after Uninitialize); those returning nothing do nothing.
inline constexpr int kNoClientIndex = -1;  // AddSiteInfo(Ex), FindChannelIndex, GetChannel{State,Site,Camera}
inline constexpr int kNoClientResult = 0;  // every other int member
}  // namespace quorvel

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

  // Creates the hidden window (a child of `owner`; null makes a
  // message-only window) on the calling thread and arms the live time-out
  // timer.
  explicit ZOziRORWnd(CWnd* owner);
  ~ZOziRORWnd() override;
  ZOziRORWnd(const ZOziRORWnd&) = delete;
  ZOziRORWnd& operator=(const ZOziRORWnd&) = delete;

  void Shutdown();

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
  // ZOziROR's members are the operations: they work on these tables,
  // sessions and switches directly.
  friend class ZOziROR;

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
  // The site with the caller's login copied into it; null for an unknown site.
  quorvel::SiteInfo* LoginSite(unsigned site, const char* user, const char* password);
  int AddSite(const char* name, const char* address, const char* user, const char* password, int connectType,
              const unsigned (&ports)[4], int live2Port, bool checked);
  bool ResolveAddress(int site);
  bool InstallOptionAllowsStream() const;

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
