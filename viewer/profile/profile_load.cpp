// The loading half of the profile store: a whole profile, the command-line
// profile and the root defaults. Loads only read.
#include <cstdlib>
#include <cstring>
#include <string>

#include "viewer/profile/profile_keys.h"
#include "viewer/profile/profile_store.h"

using namespace lyskor::profile;

namespace {

// Entry i is the default of port i + 1. ReadSite uses it when the registry has no Port value, and
// MakeDirectProfile takes entries 4 and 5 for ports 5 and 6, which its caller cannot pass.
constexpr DWORD kDefaultPorts[kSitePorts] = {3000, 3001, 8800, 3003, 3005, 4000, 3007};

// Needs singleSiteKey and singleSite to be set already, because both are copied into each
// position.
void DeriveSingleSitePositions(PROFILE_INFO& profile) {
  for (int p = 0; p < kProfilePositions; ++p) ShowSingleSiteCamera(profile, p);
}

// The early return keeps a position without a key from matching a site whose own key is empty.
// With duplicate keys the first site wins.
int FindSite(const PROFILE_INFO& profile, const char* key) {
  if (!key[0]) return kNoSite;
  for (int i = 0; i < profile.siteCount; ++i)
    if (std::strcmp(profile.sites[i].key, key) == 0) return i;
  return kNoSite;
}

}  // namespace

// For example, "3,x,300,12" split at "," stores 3 and 12 and returns 2. The length limit of three
// digits also keeps the number well within atoi's range.
int CProfileStore::ParseCameraList(const char* text, uint8_t* out, const char* delimiters, int maxCount) {
  if (!text || !out || !delimiters) return 0;
  int stored = 0;
  const char* piece = text;
  while (stored < maxCount) {
    const std::size_t length = std::strcspn(piece, delimiters);
    // Only a whole decimal number of one byte is a camera; "x" or "300" is
    // skipped rather than read as 0 or cut to its low byte.
    if (length > 0 && length <= 3 && std::strspn(piece, "0123456789") == length) {
      const int number = std::atoi(std::string(piece, length).c_str());
      if (number <= 0xFF) out[stored++] = static_cast<uint8_t>(number);
    }
    // The end is tested before stepping, since the + 1 that skips the delimiter would otherwise
    // jump over the terminator and read beyond the text.
    if (piece[length] == '\0') break;
    piece += length + 1;
  }
  return stored;
}

// Expects a zeroed record, as LoadProfile allocates it: the dial-up fields are filled for method 1
// only, and a missing or undecodable login leaves user and password untouched.
void CProfileStore::ReadSite(int index, int site, SITE_INFO& info) {
  const CString key = ProfileSubkey(index, "Site", site);
  info.index = static_cast<uint16_t>(site);
  ReadField(key, "Key", info.key);
  CRegistryHelper().ReadText(HKEY_LOCAL_MACHINE, key, "Address", info.address, 50);
  info.method = static_cast<uint8_t>(ReadNumber(key, "Method", 0));
  for (int port = 0; port < kSitePorts; ++port) {
    CString name;
    name.Format("Port%d", port + 1);
    info.ports[port] = ReadNumber(key, name, kDefaultPorts[port]);
  }
  if (info.method == 1) {
    ReadField(key, "RasUser", info.rasUser);
    ReadField(key, "RasPassword", info.rasPassword);
  }
  char login[256];
  ReadField(key, "Info", login);
  // A login that does not decode leaves the site without one; the rest loads.
  if (login[0]) DecodeInfo(login, info.user, sizeof info.user, info.password, sizeof info.password);
}

