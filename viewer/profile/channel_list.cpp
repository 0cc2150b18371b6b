// The live-channel list: one entry per distinct site and camera that the
// profile's positions show.
#include <cstring>

#include "viewer/profile/profile_keys.h"
#include "viewer/profile/profile_store.h"

using lyskor::profile::ShowSingleSiteCamera;

namespace {

void StartEntry(LIVE_CHANNEL& entry, uint16_t site, uint8_t camera, int position) {
  entry.siteIndex = site;
  entry.camera = camera;
  entry.positionCount = 1;
  entry.positions[0] = static_cast<uint16_t>(position);
  entry.active = 1;
}

// A position lists its camera once, however often its camera list repeats
// it, so an entry never holds more than the 36 positions.
void AddPosition(LIVE_CHANNEL& entry, int position) {
  // Checking the last position is enough because BuildChannelList visits positions in ascending
  // order. If position 4 lists cameras 3, 5, 3, the second 3 finds an entry that already ends in
  // 4.
  if (entry.positionCount > 0 && entry.positions[entry.positionCount - 1] == position) return;
  if (entry.positionCount >= kProfilePositions) return;
  entry.positions[entry.positionCount++] = static_cast<uint16_t>(position);
}

// Position i shows camera i of the single site, so camera, position and channel number are all the
// same. Returns the number of entries made, which is lower than kPositionCameras when capacity
// runs out.
int BuildSingleSite(PROFILE_INFO& profile, LIVE_CHANNEL* channels, int capacity) {
  for (int i = 0; i < kPositionCameras; ++i) {
    ShowSingleSiteCamera(profile, i);
    if (i >= capacity) return i;
    StartEntry(channels[i], profile.singleSite, static_cast<uint8_t>(i), i);
    profile.positions[i].channels[0] = static_cast<uint16_t>(i);
  }
  return kPositionCameras;
}

}  // namespace

// An entry's identity is the site and camera together; inactive entries never match. Returns -1
// when there is none.
int CProfileStore::FindChannel(const LIVE_CHANNEL* channels, int count, uint16_t siteIndex, uint8_t camera) {
  if (!channels) return -1;
  for (int n = 0; n < count; ++n)
    if (channels[n].active && channels[n].siteIndex == siteIndex && channels[n].camera == camera) return n;
  return -1;
}

// Fills channels and writes each slot's entry number back into the profile, so both must be used
// together. Returns the number of entries, or 0 when the input cannot give a list. Connection 0
// takes the single-site path.
int CProfileStore::BuildChannelList(PROFILE_INFO& profile, LIVE_CHANNEL* channels, int capacity) {
  if (profile.siteCount == 0 || !profile.sites || !channels || capacity <= 0) return 0;
  if (profile.connection == 0) {
    if (!profile.singleSiteKey[0] || profile.singleSite >= profile.siteCount) return 0;
    return BuildSingleSite(profile, channels, capacity);
  }
  int n = 0;
  for (int p = 0; p < kProfilePositions && n < capacity; ++p) {
    POSITION_INFO& position = profile.positions[p];
    // Reset before the checks below, so that skipped positions start at slot 0 too.
    position.currentSlot = 0;
    if (position.siteIndex >= profile.siteCount || position.cameraCount == 0) continue;
    const int slots = position.cameraCount < kPositionCameras ? position.cameraCount : kPositionCameras;
    for (int j = 0; j < slots; ++j) {
      // A full camera count means all cameras in order: slot j shows camera j and the stored list
      // is not read.
      const uint8_t camera =
          position.cameraCount == kPositionCameras ? static_cast<uint8_t>(j) : position.cameras[j];
      if (camera >= kPositionCameras) {  // an empty or damaged slot shows nothing
        position.channels[j] = kNoChannel;
        continue;
      }
      // A camera shown twice shares one entry. If positions 0 and 3 both show camera 5 of site 2,
      // its entry holds positions 0 and 3, and both slots carry its number.
      const int found = FindChannel(channels, n, position.siteIndex, camera);
      if (found >= 0) {
        AddPosition(channels[found], p);
        position.channels[j] = static_cast<uint16_t>(found);
        continue;
      }
      // n is the next free entry and below capacity here, because the function returns as soon as
      // the two are equal.
      StartEntry(channels[n], position.siteIndex, camera, p);
      position.channels[j] = static_cast<uint16_t>(n);
      if (++n >= capacity) return n;
    }
  }
  return n;
}
