// CProfileStore: the viewer's site profiles in the registry, under
// HKEY_LOCAL_MACHINE\SOFTWARE\Lyskor\Profile\ (plus the security code
// SOFTWARE\Lyskor\CODE). The only code that reads or writes that tree.
//
// Layout: the root holds ProfileCount, ProfileMax, LastProfile and the
// defaults (AviPath, LogPath, LogSize, AutoHideTask, OneSplit, FrameCount);
// each profile n has the key <n> with Info (the scrambled "user,password"),
// Deleted, Connection, SingleSite, SiteCount, UseIPServer and the subkeys
// Site<i>, Position<p>, General and IPServer. Numbers are 4-byte REG_DWORDs;
// texts are REG_SZ stored without their terminator. A stored text longer
// than its field, or a value of the wrong type or size, reads as the
// value's default.
//
// The object keeps no state: make one on the stack, call one operation.
// Every operation opens and closes its keys at once and shows nothing;
// failures are results (0, FALSE or -1). A load never writes. Calls from
// several threads are safe as far as the registry's are.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"
#include "viewer/profile/profile_records.h"

class CProfileStore {
 public:
  CProfileStore() = default;

  // Stores the login of profile `index`, or of a new profile when `index` is
  // negative (the lowest freed slot, else a fresh one). The profile's index;
  // 0 when the user or password is empty, the user holds a comma, or either
  // is 20 characters or more (it could never be read back), nothing written;
  // -1 when the index does not resolve or the login could not be written.
  int SaveProfile(int index, const char* user, const char* password);
  // SiteCount and Site<i> for i below `count`. 0 (nothing written) when the
  // index does not resolve, the array is missing, or a site's login user
  // holds a comma.
  int SaveSites(int index, uint16_t count, const SITE_INFO* sites);
  // Connection, then SingleSite (mode 0) or Position<p> for p below `count`.
  int SavePositions(int index, int connection, const char* singleSiteKey, uint16_t count,
                    const POSITION_INFO* positions);
  // With `asDefault` the four root defaults (the index is not used), else the
  // profile's General values.
  int SaveGeneral(int index, const GENERAL_INFO& general, BOOL asDefault);
  int SaveIPServer(int index, int use, const IPSERVER_INFO& server);

  // Reads profile `index` whole into `profile` (which must hold a site array
  // of its own or none). 0 when the index is negative or above ProfileMax,
  // the slot is deleted, or its login cannot be decoded; the record then
  // holds no sites. `keepPositions` reads stored positions even in
  // single-site mode (the setup dialog), else single-site positions are
  // derived from the site (position p shows camera p).
  int LoadProfile(int index, PROFILE_INFO& profile, BOOL keepPositions);
  // An unsaved one-site profile for a site given on the command line.
  int MakeDirectProfile(PROFILE_INFO& profile, const char* name, const char* address, const char* user,
                        const char* password, DWORD port1, DWORD port2, DWORD port3, DWORD port4, DWORD port7);
  int LoadDefaultGeneral(GENERAL_INFO& general);

  // "user,password" scrambled with the suite's password key.
  CString EncodeInfo(const char* user, const char* password);
  // Splits an unscrambled login at its first comma into the two buffers.
  // FALSE, nothing copied, when the user would be empty or either part does
  // not fit its buffer. A text without a comma is the user alone and leaves
  // `password` as it was.
  BOOL DecodeInfo(const char* info, char* user, int userSize, char* password, int passwordSize);

  // Deletes the site array and leaves the record without sites.
  void FreeSites(PROFILE_INFO& profile);

  // Without `allocate`: `index` when it lies in 0..ProfileMax, else -1.
  // With it: the lowest freed slot in 0..ProfileMax, else ProfileCount, but
  // never a slot that holds a live profile.
  int ResolveIndex(int index, BOOL allocate);

  // Fills `channels` (at most `capacity` entries) with one entry per distinct
  // site and camera shown, and points each position's camera slots at their
  // entries. The number of entries.
  int BuildChannelList(PROFILE_INFO& profile, LIVE_CHANNEL* channels, int capacity);
  // The first entry in use with that site and camera, or -1.
  int FindChannel(const LIVE_CHANNEL* channels, int count, uint16_t siteIndex, uint8_t camera);
  // Splits `text` at any of `delimiters` and stores each piece that is a
  // decimal number of 0..255 as one byte, at most `maxCount` of them; other
  // pieces are skipped. The number stored.
  int ParseCameraList(const char* text, uint8_t* out, const char* delimiters, int maxCount);

  int GetProfileCount();
  int GetProfileMax();
  int GetLastProfile();
  int SetLastProfile(int index);
  // The login of a live profile into two 20-character buffers.
  BOOL GetProfileInfo(int index, char* user, char* password);
  // Frees slot `index`, leaving only its Deleted value. 0 when the index
  // does not resolve or names no live profile (a freed slot is not freed
  // twice, which would miscount the profiles).
  int DeleteProfile(int index);

 private:
  BOOL IsLive(int index);
  void ReadSite(int index, int site, SITE_INFO& info);
  void ReadPositions(int index, PROFILE_INFO& profile);
  void ReadTail(int index, PROFILE_INFO& profile);
  void ReadRootExtras(PROFILE_INFO& profile);
  void WritePosition(int index, int p, const POSITION_INFO& position);
};
