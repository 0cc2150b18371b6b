// A recorder simulator for tests and manual runs: listens on 127.0.0.1 for
// the live, second-live, tools, sound and setup ports of one recorder and for
// a registration server, frames what clients send with the shared request
// tables and the shared splitter, answers the login, status and camera-title
// requests, and records every message it receives. Unasked, it can stream
// live cameras in a loop to logged-in live connections (SetLiveLoop), send
// event datagrams to a notify port and a tone on sound connections
// (Options::unasked).
//
// This is a test tool: a single poll-based thread serves every socket. Start
// binds the listeners (ephemeral ports unless a base port is given); the
// destructor closes every socket and joins the thread.
//
// Fault injection works at the byte level: replies written in pieces (down
// to one byte) with pauses, connections closed after a number of messages,
// and arbitrary bytes (unknown codes, bad length fields) sent on demand.
//
// Threads: every public member may be called from any thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/register_server.h"
#include "platform/base/wintypes.h"
#include "tools/recorder-sim/recorder_sound.h"

namespace recorder_sim {

enum class Port { kLive, kLive2, kTools, kSound, kSetup, kRegister };
inline constexpr int kPortCount = 6;
// "live", "live2", "tools", "sound", "setup", "register".
const char* PortName(Port port);

struct Account {
  std::string user;
  std::string password;
  std::string rights = "1111111";  // digit of right i at header offset 2 + i of the login answer
  int security = quorvel::kDefaultSecurity;  // expected in bytes 18-19 of the password field
  std::string verdict = "OK";                // "OK" or "OO" when the login is accepted
};

struct Faults {
  std::size_t chunk = 0;          // write each reply in pieces of this many bytes (0: whole)
  std::vector<std::size_t> cuts;  // or cut each reply at these offsets (takes precedence)
  int delay_ms = 0;               // pause before every piece
  int close_after = 0;            // close a connection once it brought this many messages (0: never)
};

// One picture of a camera's script.
struct ScriptFrame {
  BYTE codec = 'H';       // codec letter (or byte)
  BYTE kind = 'I';        // 'I' key picture, 'P' other
  BYTE resolution = '1';  // resolution code
  std::vector<BYTE> body = {0x10, 0x20, 0x30, 0x40};
};

// The recording time of the pictures the script plays, in any header with
// the date and time fields: 2024-05-17 12:34:56.
template <typename Header>
void StampScriptTime(Header& h) {
  h.year = 2024;
  h.month = 5;
  h.day = 17;
  h.hour = 12;
  h.minute = 34;
  h.second = 56;
}

// Answers of the search and backup requests. Each table answer has the
// body size its reply requires.
struct SearchAnswers {
  std::vector<BYTE> day_table = std::vector<BYTE>(31, '1');      // "EF"
  std::vector<BYTE> hour_table = std::vector<BYTE>(24 * 16, 1);  // "EA" (16 cameras) or "EZ" (more)
  std::vector<BYTE> minute_table = std::vector<BYTE>(60, 1);     // "EB"
  std::vector<BYTE> pos_record = std::vector<BYTE>(60, 'p');     // "TS"
  ScriptFrame playback;                                         // "ED", "EG", "EH"
  std::vector<BYTE> playback_sound = {1, 2, 3, 4, 5, 6, 7, 8};   // "EH" sound block (codec kind 5)
  std::vector<BYTE> text_list = {'L', 'I', 'S', 'T'};           // "EL"
  std::vector<BYTE> info = {'I', 'N', 'F', 'O'};                // "IF"
  std::vector<BYTE> backup_table = {'T', 'A', 'B'};             // "BH"
  std::vector<BYTE> backup_head = {'H', 'E', 'A', 'D'};         // answer to "BK"
};

// One coded picture of a frame-assembly stream ("SR", "IR", "DR", "MD").
struct MediaFrame {
  BYTE codec = 10;      // codec byte of the binary picture header
  BYTE kind = 'I';      // 'I', 'P', 0 raw, 1 audio, 11 to 14
  std::uint16_t width = 352, height = 240;
  std::vector<BYTE> body;  // the coded picture (image length = its size)
};

// The answer to "SR": `count` frames of `camera` (the request's count; the
// frames are cycled), their stamps `interval_ms` apart, forward or (speed 2)
// backward. Speed 0 sends nothing.
struct PlaybackStream {
  int camera = 0;
  std::vector<MediaFrame> frames;
  int interval_ms = 0;
};

// The files of the setup port and the answers of the tools port.
struct SetupFiles {
  std::vector<BYTE> settings;  // answer to "CC"
  std::vector<BYTE> users;     // answer to "DD"
  bool users32 = false;        // a 32-channel recorder answers "EE"
};

struct ToolsAnswers {
  std::array<int, 4> colour = {110, 120, 130, 140};  // "CA"
  std::uint16_t relays = 0;                          // "DD" mask
  std::string clock = "20240517123456";              // "TI"
  std::array<BYTE, 16> audio_states = {};            // "AS"
  char sound_output = '3';                           // "AD"
};

// A live loop (RecorderSim::SetLiveLoop): every live-port connection,
// once its login was accepted, gets the next frame of each of its cameras
// every 1/fps seconds, the frames of a camera looped over, until it
// closes. Its cameras are the mask of its last "IR" request; all of them
// before one or when the mask is 0. Each connection starts at the first
// frame of every camera.
struct LiveLoop {
  std::map<int, std::vector<std::vector<BYTE>>> frames;  // camera: its "IR" frames (LiveCameraFrames)
  int fps = 30;
};

// What else the simulator sends on its own, without being asked (served by
// the simulator's thread between messages; recorder_timed.cpp).
struct Unasked {
  // Events: every event_interval_ms (0: never) one notify datagram to
  // 127.0.0.1:notify_port, one dated record (kind 11) whose event code is
  // 50, 51 and 52 in turn, for camera 0, 1, ... in turn (the live loop's
  // cameras, else the reported ones), the camera's bit as its mask and 1 as its
  // last value; no site name, so the client finds the site by address.
  int event_interval_ms = 0;
  std::uint16_t notify_port = 3005;
  // Sound tone: every confirmed sound connection gets 100 ms of a 16-bit
  // tone at 8,000 Hz (PcmSoundPacket, channel 0) every 100 ms.
  bool sound_tone = false;
};

struct Options {
  std::vector<Account> accounts = {Account{"admin", "admin"}};
  int network_version = 1011;
  int cameras = 16;                 // 0 to 32
  DWORD unavailable = 0;            // bit n: camera n's stream is not available
  bool option_flag = false;
  bool board_flag = false;
  int board_type = 0;               // 0 to 15
  bool z_answers = false;           // answer "FZ"/"DZ" instead of "FA"/"DA"
  std::vector<std::string> titles;  // camera titles; "Camera N" for those not given
  int port_base = 0;                // 0: ephemeral ports; else base, base + 1, ... in Port order
  Faults faults;
  // Live pictures per camera, served in order on each connection: one per
  // next-picture request ("DB"/"DG", answered in the form asked for), and
  // for "IR" one per request from the cameras of its mask.
  std::map<int, std::vector<ScriptFrame>> pictures;
  // After a camera's last picture its first comes again: a recorder that
  // answers every request with one picture for as long as it is asked,
  // and sends none unasked; a request for a camera without pictures gets
  // the notice that its stream is unavailable ("XX", state 11). Without it
  // a camera's script is answered once, and such a request not at all.
  bool loop_pictures = false;
  SearchAnswers search;
  PlaybackStream playback;
  SetupFiles setup;
  ToolsAnswers tools;
  SoundOptions sound;  // the sound port (recorder_sound.h)
  Unasked unasked;
};

struct Received {
  Port port;
  int connection;  // numbered from 1 in accept order, over all ports
  std::string code;
  std::vector<BYTE> header;
  std::vector<BYTE> body;  // empty when the length field was not a number
};

class RecorderSim {
 public:
  explicit RecorderSim(Options options = {});
  ~RecorderSim();
  RecorderSim(const RecorderSim&) = delete;
  RecorderSim& operator=(const RecorderSim&) = delete;

