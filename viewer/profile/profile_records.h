// The records of one loaded site profile: its sites (recorders), its 36
// screen positions, its general settings and its registration-server
// settings, and the live-channel entries built from the positions.
//
// Plain structures with fixed character arrays; every text field holds a
// zero-terminated string at most one character shorter than its width.
// They live in memory only: CProfileStore stores them value by value, so
// their layout is free to change. A PROFILE_INFO owns its site array (made
// by CProfileStore::LoadProfile or MakeDirectProfile, freed by FreeSites or
// the next load); copying a record copies the pointer, not the sites.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

inline constexpr int kProfilePositions = 36;   // the main window's tiles; position p is tile p
inline constexpr int kPositionCameras = 32;    // camera slots of a position; cameras are 0..31
inline constexpr int kMaxLiveChannels = kProfilePositions * kPositionCameras;
inline constexpr uint16_t kNoSite = 0xFFFF;      // a site index naming no site
inline constexpr uint16_t kDirectProfile = 0xFFFF;  // the profile index of a command-line profile
inline constexpr uint8_t kNoCamera = 0xFF;       // an empty camera slot
inline constexpr uint16_t kNoChannel = 0xFFFF;   // a camera slot without a live channel
inline constexpr int kSitePorts = 7;

struct SITE_INFO {
  uint16_t index = 0;     // within the profile
  char key[20] = {};      // the site's name, unique within the profile
  char address[100] = {}; // host name or address; the store keeps at most 50 characters
  uint8_t method = 0;     // 1 = dial-up
  DWORD ports[kSitePorts] = {};  // ports 1 to 7
  char rasUser[20] = {};
  char rasPassword[20] = {};
  char user[20] = {};      // the recorder login
  char password[20] = {};
};

struct POSITION_INFO {
  char siteKey[20] = {};       // empty = the position shows nothing
  uint16_t siteIndex = kNoSite;
  uint16_t cameraCount = 0;    // 32 = all cameras 0..31
  uint8_t cameras[kPositionCameras] = {};     // kNoCamera = empty slot
  uint16_t channels[kPositionCameras] = {};   // the LIVE_CHANNEL entry of each slot (up to 1151)
  int32_t switching = 0;       // 1: the position cycles through its cameras
  int32_t currentSlot = 0;     // the slot shown now
};

struct GENERAL_INFO {
  uint8_t split = 0;
  int32_t switchInterval = 0;  // milliseconds
  uint16_t caption = 0;        // caption flags of the tiles
  char aviPath[260] = {};
  char logPath[260] = {};
  int32_t logSize = 0;         // megabytes
  int32_t eventMute = 0;
  int32_t autoHideTask = 0;
};

struct IPSERVER_INFO {
  char address[50] = {};
  char code[22] = {};          // at most 20 characters are read
  int32_t notifyInterval = 0;  // minutes
};

struct PROFILE_INFO {
  uint16_t index = 0;
  char user[20] = {};
  char password[20] = {};
  uint16_t siteCount = 0;
  SITE_INFO* sites = nullptr;  // siteCount entries on the heap, owned by the record
  int32_t connection = 0;      // 0 single-site, else multi-site
  char singleSiteKey[20] = {};
  uint16_t singleSite = kNoSite;
  POSITION_INFO positions[kProfilePositions] = {};
  GENERAL_INFO general = {};
  int32_t useIPServer = 0;
  IPSERVER_INFO ipServer = {};
  uint8_t oneSplit = 0;
  int32_t frameCount = 0;
  uint16_t securityCode = 0;
};

// One distinct site and camera that the connection manager connects, with
// the positions that show it.
struct LIVE_CHANNEL {
  uint16_t siteIndex = 0;
  uint8_t camera = 0;
  int32_t positionCount = 0;
  uint16_t positions[kProfilePositions] = {};
  int32_t active = 0;     // the entry is in use
  int32_t noPicture = 0;  // kept by the connection manager
  int32_t changed = 0;    // kept by the connection manager
};
