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
// otherwise. Nothing is thrown or shown. "Sent" means handed to the
// session's socket; the recorder's answer, when there is one, comes later
// through the callback and QST_* code named on the member's line. A request
// whose session lacks the user's right calls that session's callback with
// QST_NO_RIGHT (113) and returns 0.
//
// Blocking: members return at once unless their line says otherwise. Those
// that stop a session wait for its thread while dispatching the calling
// thread's messages (so a session blocked on the hidden window finishes);
// those that may look a site up on its registration server (connect type
// 2) wait up to 3,000 ms for it, at most once a minute per site.
//
// Pointers: "in" is read during the call only, "out" is written during the
// call only; none is kept.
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
  // The calling thread's messages are dispatched for this long at the end of
  // Uninitialize, so that a caller that unloads the library right after
  // finds every thread of it gone.
  static constexpr DWORD kUninitializePauseMs = 1000;

  ZOziROR();
  // Uninitialize: when the object was initialised, blocks for its session
  // stops and then kUninitializePauseMs (the one pause); else returns at once.
  virtual ~ZOziROR();
  ZOziROR(const ZOziROR&) = delete;
  ZOziROR& operator=(const ZOziROR&) = delete;

  // Creates the client object and its hidden window (a child of `owner`, in
  // only; null makes a message-only window) on the calling thread; a second
  // call does nothing.
  void Initialize(CWnd* owner);
  // Stops every session and thread of the library and destroys the client
  // object; no callback is called after it returns. Blocks for the session
  // stops, then dispatches messages for kUninitializePauseMs. Nothing
  // without a client object.
  void Uninitialize();

  // ---- Sites ----
  // Adds a recorder; sends nothing. All texts in. The index of a site of the
  // same name when there is one (nothing of it changes); -1 when refused
  // (AddSiteInfoEx: name above 63 characters, address above 127, user or
  // password above 20; both: 60 sites already). Connect type 2 takes
  // `address` as the registration server that knows the recorder by the
  // site's name. Ports: live, tools, sound, setup (and AddSiteInfoEx's
  // fifth: the second live session's, else 3007).
  int AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType,
                  unsigned livePort, unsigned toolsPort, unsigned soundPort, unsigned setupPort);
  int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned livePort, unsigned toolsPort, unsigned soundPort, unsigned setupPort,
                    unsigned secondLivePort);
  // From the last live login of the site: 1 held, 0 not, -1 not logged in
  // yet, -2 bad site or right.
  int GetUserAuthority(unsigned site, unsigned right);
  // The board type of the last login (until then 0, or -1 for a site added
  // with AddSiteInfoEx); -1 for a bad site.
  int GetBoardType(unsigned site);
  // The recorder's network version from its status reply; 0 until known.
  int GetMainNetworkVersion(unsigned site);
  // The POS configuration value last reported by any recorder.
  int GetPosConfig();
  // Stores the 16-bit number every later login carries; 1.
  int SetSecurity(int number);
  // Resolves the site's address (connect type 2, unless its live session is
  // connecting or connected; may block up to 3,000 ms; general callback
  // QST_ADDRESS_FOUND or QST_ADDRESS_FAILED) and copies it into `address`
  // (out, at least 128 bytes). 1 copied, 0 refused.
  int RequestConnectIpFromServer(int site, char* address);
  // Arms the periodic registration report to `server` under `name` (in,
  // both required) every `interval`; the general callback gets
  // QST_REPORT_SENT or QST_REPORT_FAILED with site -1. 1 armed, 0 refused.
  int SetRegisterServer(const char* server, const char* name, int interval);

  // ---- Callbacks: each replaces the previous one; null switches it off ----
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

  // ---- Live channels ----
  // Binds slot `channel` to the site's camera; sends nothing. 1 bound; 0 for
  // a channel above 1023, a missing site or a camera above 31.
  int SetChannelInfo(unsigned channel, unsigned site, int camera);
  // Starts the slot: the site's first start connects its live sessions
  // (general QST_CONNECTED, then QST_LOGIN_ACCEPTED or QST_LOGIN_REFUSED, or
  // QST_CONNECT_FAILED; may block for the address lookup); later starts
  // join the connected session's turn of next-picture requests ("DG", "DB"
  // below network 1001). Pictures follow as general QST_PICTURE. `user` and `password` (in, null: the site's)
  // replace the site's. 1 started, 0 refused.
  int StartChannel(int channel, const char* user, const char* password, int stream);
  // Stops the slot; `closeSite` non-zero also stops the site's live, second
  // live and tools sessions (blocking; general and tools QST_CLOSED once),
  // else, on a logged-in site, drops the camera from the stream ("DC").
  void StopChannel(int channel, int closeSite);
  // 1 started, 2 stopped, 0 bound and never started, -1 unbound.
  int GetChannelState(unsigned channel);
  int GetChannelSite(unsigned channel);
  int GetChannelCamera(unsigned channel);
  // The first slot at or after `from` showing that site and camera (with
  // `any` zero: only a started slot whose camera the recorder offers); -1.
  int FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any);
  // The camera's title, kept by the library until Uninitialize (the text
  // changes in place when the recorder renames the camera); null if none.
  const char* GetCameraName(int channel);
  // Copies the title into `buffer` (out, `size` bytes). 1 copied; 0 none,
  // or its length is not below `size`.
  int GetCameraName(int channel, char* buffer, unsigned long size);
  // Live pictures as planes (non-zero) or as 24-bit BGR (0, the default):
  // with planes on, a live picture whose decoder keeps 4:2:0 planes reaches
  // the general callbacks as QST_PICTURE_PLANES with a QUORVEL_PLANES
  // record, unconverted, for a caller that converts it once to the size it
  // shows; pictures of other decoders, and those the overlay text is
  // painted into, still come as QST_PICTURE.
  void SetLivePlanes(int on);

  // Keeps a QUORVEL_PLANES picture readable after its callback has
  // returned, however many pictures its decoder makes meanwhile and after
  // the client object is gone: a reference to the decoder's buffers, not a
  // copy. A hold is made once and takes picture after picture; its own
  // memory is taken by its first Take. One thread at a time uses a hold;
  // the thread that releases it need not be the one that took it.
  class QUORVEL_API PlaneHold {
   public:
    PlaneHold();
    ~PlaneHold();
    PlaneHold(const PlaneHold&) = delete;
    PlaneHold& operator=(const PlaneHold&) = delete;
    // Holds `planes` (during its callback) instead of what was held; 0, and
    // nothing held, when the record is none of the library's.
    int Take(const QUORVEL_PLANES* planes);
    void Release();
    // The held picture; null when none is.
    const QUORVEL_PLANES* Held() const;

   private:
    struct State;
    State* m_state;
  };

  // Text overlay on the slot's live pictures on (non-zero) or off.
  void SetTextOverlayMode(int channel, int on);
  int GetTextOverlayMode(int channel);
  // Frame pacing: "IR" with the mask of the site's started cameras and the
  // two pacing values, on the second live session (network 1005 and 1006)
  // or the live session (1007 and above); kept and sent again after a
  // reconnect. 0 below 1005 or while the live session is not connected.
  int RequestNextImageEx(unsigned site, int pacing1, int pacing2);
  // "NC" with the 32-byte camera mask (in, 32 bytes) on the live session.
  int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask);
  // Stored for the site's live session; 1, 0 for no such site.
  int SetLiveQuality(unsigned site, int quality);
  // Stored for every site; 1.
  int SetLiveBandWidth(int bandwidth);
  int SetLiveNetworkCapacity(int capacity);
  // Stored: general QST_LIVE_TIMEOUT when a started site sends no live
  // message for that long. 1.
  int SetLiveTimeOut(unsigned site, int on, int minutes, int seconds);
  // Stored (option 0 to 255) for the site's sessions; 1.
  int SetNetOption(unsigned site, int option, int value);
  // Stores the view count and sends "UD" with its division code on the live
  // session (a count of 5 sends nothing); 1.
  int SetDivisionMultiCodec(unsigned site, int division);
  // "NS" with the option on the live session.
  int SetSlowLiveOption(unsigned site, int option);
  // "IF" on the live session; answered by QST_DVR_INFO.
  int RequestDVRInfo(unsigned site);

  // ---- Search and playback (search callbacks; right 1) ----
  // Connects the site's search session (QST_CONNECTED, QST_LOGIN_ACCEPTED,
  // ...; blocks to stop an earlier one and for the address lookup); while
  // one is connecting or connected, only reports QST_NO_RIGHT when right 1
  // is missing. Texts in, null: the site's. 1, 0 for no such site or a
  // failed lookup.
  int StartSearch(unsigned site, const char* user, const char* password);
  // Stops the search session and its playback (blocking).
  void StopSearch(unsigned site);
  // "EF": the days of a month that hold recordings; QST_DAY_TABLE. 0 also
  // when the recorder does not allow date tables.
  int RequestDateTable(unsigned site, int year, int month);
  // "EA": the hours of a day; QST_HOUR_TABLE.
  int RequestTimeTable(unsigned site, int year, int month, int day);
  // "EB": the minutes of an hour for a camera; QST_MINUTE_TABLE.
  int RequestMinuteTable(unsigned site, int year, int month, int day, int hour, int camera);
  // "TS": the seconds of a minute for a camera; QST_POS_RECORD. Kept as
  // the search position.
  int RequestSecondTable(unsigned site, int year, int month, int day, int hour, int minute, int camera);
  // Playback moves, kept as the search position: "EC" (below network 1011)
  // or "MD" to a minute; "TC" (1004 to 1010) or "MD" to a second (nothing
  // below 1004); "MM" (below 1011) or "MD" to a millisecond. Pictures follow
  // as QST_PICTURE, playback states as QST_PLAYBACK_STATE_*.
  int RequestMoveMinute(unsigned site, int year, int month, int day, int hour, int camera, int minute);
  int RequestMoveSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute, int second);
  int RequestMoveMilliSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute,
                             int second, int millisecond);
  // "ES" (below 1011) or "ER": the POS position text, the camera, a 10- and
  // a 30-character field (all texts in, required).
  int RequestMovePos(unsigned site, char* position, int camera, char* text1, char* text2);
  // Copies the playback's current POS position into `position` (out, one
  // int) and its text into `text` (out, 64 bytes); sends nothing. Needs a
  // search session only.
  int RequestGetCurrentPosPointer(unsigned site, int* position, char* text);
  // "EH" (network 1002 and above), "EG" (1001) or "ED" from the kept search
  // position, with `mode` and `direction` (0 to 35); mode 2 below network
  // 1004 sends nothing and reports QST_PLAYBACK_STATE_0.
  int RequestSearchImage(unsigned site, int mode, int direction);
  // Stores the option byte the next "EH" carries; sends nothing.
  int RequestSearchMode(unsigned site, int mode);
  // Starts playback from the given time through the search session's frame
  // assembly: cameras1
  // and cameras2 (in, 32 ints each, non-zero for a wanted camera), then the
  // playback count, skip, mode, speed and option. Pictures come as
  // QST_PICTURE, sound as QST_AUDIO, stored frames as QST_STORED_FRAME.
  // Needs a search session only (no right test).
  int RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second, int* cameras1,
                    int* cameras2, int count, int skip, int mode, int speed, int option);
  // "ET": text search between two times with three option bytes over
  // `text` (in, `length` bytes, at most 9,999); QST_TEXT_RESULT.
  int RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2, int option3,
                        unsigned char* text, int length);
  // "MS" (below 1011) or "ME": motion search between two times with three
  // option bytes over `area` (in, `rows` ints; at most 7 are sent);
  // QST_MOTION_RESULT. Needs a search session only (no right test).
  int RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2, int option3,
                          int* area, int rows);
  // "EL": the POS event list; QST_TEXT_LIST, QST_TEXT_LIST_END at its end.
  int RequestPosEventList(unsigned site);
  // "EL" with the byte 1 and `selector`; answered as RequestPosEventList.
  int RequestPosEventList2(unsigned site, int selector);
  // Text overlay on the site's playback pictures on (non-zero) or off.
  void SetSearchTextOverlayMode(unsigned site, int on);
  int GetSearchTextOverlayMode(unsigned site);

  // ---- Backup (backup callback; right 4) ----
  // As StartSearch, for the site's backup session.
  int StartBackup(unsigned site, const char* user, const char* password);
  // Stops the backup session (blocking).
  void StopBackup(unsigned site);
  // "BH" with the selector byte; QST_BACKUP_TABLE.
  int RequestBackupTable(unsigned site, int selector);
  // "BK" with two selector bytes and the length, then `data` (in, `length`
  // bytes) in pieces of 1 KiB; QST_BACKUP_HEAD and QST_BACKUP_DATA. Blocks
  // the caller about 2 ms per started KiB, the recorder's pace.
  int RequestBackupData(unsigned site, int selector1, int selector2, char* data, int length);

  // ---- Setup data (setup callback; right 0) ----
  // With right 0: connects the setup session (QST_CONNECTED, or
  // QST_LOGIN_REFUSED / QST_NO_RIGHT / QST_CONNECT_FAILED; may block for the
  // address lookup); not logged in yet: CheckSetupLogin with the site's
  // login; without the right: QST_NO_RIGHT. Texts in, null: the site's. 1,
  // 0 for no such site or a failed lookup.
  int StartSetup(unsigned site, const char* user, const char* password);
  // Stops the setup session (blocking).
  void StopSetup(unsigned site);
  // Logs in on a separate session to learn the site's rights:
  // QST_SETUP_LOGIN_OK, QST_LOGIN_REFUSED or QST_CONNECT_FAILED. Texts in,
  // null: the site's. 1 started, 0 refused.
  int CheckSetupLogin(unsigned site, const char* user, const char* password);
  // Transfers a file: kind 0 receives the settings into `path` (in,
  // required; QST_SETUP_SETTINGS), 1 the users file (QST_SETUP_USERS16 or
  // QST_SETUP_USERS32), 2 sends the settings file, 3 the users file. A file
  // that cannot be created: QST_DECODE_FAILED.
  int RequestSetupData(unsigned site, int kind, const char* path);

  // ---- Tools (tools callback) ----
  // Right 6, the slot's site live and tools sessions connected: "CA" query
  // (null `colour`) or "CB" set (in, 4 bytes) of the slot camera's colour;
  // QST_TOOLS_COLOUR.
  int RequestImageInfo(int channel, _tagCOLORHEADER* colour);
  // As RequestImageInfo: "DD" query (negative `relay`) or "DF" set;
  // QST_TOOLS_RELAY.
  int RequestRelayInfo(int channel, int relay, int value);
  // As RequestImageInfo: "PT" PTZ command 1 to 19 for the slot's camera
  // (18 goes to, 19 stores preset `preset`); no answer.
  int RequestPtzCommand(int channel, unsigned command, int value, int preset);
  // Right 6: "AS" query (negative `output`) or "AO" set; QST_TOOLS_AUDIO_OUT.
  int RequestAudioOutInfo(unsigned site, int output, int state);
  // Right 6: "MA" with the two bytes; QST_TOOLS_SOUND_OUT.
  int RequestChangeSoundOutput(unsigned site, int output, int value);
  // Live and tools sessions connected: "BT" shutdown command 1 to 4.
  int RequestShutdownCmd(unsigned site, int command);
  // "TI": the recorder's clock; QST_TOOLS_CLOCK.
  int RequestDVRTime(unsigned site);
  // "GC" main control command and value; no answer.
  int RequestGeneralMainControlCmd(unsigned site, int command, int value);
  // Two-way audio of the slot's camera, modes 0 to 5 (site's live session
  // connected): 0 and 4 stop the site's sound session, the others connect
  // it; the mode goes out on the live session below network 1011, else on
  // the tools session (where 4 and 5 only stop the capture). After a sent
  // mode, 2 and 3 start the microphone capture with `sampleBits` bits per
  // sample (the result is then the capture's), the others stop it;
  // `notifyTarget` is not needed here. Sound arrives as sound QST_AUDIO.
  // 1 sent, 0 refused.
  int SetSoundMode(int channel, int mode, unsigned notifyTarget, unsigned sampleBits);

  // ---- UDP event notifications (event callbacks) ----
  // Listens on UDP port 3005; 1 listening, 0 failed.
  int StartNotify();
  // Stops the listener (blocking for its thread).
  void StopNotify();

 private:
  ZOziRORWnd* m_client;
};