// Runs after the sites are loaded, because each stored site key is turned into an index by
// searching profile.sites. A key that matches no site leaves siteIndex at kNoSite.
void CProfileStore::ReadPositions(int index, PROFILE_INFO& profile) {
  for (int p = 0; p < kProfilePositions; ++p) {
    POSITION_INFO& position = profile.positions[p];
    const CString key = ProfileSubkey(index, "Position", p);
    ReadField(key, "SiteKey", position.siteKey);
    position.siteIndex = static_cast<uint16_t>(FindSite(profile, position.siteKey));
    DWORD count = ReadNumber(key, "CameraCount", 0);
    if (!position.siteKey[0] || count > kPositionCameras) count = 0;
    // A count of 32 means every camera, so the slots are numbered 0 to 31 and the Cameras text is
    // not read; WritePosition does not write it in that case either.
    if (count == kPositionCameras) {
      for (int j = 0; j < kPositionCameras; ++j) position.cameras[j] = static_cast<uint8_t>(j);
    } else if (count > 0) {
      // Slots beyond the cameras kept below must read as empty, not as camera 0.
      std::memset(position.cameras, kNoCamera, sizeof position.cameras);
      char text[256];
      ReadField(key, "Cameras", text);
      // The text holds at most 255 characters, which is 128 one-digit numbers with their commas,
      // so this array takes the longest list.
      uint8_t parsed[128];
      const int found = ParseCameraList(text, parsed, ",", static_cast<int>(sizeof parsed));
      // Cameras are 0..31: the connection manager indexes per-site masks with them.
      DWORD kept = 0;
      for (int k = 0; k < found && kept < count; ++k)
        if (parsed[k] < kPositionCameras) position.cameras[kept++] = parsed[k];
      // The count follows what was really kept. CameraCount 4 with the list "1,40,2" keeps cameras
      // 1 and 2 and ends with a count of 2.
      count = kept;
    }
    position.cameraCount = static_cast<uint16_t>(count);
    position.switching = 1;
    position.currentSlot = 0;
  }
}

// These values belong to the whole installation, not to one profile, so the command-line profile
// gets them as well. The security code sits one key above the profile root.
void CProfileStore::ReadRootExtras(PROFILE_INFO& profile) {
  profile.oneSplit = static_cast<uint8_t>(ReadNumber(kRootKey, "OneSplit", 2));
  profile.frameCount = static_cast<int32_t>(ReadNumber(kRootKey, "FrameCount", 0));
  profile.securityCode = static_cast<uint16_t>(ReadNumber(kLyskorKey, "CODE", 0));
}

void CProfileStore::ReadTail(int index, PROFILE_INFO& profile) {
  const CString general = ProfileSubkey(index, "General");
  GENERAL_INFO& g = profile.general;
  g.split = static_cast<uint8_t>(ReadNumber(general, "Split", 4));
  g.caption = static_cast<uint16_t>(ReadNumber(general, "Caption", 1));
  g.switchInterval = static_cast<int32_t>(ReadNumber(general, "Switching", 1000));
  ReadFolder(general, "AviPath", g.aviPath);
  ReadFolder(general, "LogPath", g.logPath);
  g.logSize = static_cast<int32_t>(ReadNumber(general, "LogSize", 5));
  g.eventMute = static_cast<int32_t>(ReadNumber(general, "EventMute", 0));
  g.autoHideTask = static_cast<int32_t>(ReadNumber(general, "AutoHideTask", 0));

  profile.useIPServer = static_cast<int32_t>(ReadNumber(ProfileKey(index), "UseIPServer", 0));
  // When the server is switched off its stored values are not read, and ipServer keeps the empty
  // state given by LoadProfile.
  if (profile.useIPServer) {
    const CString server = ProfileSubkey(index, "IPServer");
    CRegistryHelper().ReadText(HKEY_LOCAL_MACHINE, server, "Address", profile.ipServer.address,
                               sizeof profile.ipServer.address - 1);
    CRegistryHelper().ReadText(HKEY_LOCAL_MACHINE, server, "Code", profile.ipServer.code, 20);
    profile.ipServer.notifyInterval = static_cast<int32_t>(ReadNumber(server, "NotifyInterval", 0));
  }
  ReadRootExtras(profile);
}

