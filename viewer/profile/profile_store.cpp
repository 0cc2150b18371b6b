// Profile slots, logins and the saving half of the profile store.
#include "viewer/profile/profile_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/password_scramble.h"
#include "viewer/profile/profile_keys.h"

using namespace lyskor::profile;

namespace {

// A login part the Info text can carry and give back: not empty, shorter
// than the 20-character fields it loads into.
bool FitsLoginField(const char* text) { return text && text[0] && std::strlen(text) < 20; }

// The limit is applied while the value is still unsigned. A stored 0xFFFFFFFF gives 65534, whereas
// casting first would give -1.
int ClampedMax(DWORD stored) { return static_cast<int>(std::min<DWORD>(stored, kHighestIndex)); }

}  // namespace

// The result is built from data and length because scrambled bytes may include a NUL. Code that
// stores it must pass GetLength, not rely on a terminator.
CString CProfileStore::EncodeInfo(const char* user, const char* password) {
  std::string plain = std::string(user ? user : "") + "," + (password ? password : "");
  std::string coded = EncodePassword(kPasswordKey, plain);
  return CString(coded.data(), static_cast<int>(coded.size()));
}

// Splitting at the first comma lets a password hold commas: "ann,a,b" gives user "ann" and
// password "a,b". This is why the saving methods refuse a comma in the user only.
BOOL CProfileStore::DecodeInfo(const char* info, char* user, int userSize, char* password, int passwordSize) {
  if (!info || !user || userSize <= 0) return FALSE;
  const std::string plain = DecodePassword(kPasswordKey, info);
  // Without a comma this is npos, and the substr below then takes the whole text as the name.
  const std::size_t comma = plain.find(',');
  const std::string name = plain.substr(0, comma);
  // A NUL the unscramble made would end the text early; such a login was
  // never stored by SaveProfile.
  if (name.empty() || name.find('\0') != std::string::npos || static_cast<int>(name.size()) >= userSize)
    return FALSE;
  if (comma == std::string::npos) {
    std::memcpy(user, name.c_str(), name.size() + 1);
    return TRUE;
  }
  const std::string secret = plain.substr(comma + 1);
  // Both parts are checked before either is copied, so a failure leaves the caller's buffers as
  // they were. Using >= keeps room for the terminator.
  if (!password || static_cast<int>(secret.size()) >= passwordSize || secret.find('\0') != std::string::npos)
    return FALSE;
  std::memcpy(user, name.c_str(), name.size() + 1);
  std::memcpy(password, secret.c_str(), secret.size() + 1);
  return TRUE;
}

// Works on a record that has no sites, since deleting a null pointer does nothing. Copies of the
// record share the array, so it may be freed through one of them only.
void CProfileStore::FreeSites(PROFILE_INFO& profile) {
  delete[] profile.sites;
  profile.sites = nullptr;  // a later load deletes whatever it finds here
  profile.siteCount = 0;
}

// A slot never written has no Deleted value and no Info, so the login text decides whether it is
// in use.
BOOL CProfileStore::IsLive(int index) {
  const CString key = ProfileKey(index);
  if (ReadNumber(key, "Deleted", 0) != 0) return FALSE;
  char info[256];
  ReadField(key, "Info", info);
  return info[0] != '\0';
}

// Without `allocate` this is a range check alone: a deleted slot inside the range still resolves,
// so callers that care must read Deleted themselves, as DeleteProfile does.
int CProfileStore::ResolveIndex(int index, BOOL allocate) {
  const int highest = GetProfileMax();
  if (!allocate) return (index < 0 || index > highest) ? -1 : index;
  for (int n = 0; n <= highest; ++n)
    if (ReadNumber(ProfileKey(n), "Deleted", 0) != 0) return n;
  // The count names the next slot only while the counters are right; a
  // count that lags behind (a hand edit, an old double delete) must not hand
  // out a live profile's slot.
  int next = GetProfileCount();
  // A stored count of 0x80000000 or more turns negative in the cast to int, so both ends are
  // tested before the count is used as a slot.
  if (next < 0 || next > kHighestIndex) next = highest + 1;
  // In an empty store count and maximum are both 0 and slot 0 is not live, so the first profile
  // gets 0. With slots 0 to 2 live and a count of 2, slot 2 is taken and the search goes on from
  // 3.
  if (!IsLive(next)) return next;
  for (next = highest + 1; next <= kHighestIndex; ++next)
    if (!IsLive(next)) return next;
  return -1;
}

