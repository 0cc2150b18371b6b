// A stored site profile for the viewer's measuring runs: one site per
// recorder simulator, position p showing camera p % cameras of site
// p / cameras, written through the profile store as the site setup writes
// it. The in-process live benchmark loads it; lyskor_store_profile leaves
// it in the registry for a whole Lyskor process to open at start.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <vector>

#include "viewer/profile/profile_store.h"

namespace live_bench {

// A simulator's ports in the profile's order: live, tools, sound, setup and
// second live (the site's ports 1, 2, 3, 4 and 7).
using SitePorts = std::array<DWORD, 5>;

// Stores the profile of login `user`/`password` with a site per entry of
// `ports` (recorder login admin/admin), `cameras` cameras each, shown in
// `split` tiles. The profile's index, -1 when it was not stored.
inline int StoreBenchProfile(const char* user, const char* password, int cameras, int split,
                             const std::vector<SitePorts>& ports) {
  CProfileStore store;
  const int index = store.SaveProfile(-1, user, password);
  if (index < 0) return -1;
  std::vector<SITE_INFO> sites(ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) {
    SITE_INFO& s = sites[i];
    s.index = static_cast<uint16_t>(i);
    std::snprintf(s.key, sizeof s.key, "dvr%zu", i);
    std::snprintf(s.address, sizeof s.address, "127.0.0.1");
    std::snprintf(s.user, sizeof s.user, "admin");
    std::snprintf(s.password, sizeof s.password, "admin");
    s.ports[0] = ports[i][0];
    s.ports[1] = ports[i][1];
    s.ports[2] = ports[i][2];
    s.ports[3] = ports[i][3];
    s.ports[6] = ports[i][4];
  }
  const int streams = cameras * static_cast<int>(ports.size());
  POSITION_INFO positions[kProfilePositions];
  for (int p = 0; p < streams && p < kProfilePositions; ++p) {
    POSITION_INFO& position = positions[p];
    std::snprintf(position.siteKey, sizeof position.siteKey, "dvr%d", p / cameras);
    position.cameraCount = 1;
    std::fill(std::begin(position.cameras), std::end(position.cameras), kNoCamera);
    position.cameras[0] = static_cast<uint8_t>(p % cameras);
  }
  // The general values a profile made from the command line has.
  GENERAL_INFO general;
  general.split = static_cast<uint8_t>(split);
  general.switchInterval = 1000;
  general.caption = 1;
  store.LoadDefaultGeneral(general);
  if (!store.SaveSites(index, static_cast<uint16_t>(sites.size()), sites.data()) ||
      !store.SavePositions(index, 1, "", kProfilePositions, positions) || !store.SaveGeneral(index, general, FALSE))
    return -1;
  return index;
}

}  // namespace live_bench
