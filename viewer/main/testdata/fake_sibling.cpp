// A stand-in for the sibling programs the viewer starts that are not part
// of this suite (Lanthor, Ilvery, the Welkir_ remote setup programs in the
// test's folders). Built once per name, it writes "C:\<name>_args.txt":
// the name of its working folder, then its arguments, one a line.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/host_path.h"

int main(int argc, char** argv) {
  const std::string name = std::filesystem::path(argv[0]).filename().string();
  std::filesystem::path host;
  if (!dvr::HostPath(("C:\\" + name + "_args.tmp").c_str(), &host)) return 1;
  {
    std::ofstream out(host);
    out << std::filesystem::current_path().filename().string() << '\n';
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  }
  // Renamed when whole, so the reader never sees half of it.
  std::filesystem::rename(host, host.parent_path() / (name + "_args.txt"));
  return 0;
}