  // Binds every listener and starts the serving thread; false (and nothing
  // left open) when a port cannot be bound.
  bool Start();
  std::uint16_t port(Port port) const { return ports_[static_cast<int>(port)]; }

  std::vector<Received> Messages() const;
  // Waits until `count` messages with `code` have arrived on `port` (at any
  // time since Start); false on time-out. `out` gets the last of them.
  bool WaitForMessages(Port port, std::string_view code, int count, std::chrono::milliseconds timeout,
                       Received* out = nullptr) const;
  bool WaitForMessage(Port port, std::string_view code, std::chrono::milliseconds timeout,
                      Received* out = nullptr) const {
    return WaitForMessages(port, code, 1, timeout, out);
  }
  // Connections accepted so far on `port`.
  int Accepted(Port port) const;
  // Waits until `count` connections have been accepted on `port`.
  bool WaitForAccepted(Port port, int count, std::chrono::milliseconds timeout) const;
  // Closes every connection open on `port` (the listener stays).
  void DropConnections(Port port);
  // Pushes the next script picture of `camera` ("DG" form) to every
  // connection on `port`, as a paced recorder does without being asked.
  void PushPicture(Port port, int camera);

  // Starts (or replaces; no frames: stops) the live loop. Encoding takes a
  // while, so a program may start listening first and loop afterwards.
  void SetLiveLoop(LiveLoop loop);
  // Live loop pictures of `camera` written whole so far, over every live
  // connection (a client's frames received; any thread).
  std::uint64_t LiveFramesSent(int camera) const;

