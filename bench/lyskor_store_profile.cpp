// Leaves a stored site profile in DVR_ROOT's registry for a whole Lyskor
// process to open at start (bench/lyskor_process.sh): a site per recorder
// simulator, given by its five ports, `cameras` cameras each.
//   lyskor_store_profile NAME CAMERAS SPLIT LIVE,TOOLS,SOUND,SETUP,LIVE2...
// Prints the profile's index.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/lyskor_bench_profile.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s NAME CAMERAS SPLIT LIVE,TOOLS,SOUND,SETUP,LIVE2...\n", argv[0]);
    return 2;
  }
  std::vector<live_bench::SitePorts> sites;
  for (int i = 4; i < argc; ++i) {
    live_bench::SitePorts ports{};
    unsigned p[5];
    if (std::sscanf(argv[i], "%u,%u,%u,%u,%u", &p[0], &p[1], &p[2], &p[3], &p[4]) != 5) {
      std::fprintf(stderr, "%s: five ports, not %s\n", argv[0], argv[i]);
      return 2;
    }
    for (int k = 0; k < 5; ++k) ports[static_cast<std::size_t>(k)] = p[k];
    sites.push_back(ports);
  }
  const int index = live_bench::StoreBenchProfile(argv[1], "bench", std::atoi(argv[2]), std::atoi(argv[3]), sites);
  if (index < 0) {
    std::fprintf(stderr, "%s: the profile was not stored\n", argv[0]);
    return 1;
  }
  std::printf("%d\n", index);
  return 0;
}
