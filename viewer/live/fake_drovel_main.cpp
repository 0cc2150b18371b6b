// A stand-in for the PTZ client Drovel, which is not part of this suite:
// it writes the arguments it was started with, one a line, to
// "C:\drovel_args.txt" of the system root, for the tile's tests to read.
#include <filesystem>
#include <fstream>

#include "platform/files/host_path.h"

int main(int argc, char** argv) {
  std::filesystem::path host;
  if (!dvr::HostPath("C:\\drovel_args.tmp", &host)) return 1;
  {
    std::ofstream out(host);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  }
  // Renamed when whole, so the reader never sees half of it.
  std::filesystem::rename(host, host.parent_path() / "drovel_args.txt");
  return 0;
}