  void SetFaults(const Faults& faults);
  // Writes `bytes` as they are (subject to the faults) to every connection
  // open on `port`.
  void SendRaw(Port port, std::vector<BYTE> bytes);
  // The registration server answers queries for `record` with `address`.
  void SetRegisteredAddress(const quorvel::RegisterRecord& record, std::string address);

 private:
  struct Connection;
  struct Outgoing {
    Port port;
    std::vector<BYTE> bytes;
  };

  using Clock = std::chrono::steady_clock;
  struct Timed {
    Clock::time_point next_frame, next_tone, next_event;
    int events = 0;  // datagrams sent so far
    LiveLoop loop;
  };

  void Run();
  // The poll time-out until the next thing sent unasked (-1: none).
  int UnaskedWaitMs(Clock::time_point now) const;
  void SendUnasked(Clock::time_point now);
  void SendLiveLoop();
  void SendEvent();
  void Accept(int listener_index);
  void ReadSound(Connection& c, const BYTE* data, std::size_t length);
  bool ReadFrom(Connection& c);  // false: close the connection
  std::vector<BYTE> AnswerFor(Connection& c, const Received& m);
  std::vector<BYTE> ScriptAnswer(Connection& c, int camera, bool long_form);
  std::vector<BYTE> SecondLiveAnswer(Connection& c, const Received& m);
  std::vector<BYTE> SearchAnswer(const Received& m) const;
  std::vector<BYTE> PlaybackAnswer(const Received& m) const;
  std::vector<BYTE> SetupAnswer(const Received& m) const;
  std::vector<BYTE> ToolsAnswer(const Received& m) const;
  static std::map<int, std::size_t>& ConnectionScript(Connection& c);
  void Write(Connection& c, const std::vector<BYTE>& bytes);
  void Record(const Received& m);
  void CloseAll();

