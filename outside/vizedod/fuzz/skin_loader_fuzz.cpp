// Feeds arbitrary text to the skin loader as a skin INI file, read through
// the private-profile layer as the programs read it. A damaged skin must
// fail the load with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "outside/vizedod/skin_loader.h"

namespace {
std::filesystem::path g_root, g_folder;
unsigned g_count = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dvr-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  setenv("DVR_ROOT", pattern.c_str(), 1);
  g_root = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
  });
  g_folder = std::filesystem::path(pattern) / "drives" / "c" / "skin";
  std::filesystem::create_directories(g_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file of its own per input: the profile layer caches what it read.
  const std::string name = "Fuzz" + std::to_string(g_count++) + ".ini";
  {
    std::ofstream out(g_folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  auto skin = vizedod::ReadSkinFile("C:\\skin\\" + name, &error);
  if (!skin && error.empty()) __builtin_trap();  // a failed load says why
  std::filesystem::remove(g_folder / name);
  return 0;
}