int CProfileStore::SaveProfile(int index, const char* user, const char* password) {
  if (!user || !password || !user[0] || !password[0]) return 0;
  if (std::strchr(user, ',') || !FitsLoginField(user) || !FitsLoginField(password)) return 0;
  // A negative index asks for a new slot, and only then do the counters change further down.
  const BOOL create = index < 0;
  const int slot = ResolveIndex(index, create);
  if (slot < 0) return -1;
  const CString key = ProfileKey(slot);
  const CString info = EncodeInfo(user, password);
  // A byte that scrambles to NUL would cut the stored login short.
  if (static_cast<std::size_t>(info.GetLength()) != std::strlen(info.GetString())) return 0;
  // The login goes first: if this write fails, the Deleted mark and the counters are still as they
  // were.
  if (!CRegistryHelper().WriteString(HKEY_LOCAL_MACHINE, key, "Info", info.GetString(),
                                     static_cast<DWORD>(info.GetLength())))
    return -1;
  // Ends the free state of a reused slot, which ResolveIndex would otherwise hand out again.
  WriteNumber(key, "Deleted", 0);
  // Reusing freed slot 1 while ProfileMax is 4 raises the count but leaves the maximum, which
  // moves only for a slot beyond it.
  if (create) {
    WriteNumber(kRootKey, "ProfileCount", static_cast<DWORD>(GetProfileCount() + 1));
    if (static_cast<DWORD>(slot) > ReadNumber(kRootKey, "ProfileMax", 0))
      WriteNumber(kRootKey, "ProfileMax", static_cast<DWORD>(slot));
  }
  return slot;
}

// All users are checked before the first write, so a refused array changes nothing. Site keys at
// or above `count` from an earlier save stay in the registry, but loading stops at SiteCount.
int CProfileStore::SaveSites(int index, uint16_t count, const SITE_INFO* sites) {
  if (ResolveIndex(index, FALSE) < 0 || (count && !sites)) return 0;
  // "user,password" with a comma in the user would load as another login.
  for (int i = 0; i < count; ++i)
    if (memchr(sites[i].user, ',', strnlen(sites[i].user, sizeof sites[i].user))) return 0;
  WriteNumber(ProfileKey(index), "SiteCount", count);
  for (int i = 0; i < count; ++i) {
    const SITE_INFO& site = sites[i];
    const CString key = ProfileSubkey(index, "Site", i);
    WriteField(key, "Key", site.key);
    WriteField(key, "Address", site.address);
    WriteNumber(key, "Method", site.method);
    // ReadSite tests the same method value, so dial-up values left from an earlier save are
    // ignored once the method changes.
    if (site.method == 1) {
      WriteField(key, "RasUser", site.rasUser);
      WriteField(key, "RasPassword", site.rasPassword);
    }
    for (int port = 0; port < kSitePorts; ++port) {
      CString name;
      name.Format("Port%d", port + 1);
      WriteNumber(key, name, site.ports[port]);
    }
    // EncodeInfo reads up to a terminator, which a full 20-character field may lack; these copies
    // are cut to 19 and always end.
    char user[sizeof site.user], password[sizeof site.password];
    CopyField(user, site.user);
    CopyField(password, site.password);
    const CString info = EncodeInfo(user, password);
    CRegistryHelper().WriteString(HKEY_LOCAL_MACHINE, key, "Info", info.GetString(),
                                  static_cast<DWORD>(info.GetLength()));
  }
  return 1;
}

// Writes no more than ReadPositions needs. With an empty site key the older camera values may
// stay, because loading then treats the count as 0.
void CProfileStore::WritePosition(int index, int p, const POSITION_INFO& position) {
  const CString key = ProfileSubkey(index, "Position", p);
  WriteField(key, "SiteKey", position.siteKey);
  if (position.siteKey[0] == '\0') return;
  if (position.cameraCount == kPositionCameras) {
    WriteNumber(key, "CameraCount", kPositionCameras);
    return;
  }
  // Keeps the loop below inside the 32 camera slots, and stores the 0 that ReadPositions would
  // make of such a count anyway.
  if (position.cameraCount > kPositionCameras) {
    WriteNumber(key, "CameraCount", 0);
    return;
  }
  CString list;
  int listed = 0;
  // Empty slots (255) and other numbers above 31 are left out and the rest close up: slots 3, 255,
  // 7 are stored as "3,7" with a CameraCount of 2. At most 31 two-digit cameras are listed, 92
  // characters with commas, which fits the 255 that loading accepts.
  for (int j = 0; j < position.cameraCount; ++j) {
    if (position.cameras[j] >= kPositionCameras) continue;
    list.AppendFormat(listed ? ",%d" : "%d", position.cameras[j]);
    ++listed;
  }
  WriteText(key, "Cameras", list.GetString());
  WriteNumber(key, "CameraCount", static_cast<DWORD>(listed));
}