  // The login's verdict ("OK", "OO" or "NO") and the account's rights.
  std::string LoginVerdict(const Received& m, std::string* rights) const;
  std::vector<BYTE> LoginAnswer(const Received& m) const;
  std::vector<BYTE> StatusAnswer() const;
  std::vector<BYTE> TitlesAnswer() const;
  std::vector<BYTE> RegisterAnswer(const Received& m);

  Options options_;
  std::array<int, kPortCount> listeners_;
  std::array<std::uint16_t, kPortCount> ports_ = {};
  std::vector<std::unique_ptr<Connection>> connections_;  // serving thread only
  int wake_fd_ = -1;
  std::thread thread_;
  bool stopping_ = false;  // guarded by mutex_

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<Received> messages_;
  std::array<int, kPortCount> accepted_ = {};
  std::deque<Outgoing> outgoing_;
  std::vector<Port> drops_;
  std::vector<std::pair<Port, int>> pushes_;
  Faults faults_;
  std::map<quorvel::RegisterRecord, std::string> registered_;
  int next_connection_ = 1;
  Timed timed_;  // serving thread only
  std::unique_ptr<LiveLoop> new_loop_;  // guarded by mutex_, taken by the serving thread
  std::array<std::atomic<std::uint64_t>, 64> live_sent_ = {};  // by camera
};

// Frames for fault injection, written as a recorder would send them.
std::vector<BYTE> UnknownCodeFrame();          // "Q?" and a few bytes: no such reply
std::vector<BYTE> OversizeLengthFrame();       // "DA" whose length is 99,999,999
std::vector<BYTE> NonDigitLengthFrame();       // "DA" whose length field is not a number
std::vector<BYTE> ReplyFrame(std::string_view code, const std::vector<BYTE>& header,
                             const std::vector<BYTE>& body);

// Frames of the recorder's notices and answers, for SendRaw.
std::vector<BYTE> CameraNotice(int camera, int state);           // "XX": camera and state "%02d"
std::vector<BYTE> PlaybackStatus(int state);                     // "EX"
// A status reply ("DA") with the given cameras available (bit n: camera n).
std::vector<BYTE> StatusFrame(int version, int cameras, DWORD available);
// A search answer with a 30-byte header whose length field (offset 18,
// 8 digits) gives the body's size: "EF", "EA", "EZ", "EB", "TS".
std::vector<BYTE> TableFrame(std::string_view code, const std::vector<BYTE>& body);
// A live ("DB"/"DG") or playback ("ED"/"EG") picture in text form.
std::vector<BYTE> TextPictureFrame(std::string_view code, int camera, const ScriptFrame& f);
// "EH": a playback picture with a sound block of codec kind `sound_codec`.
std::vector<BYTE> SoundPictureFrame(int camera, const ScriptFrame& f, BYTE sound_codec, const std::vector<BYTE>& sound);
// "IR": a second-live picture (binary header).
std::vector<BYTE> SecondLivePictureFrame(int camera, const ScriptFrame& f);
// "ET": text-search result at that time with a position and its text.
std::vector<BYTE> TextResultFrame(const char (&time14)[15], int position, std::string_view text);
// "MS"/"ME": a motion-search answer.
std::vector<BYTE> MotionFrame(std::string_view code, int camera, const char (&time14)[15]);
// A frame-assembly picture: "IR" or "DR" (42-byte header), "SR" or "MD"
// (48-byte header). `extra` follows the picture in the body (an overlay
// record and its text); the header's image length is the picture's size.
std::vector<BYTE> AssemblyFrame(std::string_view code, const quorvel::PictureHeader& header,
                                const std::vector<BYTE>& picture, const std::vector<BYTE>& extra = {});
// Tools answers for SendRaw: "DI" with a 32-bit relay and alarm mask.
std::vector<BYTE> RelayAlarmFrame(DWORD mask);
// "BH", "BK", "BL", "IF", "EL" with a body.
std::vector<BYTE> BodyFrame(std::string_view code, const std::vector<BYTE>& body);

}  // namespace recorder_sim
