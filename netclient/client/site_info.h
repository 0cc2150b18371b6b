// The client object's per-site and per-slot records.
//
// Threads: the caller's thread creates and changes them; session threads
// read the fields they need while the sessions run. Numbers those threads
// read are atomics; texts (login, titles) are read and written only under
// the client object's data lock.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kMaxSites = 60;
inline constexpr int kMaxChannels = 1024;
inline constexpr int kSiteCameras = 32;
inline constexpr int kRights = 7;
// Room of a camera title buffer (the text and its terminator).
inline constexpr std::size_t kTitleSize = 256;

// Session states of a site.
enum SessionState : int {
  kIdle = 0, kConnecting = 1, kConnected = 2, kStopping = 8, kClosed = 9, kConnectFailed = 10,
};
// Indexes into SiteInfo::state.
enum StateIndex : int { kLiveState, kSearchState, kToolsState, kSoundState, kSetupState, kBackupState, kStates };

struct SiteInfo {
  char name[64] = {};
  char address[128] = {};          // data lock
  char register_server[128] = {};
  unsigned port[4] = {};           // live, tools, sound, setup
  int register_port = 4000;
  int live2_port = 3007;
  char user[64] = {};              // data lock
  char password[64] = {};          // data lock
  int connect_type = 0;
  std::atomic<bool> logged_in{false};
  std::atomic<int> board_type{0};
  std::atomic<int> date_tables{0};
  std::array<std::atomic<int>, kRights> rights{};
  std::array<std::atomic<int>, kSiteCameras> camera_available{};
  // Title buffers: made on a camera's first title, rewritten in place under
  // the data lock, freed only with the site, so a pointer handed out by
  // GetCameraName stays valid until shutdown.
  std::array<std::unique_ptr<char[]>, kSiteCameras> titles;
  std::array<std::atomic<int>, kStates> state{};
  bool search_overlay_off = false;
  std::atomic<int> camera_bound[kSiteCameras] = {};
  std::atomic<int> camera_started[kSiteCameras] = {};
  std::atomic<int> first_picture{0};
  std::atomic<int> second_login{0};
  std::atomic<int> login_state{0};
  int pacing[2] = {};
  std::atomic<int> stream{0};
  int live_quality = 0;
  int timeout_on = 0, timeout_minutes = 0, timeout_seconds = 0;
  std::atomic<int> timeout_counter{0};
  std::atomic<int> version{0};
  std::atomic<int> sound_camera{-1};  // whose sound the sound session delivers
  DWORD lookup_time = 0;
  bool looked_up = false;
  std::atomic<int> net_option[2] = {};
  int division = 0;
  std::atomic<DWORD> request_id{0};
};

struct ChannelInfo {
  int site = -1;
  int camera_count = 0;
  int cameras[kSiteCameras] = {};
  int kind = 0;
  int state = 0;  // 0 bound, 1 started, 2 stopped
  int sound_mode = 0;
  bool overlay_off = false;
};

}  // namespace quorvel