int CProfileStore::SavePositions(int index, int connection, const char* singleSiteKey, uint16_t count,
                                 const POSITION_INFO* positions) {
  if (ResolveIndex(index, FALSE) < 0) return 0;
  if (connection != 0 && (count == 0 || !positions)) return 0;
  const CString key = ProfileKey(index);
  WriteNumber(key, "Connection", static_cast<DWORD>(connection));
  // Single-site mode leaves the stored Position keys alone, so LoadProfile with keepPositions can
  // still bring them back.
  if (connection == 0) {
    char single[20];
    CopyField(single, singleSiteKey);
    WriteText(key, "SingleSite", single);
    return 1;
  }
  for (int p = 0; p < count; ++p) WritePosition(index, p, positions[p]);
  return 1;
}

int CProfileStore::SaveGeneral(int index, const GENERAL_INFO& general, BOOL asDefault) {
  // Writes the four values LoadDefaultGeneral reads, and comes before the index check because the
  // defaults need no profile.
  if (asDefault) {
    WriteField(kRootKey, "AviPath", general.aviPath);
    WriteField(kRootKey, "LogPath", general.logPath);
    WriteNumber(kRootKey, "LogSize", static_cast<DWORD>(general.logSize));
    WriteNumber(kRootKey, "AutoHideTask", static_cast<DWORD>(general.autoHideTask));
    return 1;
  }
  if (ResolveIndex(index, FALSE) < 0) return 0;
  const CString key = ProfileSubkey(index, "General");
  WriteNumber(key, "Split", general.split);
  WriteNumber(key, "Caption", general.caption);
  WriteNumber(key, "Switching", static_cast<DWORD>(general.switchInterval));
  WriteField(key, "AviPath", general.aviPath);
  WriteField(key, "LogPath", general.logPath);
  WriteNumber(key, "LogSize", static_cast<DWORD>(general.logSize));
  WriteNumber(key, "EventMute", static_cast<DWORD>(general.eventMute));
  WriteNumber(key, "AutoHideTask", static_cast<DWORD>(general.autoHideTask));
  return 1;
}

int CProfileStore::SaveIPServer(int index, int use, const IPSERVER_INFO& server) {
  if (ResolveIndex(index, FALSE) < 0) return 0;
  WriteNumber(ProfileKey(index), "UseIPServer", static_cast<DWORD>(use));
  // Switching the server off keeps its stored address, code and interval; ReadTail skips them
  // while UseIPServer is 0.
  if (!use) return 1;
  const CString key = ProfileSubkey(index, "IPServer");
  WriteField(key, "Address", server.address);
  WriteField(key, "Code", server.code);
  WriteNumber(key, "NotifyInterval", static_cast<DWORD>(server.notifyInterval));
  return 1;
}

int CProfileStore::GetProfileCount() { return static_cast<int>(ReadNumber(kRootKey, "ProfileCount", 0)); }
int CProfileStore::GetProfileMax() { return ClampedMax(ReadNumber(kRootKey, "ProfileMax", 0)); }
int CProfileStore::GetLastProfile() { return static_cast<int>(ReadNumber(kRootKey, "LastProfile", 0)); }

int CProfileStore::SetLastProfile(int index) {
  return WriteNumber(kRootKey, "LastProfile", static_cast<DWORD>(index)) ? 1 : 0;
}

// Both buffers must hold 20 characters, the size passed to DecodeInfo. A login stored without a
// comma leaves `password` unwritten, so the caller should initialise it.
BOOL CProfileStore::GetProfileInfo(int index, char* user, char* password) {
  if (index < 0 || !user || !password) return FALSE;
  const CString key = ProfileKey(index);
  if (ReadNumber(key, "Deleted", 0) != 0) return FALSE;
  char info[256];
  ReadField(key, "Info", info);
  if (!info[0]) return FALSE;
  return DecodeInfo(info, user, 20, password, 20);
}

// ProfileMax is not lowered. Deleting 1 out of profiles 0, 1 and 2 leaves a count of 2 and a
// maximum of 2, and the next new profile gets slot 1.
int CProfileStore::DeleteProfile(int index) {
  if (ResolveIndex(index, FALSE) < 0) return 0;
  const CString key = ProfileKey(index);
  if (ReadNumber(key, "Deleted", 0) != 0) return 0;
  CString name;
  name.Format("%d", index);
  if (!CRegistryHelper().DeleteKeyTree(HKEY_LOCAL_MACHINE, kRootKey, name)) return 0;  // no such slot
  // Has to follow the tree deletion, which would remove the mark too. ResolveIndex finds free
  // slots by this value.
  WriteNumber(key, "Deleted", 1);
  const int count = GetProfileCount();
  // Without the test a count already at 0 would be stored as 0xFFFFFFFF.
  if (count > 0) WriteNumber(kRootKey, "ProfileCount", static_cast<DWORD>(count - 1));
  return 1;
}