// A negative index returns before the record is touched. After that the old contents are gone even
// when the load fails, and the login is decoded before the site array is allocated, so a failed
// load leaves nothing to free.
int CProfileStore::LoadProfile(int index, PROFILE_INFO& profile, BOOL keepPositions) {
  if (index < 0) return 0;
  // Must come before the reset, which overwrites the sites pointer and would leak the array.
  FreeSites(profile);
  profile = PROFILE_INFO{};
  profile.singleSite = kNoSite;

  // A missing ProfileMax reads as 0, the same as a maximum of slot 0, so the count has to tell an
  // empty store from one that holds profile 0.
  if (GetProfileCount() == 0 || GetProfileMax() < index) return 0;
  const CString key = ProfileKey(index);
  if (ReadNumber(key, "Deleted", 0) != 0) return 0;
  char info[256];
  ReadField(key, "Info", info);
  if (!info[0] || !DecodeInfo(info, profile.user, sizeof profile.user, profile.password, sizeof profile.password))
    return 0;

  profile.connection = static_cast<int32_t>(ReadNumber(key, "Connection", 0));
  ReadField(key, "SingleSite", profile.singleSiteKey);
  profile.siteCount = static_cast<uint16_t>(ReadNumber(key, "SiteCount", 0));
  if (profile.siteCount > 0) profile.sites = new SITE_INFO[profile.siteCount]();
  for (int i = 0; i < profile.siteCount; ++i) {
    ReadSite(index, i, profile.sites[i]);
    if (profile.connection == 0 && profile.singleSiteKey[0] &&
        std::strcmp(profile.sites[i].key, profile.singleSiteKey) == 0)
      profile.singleSite = static_cast<uint16_t>(i);
  }

  // Either branch depends on the site loop above: derived positions copy singleSite, and stored
  // ones look their key up in the sites.
  if (profile.connection == 0 && !keepPositions)
    DeriveSingleSitePositions(profile);
  else
    ReadPositions(index, profile);
  ReadTail(index, profile);
  return 1;
}

// Sets four fields and leaves split, caption, switchInterval and eventMute alone, so
// MakeDirectProfile fills those itself.
int CProfileStore::LoadDefaultGeneral(GENERAL_INFO& general) {
  ReadFolder(kRootKey, "AviPath", general.aviPath);
  ReadFolder(kRootKey, "LogPath", general.logPath);
  general.logSize = static_cast<int32_t>(ReadNumber(kRootKey, "LogSize", 5));
  general.autoHideTask = static_cast<int32_t>(ReadNumber(kRootKey, "AutoHideTask", 0));
  return 1;
}

// The address serves as site key, single-site key and address. Both keys are cut to 19 characters
// in the same way and so still agree, while the address field takes up to 99. The text arguments
// must not point into `profile`, which is cleared before they are copied.
int CProfileStore::MakeDirectProfile(PROFILE_INFO& profile, const char* name, const char* address, const char* user,
                                     const char* password, DWORD port1, DWORD port2, DWORD port3, DWORD port4,
                                     DWORD port7) {
  FreeSites(profile);
  profile = PROFILE_INFO{};
  // 0xFFFF lies above kHighestIndex, so ResolveIndex refuses it without `allocate` and this
  // profile cannot be saved over a stored one.
  profile.index = kDirectProfile;
  CopyField(profile.user, name);
  profile.connection = 0;
  CopyField(profile.singleSiteKey, address);
  profile.singleSite = 0;

  profile.siteCount = 1;
  profile.sites = new SITE_INFO[1]();
  SITE_INFO& site = profile.sites[0];
  site.index = 0;
  CopyField(site.key, address);
  CopyField(site.address, address);
  site.method = 0;
  const DWORD ports[kSitePorts] = {port1, port2, port3, port4, kDefaultPorts[4], kDefaultPorts[5], port7};
  std::memcpy(site.ports, ports, sizeof ports);
  CopyField(site.user, user);
  CopyField(site.password, password);

  DeriveSingleSitePositions(profile);
  profile.general.split = 16;
  profile.general.switchInterval = 1000;
  profile.general.caption = 1;
  profile.general.eventMute = 0;
  LoadDefaultGeneral(profile.general);
  profile.useIPServer = 0;
  ReadRootExtras(profile);
  return 1;
}
